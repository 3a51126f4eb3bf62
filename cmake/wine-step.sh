#!/bin/sh
# Runs one Windows program of the build under Wine, in a prefix of the build's own.
# usage: wine-step.sh win32|win64 PREFIX PROGRAM [ARGUMENT...]
# The prefix is made once, and waited for, before anything runs in it; a lock beside
# it lets one step at a time use it, so parallel build steps queue instead of racing.
set -eu
arch=$1
prefix=$2
shift 2
export WINEARCH="$arch" WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
if [ ! -e "$prefix/.tarvik-ready" ]; then
  rm -rf "$prefix"
  wine wineboot -i >/dev/null
  wineserver -w
  touch "$prefix/.tarvik-ready"
fi
status=0
wine "$@" || status=$?
wineserver -w
exit "$status"
