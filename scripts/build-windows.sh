#!/usr/bin/env bash
# Builds the Windows programs with mingw-w64: build-win32/ (32-bit Windows, the shipped
# installer) and build-win64/ (the same sources for 64-bit Windows, whose tests run under
# this machine's Wine). Options after the arguments go to CMake; KX_WINDOWS_TARGETS
# chooses which ("win32 win64" by default).
set -euo pipefail
cd "$(dirname "$0")/.."
for target in ${KX_WINDOWS_TARGETS:-win32 win64}; do
  case $target in
    win32) toolchain=cmake/toolchains/mingw-i686.cmake ;;
    win64) toolchain=cmake/toolchains/mingw-x86_64.cmake ;;
    *) echo "unknown target $target" >&2; exit 2 ;;
  esac
  cmake -S . -B "build-$target" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DKX_BENCH=OFF "$@" >/dev/null
  cmake --build "build-$target"
done
