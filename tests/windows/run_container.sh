#!/usr/bin/env bash
# The control in containers under Wine and Xvfb: for one architecture (cross-built by
# build_servers.sh), registers the server in a fresh prefix (32-bit
# for x86, 64-bit for x64) with Wine's
# virtual desktop (no stall for each closed window), runs Wine's ATL container and
# a container that misbehaves, and replays the container scenario in the project's
# own container, whose transcript must be the scripted host's line for line.
# usage: run_container.sh SOURCE_DIR WORK_DIR TARVIK [x86|x64]
set -euo pipefail

# One X display for the prefix's whole life: the first Wine process starts the
# prefix's desktop, and a desktop started with no display stays without a
# graphics driver, so every window of every later program fails to be created.
if [[ -z ${TARVIK_CONTAINER_DISPLAY:-} ]]; then
  TARVIK_CONTAINER_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
source_dir=$1
work=$2
tarvik=$3
architecture=${4:-x86}
build=$work/build
source "$source_dir/tests/windows/wine_helpers.sh"
use_architecture "$architecture"

server_dir=$build/server/win32
require_built "$server_dir/Tarvikon.ocx" "$server_dir"/tests/tarvik-{atl,container,fault,lifetime,looks}-test.exe \
  "$server_dir/tests/tarvik-persistence-soak.exe"
trap finish_prefix EXIT
make_prefix "$work/container-prefix"
"$WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
"$WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 800x600 /f >/dev/null
# The prefix's desktop started before the setting existed: once Wine is done, the
# next program starts it again, as the virtual desktop.
wineserver -w
hold_server

"$WINE" regsvr32 /s "$server_dir/Tarvikon.ocx"
# The containers, each a program that exits 0 when its checks hold. A new container's
# invocation goes here.
"$WINE" "$server_dir/tests/tarvik-atl-test.exe"
# Faults from the container: each an error result, never a crash.
"$WINE" "$server_dir/tests/tarvik-fault-test.exe"
"$WINE" "$server_dir/tests/tarvik-lifetime-test.exe"
# Random streams and bags into the persistence interfaces: seed 1, 400 rounds.
"$WINE" "$server_dir/tests/tarvik-persistence-soak.exe" 1 400
"$WINE" "$server_dir/tests/tarvik-looks-test.exe"
# The messages of a keystroke and a focus move, in order, against tables.
require_built "$server_dir/tests/tarvik-message-order-test.exe"
"$WINE" "$server_dir/tests/tarvik-message-order-test.exe"
# A long day of create, activate, type, destroy: windows, GDI objects and heaps level off.
require_built "$server_dir/tests/tarvik-memory-test.exe"
"$WINE" "$server_dir/tests/tarvik-memory-test.exe"
# What a screen reader's client gets. Wine's 64-bit oleacc makes no object for any
# window (CreateStdAccessibleObject gives E_NOINTERFACE), so only the 32-bit prefix asks.
if [[ $architecture == x86 ]]; then
  require_built "$server_dir/tests/tarvik-accessibility-test.exe"
  "$WINE" "$server_dir/tests/tarvik-accessibility-test.exe"
fi

# The same scenario through the scripted host and through real window messages.
# A copy, since the scripted host saves its files next to the script.
replay=$work/replay
rm -rf "$replay" && mkdir -p "$replay"
scenario=$replay/container_scenario.tvk
cp "$source_dir/tests/windows/container_scenario.tvk" "$scenario"
"$tarvik" run "$scenario" >"$replay/host.out"
(cd "$replay" && "$WINE" "$server_dir/tests/tarvik-container-test.exe" "$(winepath -w "$scenario")" >container.out)
diff --strip-trailing-cr "$replay/host.out" "$replay/container.out"
