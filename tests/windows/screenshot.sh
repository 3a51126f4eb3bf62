#!/usr/bin/env bash
# A picture of the control in Wine's ATL container, from the Xvfb display, as PNG.
# The prefix is a fresh one made under that display: a prefix whose desktop was
# started with no display creates no windows at all (see run_container.sh).
# usage: screenshot.sh TARVIKON_OCX ATL_TEST_EXE OUT.png
set -euo pipefail
ocx=$1
exe=$2
out=$3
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
wine "$exe" --hold 4000 >/dev/null &
test_pid=$!
sleep 3
xwd -root -silent -display "$display" >"$scratch/screen.xwd"
wait "$test_pid"
# The container's top-level window stands at 10,10 on Wine's desktop.
xwdtopnm "$scratch/screen.xwd" 2>/dev/null | pnmcut -left 0 -top 0 -width 430 -height 230 | pnmtopng >"$out"
