#!/usr/bin/env bash
# The Windows server under Wine: for one architecture (cross-built by
# build_servers.sh), checks the file, registers it machine-wide, drives it through COM and
# from the script host, and unregisters it; then registers it for the current user only
# and removes that again, comparing whole-registry exports. In a fresh prefix of its own
# (32-bit for x86, 64-bit for x64).
# usage: run.sh SOURCE_DIR WORK_DIR TARVIK_GEN [x86|x64]
set -euo pipefail
source_dir=$1
work=$2
tarvik_gen=$3
architecture=${4:-x86}
build=$work/build
source "$source_dir/tests/windows/wine_helpers.sh"
use_architecture "$architecture"

server_dir=$build/server/win32
require_built "$server_dir/Tarvikon.ocx" "$server_dir/tests/tarvik-com-test.exe"
ocx=$server_dir/Tarvikon.ocx
"$tarvik_gen" res "$work/Tarvikon.res" "$server_dir/Tarvikon.tlb"
"$tarvik_gen" registry "$work/Tarvikon.reg"
"$python" "$source_dir/tests/windows/check_pe.py" "$ocx" "$server_dir/Tarvikon.def" "$work/Tarvikon.res" "$architecture"

trap finish_prefix EXIT
make_prefix "$work/wine-prefix"
hold_server
server_path=$(winepath -w "$ocx")

# ---- Machine-wide registration
"$WINE" regsvr32 /s "$ocx"
check_registry present "$work/Tarvikon.reg" "$server_path"
# The clients of the registered server, each a program that exits 0 when its checks hold.
# A new client's invocation goes here.
"$WINE" "$server_dir/tests/tarvik-com-test.exe"
run_script_client "$WINE" dmy
run_script_client "$WINE" mdy
"$WINE" regsvr32 /u /s "$ocx"
check_registry absent "$work/Tarvikon.reg" "$server_path"

# ---- Per-user registration: the keys under the user's classes and nowhere else, and
# afterwards the registry as it was before, key for key.
export_registry "$work/before.reg"
"$WINE" regsvr32 /s /n /i:user "$ocx"
check_registry present "$work/Tarvikon.reg" "$server_path" 'HKCU\Software\Classes'
export_registry "$work/user.reg"
registry_diff within '^HKEY_USERS\\[^\\]+\\Software\\Classes(\\|$)' "$work/before.reg" "$work/user.reg"
"$WINE" regsvr32 /u /s /n /i:user "$ocx"
# Any other command line is refused, and writes nothing.
if "$WINE" regsvr32 /s /n /i:somebody "$ocx"; then
  echo "regsvr32 /n /i:somebody succeeded" >&2
  exit 1
fi
export_registry "$work/after.reg"
registry_diff same "$work/before.reg" "$work/after.reg"
