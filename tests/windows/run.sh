#!/usr/bin/env bash
# The Windows server under Wine: cross-builds Tarvikon.ocx and its test client,
# checks the file, registers it, drives it through COM, and unregisters it, in a
# fresh 32-bit prefix of its own.
# usage: run.sh SOURCE_DIR WORK_DIR TARVIK_GEN
set -euo pipefail
source_dir=$1
work=$2
tarvik_gen=$3
build=$work/build
python=/usr/bin/python3  # the system's, for which Debian installs pefile

cmake -S "$source_dir" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-i686.cmake" \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target Tarvikon tarvik-com-test

server_dir=$build/server/win32
ocx=$server_dir/Tarvikon.ocx
"$tarvik_gen" res "$work/Tarvikon.res" "$server_dir/Tarvikon.tlb"
"$tarvik_gen" registry "$work/Tarvikon.reg"
"$python" "$source_dir/tests/windows/check_pe.py" "$ocx" "$server_dir/Tarvikon.def" "$work/Tarvikon.res"

export WINEARCH=win32 WINEPREFIX=$work/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
trap 'wineserver -k || true' EXIT
server_path=$(winepath -w "$ocx")

wine regsvr32 /s "$ocx"
"$python" "$source_dir/tests/windows/check_registry.py" present "$work/Tarvikon.reg" "$server_path"
wine "$server_dir/tests/tarvik-com-test.exe"
wine regsvr32 /u /s "$ocx"
"$python" "$source_dir/tests/windows/check_registry.py" absent "$work/Tarvikon.reg" "$server_path"
