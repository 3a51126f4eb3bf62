#!/usr/bin/env bash
# A picture of the control in Wine's ATL container, from the Xvfb display, as PNG.
# usage: screenshot.sh ATL_TEST_EXE OUT.png  (the control registered in $WINEPREFIX)
set -euo pipefail
exe=$1
out=$2
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 800x600x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display wine "$exe" --hold 4000 >/dev/null &
test_pid=$!
sleep 3
raw=$(mktemp)
xwd -root -silent -display "$display" >"$raw"
wait "$test_pid"
# The container's top-level window stands at 10,10 on Wine's desktop.
xwdtopnm "$raw" 2>/dev/null | pnmcut -left 0 -top 0 -width 430 -height 230 | pnmtopng >"$out"
rm -f "$raw"
