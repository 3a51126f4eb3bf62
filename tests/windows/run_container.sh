#!/usr/bin/env bash
# The control in containers under Wine and Xvfb: cross-builds Tarvikon.ocx and the
# container tests, registers the server in a fresh 32-bit prefix with Wine's
# virtual desktop (no stall for each closed window), runs Wine's ATL container, and
# replays the container scenario in the project's own container, whose transcript
# must be the scripted host's line for line.
# usage: run_container.sh SOURCE_DIR WORK_DIR TARVIK
set -euo pipefail
source_dir=$1
work=$2
tarvik=$3
build=$work/build

cmake -S "$source_dir" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-i686.cmake" \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target Tarvikon tarvik-atl-test tarvik-container-test

server_dir=$build/server/win32
export WINEARCH=win32 WINEPREFIX=$work/container-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
trap 'wineserver -k || true' EXIT
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 800x600 /f >/dev/null

wine regsvr32 /s "$server_dir/Tarvikon.ocx"
xvfb-run -a wine "$server_dir/tests/tarvik-atl-test.exe"

# The same scenario through the scripted host and through real window messages.
scenario=$source_dir/tests/windows/container_scenario.tvk
replay=$work/replay
rm -rf "$replay" && mkdir -p "$replay/host" "$replay/container"
(cd "$replay/host" && "$tarvik" run "$scenario" >../host.out)
(cd "$replay/container" && xvfb-run -a wine "$server_dir/tests/tarvik-container-test.exe" "$(winepath -w "$scenario")" >../container.out)
diff --strip-trailing-cr "$replay/host.out" "$replay/container.out"
