#!/usr/bin/env bash
# Builds the archive layer and kxzip with ThreadSanitizer into build-tsan/ (or $1) and
# runs the archive and kxzip tests, then kxzip extracting a generated archive of a few
# hundred files on two threads. Any data race fails it. Not part of the test command.
#   scripts/tsan.sh [build folder, default build-tsan]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-tsan}
supp="$PWD/tests/tsan.supp"
cmake -S . -B "$build" -G Ninja -DKX_TSAN=ON -DKX_BENCH=OFF >/dev/null
cmake --build "$build" --target kxzip test_archive test_kxzip
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$supp"
"$build/bin/test_archive" --gtest_brief=1
"$build/bin/test_kxzip" --gtest_brief=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work/a.zip" <<'PY'
import random, sys, zipfile
rng = random.Random(3)
with zipfile.ZipFile(sys.argv[1], "w") as z:
    for i in range(400):
        words = " ".join(rng.choice(["alpha", "beta", "gamma", "delta"]) for _ in range(rng.randint(1, 4000)))
        method = zipfile.ZIP_STORED if i % 5 == 0 else zipfile.ZIP_DEFLATED
        z.writestr(f"d{i % 9}/f{i:04d}.txt", words, compress_type=method)
PY
"$build/bin/kxzip" extract "$work/a.zip" -d "$work/out" -j 2
echo "tsan: clean"
