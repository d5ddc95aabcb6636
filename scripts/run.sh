#!/usr/bin/env bash
# The main job: installs what is needed, builds, and runs the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
sample=${1:-../shared/fixtures/zip/ordertest.zip}
out=$(mktemp -d)
build/bin/kxzip list "$sample"
build/bin/kxzip extract "$sample" -d "$out"
echo "Extracted into $out"
