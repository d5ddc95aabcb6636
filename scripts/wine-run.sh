#!/usr/bin/env bash
# Runs a Windows program under wine64 in a Wine prefix of its own: the emulator through
# which CTest starts the Windows test programs.
#
#   wine-run.sh [--gtest] PROGRAM.exe [ARGS...]
#   wine-run.sh --stop-all        ends every wineserver that this script started
#   wine-run.sh --end-session NAME  ends and removes the session prefix NAME
#
# Wine is headless (DISPLAY unset; KX_WINE_DISPLAY=:N gives it that X display instead),
# quiet, and never touches the real home folder: a
# prefix is booted once into $KX_WINE_ROOT/template (its Desktop, Documents, ... links
# into the home folder replaced by real folders), and each run gets a copy of it (hard
# links for the large files Wine never writes). In that copy, a persistent wineserver is
# started once, detached, with its streams on /dev/null (one that inherited CTest's pipes
# would keep CTest waiting for it), and ended when the program has ended.
#
# KX_WINE_SESSION=NAME: runs share the prefix NAME and its server (a script that starts
# many short programs saves Wine's start-up in a new prefix each time) until
# --end-session NAME.
#
# --gtest: fail when GoogleTest's summary line is missing from the output (a program that
# Wine cannot run, such as a 32-bit one under a 64-bit-only Wine, exits 0 without it).
set -uo pipefail

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
root=${KX_WINE_ROOT:-${TMPDIR:-/tmp}/kx-wine-$(id -u)}
# winemenubuilder would copy every shortcut into the (test) home's menus and desktop.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LANG=C.UTF-8 LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR
[ -n "${KX_WINE_DISPLAY:-}" ] && export DISPLAY=$KX_WINE_DISPLAY

mkdir -p "$root/runs"
export HOME="$root/home"
mkdir -p "$HOME"

if [ "${1:-}" = "--stop-all" ]; then
  for prefix in "$root"/runs/*/ "$root"/sessions/*/ "$root/template/"; do
    [ -d "$prefix" ] && WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null
  done
  exit 0
fi
if [ "${1:-}" = "--end-session" ]; then
  prefix="$root/sessions/${2:?session name}"
  [ -d "$prefix" ] && WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null && WINEPREFIX="$prefix" "$wineserver" -w
  rm -rf "$prefix" "$prefix.lock"
  exit 0
fi

check_gtest=0
if [ "${1:-}" = "--gtest" ]; then
  check_gtest=1
  shift
fi
[ $# -ge 1 ] || { echo "usage: $0 [--gtest] PROGRAM.exe [ARGS...] | --stop-all" >&2; exit 2; }

# The template, booted once (two tries: Wine's first start has been seen to give up at
# once on a busy machine).
boot_template() {
  local t="$root/template"
  [ -f "$t/.booted" ] && return 0
  for _ in 1 2; do
    rm -rf "$t"
    WINEPREFIX="$t" "$wine" wineboot -i >/dev/null 2>&1 </dev/null
    WINEPREFIX="$t" "$wineserver" -w
    [ -f "$t/system.reg" ] && break
  done
  [ -f "$t/system.reg" ] || { echo "wine-run: wineboot failed" >&2; return 1; }
  find "$t/drive_c/users" -type l | while read -r link; do rm "$link" && mkdir "$link"; done
  touch "$t/.booted"
}
(
  flock 9
  boot_template
) 9>"$root/template.lock" || exit 1

# The copy: everything hard-linked, then real copies of what Wine and the programs write
# in place (the registry files, the users' folders, the .ini files of C:\windows).
copy_template() {
  cp -al "$root/template/." "$1/"
  rm -f "$1/.booted"
  for f in "$root"/template/*.reg "$root"/template/drive_c/windows/*.ini; do
    rel=${f#"$root/template/"}
    rm -f "$1/$rel" && cp -p "$f" "$1/$rel"
  done
  rm -rf "$1/drive_c/users" && cp -a "$root/template/drive_c/users" "$1/drive_c/users"
}
session=${KX_WINE_SESSION:-}
if [ -n "$session" ]; then
  prefix="$root/sessions/$session"
  mkdir -p "$root/sessions"
  (
    flock 9
    [ -d "$prefix" ] || { mkdir "$prefix" && copy_template "$prefix"; }
  ) 9>"$prefix.lock"
else
  prefix=$(mktemp -d "$root/runs/$(basename "$1" .exe).XXXXXX")
  copy_template "$prefix"
fi
export WINEPREFIX="$prefix"

# A second server for the same prefix gives way to the first at once.
setsid "$wineserver" -p </dev/null >/dev/null 2>&1 &

# Output goes through files: Wine's own service programs inherit the program's streams
# and live as long as the server, so a pipe would stay open until the end.
logs=$(mktemp -d "$root/runs/logs.XXXXXX")
out="$logs/stdout" err="$logs/stderr"
"$wine" "$@" >"$out" 2>"$err" </dev/null
status=$?
cat "$out"
cat "$err" >&2
if [ $check_gtest = 1 ] && ! grep -Eq '^\[==========\] [0-9]+ tests? from [0-9]+ test (suite|case)s? ran' "$out"; then
  echo "wine-run: GoogleTest's summary line is missing: the program did not run its tests" >&2
  [ $status = 0 ] && status=1
fi

rm -rf "$logs"
if [ -z "$session" ]; then
  "$wineserver" -k 2>/dev/null
  "$wineserver" -w 2>/dev/null
  [ -n "${KX_WINE_KEEP:-}" ] || rm -rf "$prefix"
fi
exit $status
