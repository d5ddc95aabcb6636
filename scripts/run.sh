#!/usr/bin/env bash
# The main job: installs what is needed, builds the single-file installer and runs it.
# With a display the installer opens its window; without one it installs unattended into
# the default prefix ($WINEPREFIX, or ~/.wine) and says where everything went.
# Extra arguments go to the installer (for example --dir=C:\Kodrix).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
if [ -n "${DISPLAY:-}" ] && [ $# -eq 0 ]; then
  exec build/bin/kodrix-setup
fi
exec build/bin/kodrix-setup --silent "$@"
