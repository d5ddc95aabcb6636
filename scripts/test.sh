#!/usr/bin/env bash
# The test command: installs what is needed, builds, runs every test, then runs the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer and the fuzz
# targets briefly; last, builds the Windows programs (32-bit and 64-bit) and runs the
# 64-bit tests under wine64.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
(cd build && ctest --output-on-failure -j2)
scripts/build.sh build-asan -DKX_SANITIZE=ON -DKX_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j2)
# Each fuzz target for a short while from the kept corpus: no crash, leak or hang.
scripts/fuzz.sh 10
scripts/build-windows.sh
# Wine headless; whatever wineserver is left is ended, even when a test failed.
trap 'scripts/wine-run.sh --stop-all' EXIT
(cd build-win64 && ctest --output-on-failure -j2)
