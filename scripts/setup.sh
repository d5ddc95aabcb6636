#!/usr/bin/env bash
# Installs what the build, the tests and the tools need, on a fresh Debian machine.
# Idempotent: apt-get runs only when a package is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev googletest libbenchmark-dev
  zlib1g-dev libdeflate-dev libisal-dev python3 libzopfli1
  clang-14 libclang-rt-14-dev
  p7zip-full nsis wine64 fonts-wine liblnk-utils time
  libfltk1.3-dev libxcursor-dev libxinerama-dev fonts-liberation xvfb xdotool imagemagick x11-utils
  g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32 libz-mingw-w64-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
