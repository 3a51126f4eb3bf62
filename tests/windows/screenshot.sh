#!/usr/bin/env bash
# A picture of the control (or its About form) from the Xvfb display, as PNG,
# while a test program holds it on screen. The prefix is a fresh one made under
# that display: a prefix whose desktop was started with no display creates no
# windows at all (see run_container.sh).
# usage: screenshot.sh TARVIKON_OCX TEST_EXE OUT.png [WxH+X+Y [TEST ARGUMENTS...]]
#   the area defaults to 430x230+0+0 (the test program's top-level window at 10,10 on
#   Wine's 800x600 desktop), the arguments to `--hold 4000` (tarvik-atl-test's).
set -euo pipefail
ocx=$1
exe=$2
out=$3
area=${4:-430x230+0+0}
shift $(( $# < 4 ? $# : 4 ))
arguments=("$@")
[[ ${#arguments[@]} -gt 0 ]] || arguments=(--hold 4000)
if [[ ! $area =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]; then
  echo "screenshot.sh: the area is WIDTHxHEIGHT+LEFT+TOP, not $area" >&2
  exit 2
fi
scratch=$(mktemp -d)
display=:$((90 + RANDOM % 9))
export WINEARCH=win32 WINEPREFIX=$scratch/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=$display
Xvfb "$display" -screen 0 800x600x24 >/dev/null 2>&1 &
xvfb=$!
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; rm -rf "$scratch"' EXIT
sleep 1
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 800x600 /f >/dev/null
wineserver -w  # the desktop those commands started had no such setting yet
wine regsvr32 /s "$ocx"
wine "$exe" "${arguments[@]}" >/dev/null &
test_pid=$!
sleep 3
xwd -root -silent -display "$display" >"$scratch/screen.xwd"
wait "$test_pid"
xwdtopnm "$scratch/screen.xwd" 2>/dev/null |
  pnmcut -left "${BASH_REMATCH[3]}" -top "${BASH_REMATCH[4]}" -width "${BASH_REMATCH[1]}" -height "${BASH_REMATCH[2]}" |
  pnmtopng >"$out"
