#!/usr/bin/env bash
# Runs tarvik-wine-bench.exe of a Windows build under Wine and Xvfb, in a fresh
# prefix of its own inside the build folder (with Wine's virtual desktop, as the
# container tests run), and prints its figures.
# usage: run.sh BUILD_DIR [x86|x64] [BENCH OPTIONS...]
#   BUILD_DIR  a build of the windows or windows64 preset; configured here first when
#              it is not one yet, and the program and the server built in it
#   options    --keys N --batches B --census K (see bench/wine/main.cpp)
set -euo pipefail

# One X display for the prefix's whole life (see tests/windows/run_container.sh).
if [[ -z ${TARVIK_BENCH_DISPLAY:-} ]]; then
  TARVIK_BENCH_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(mkdir -p "$1" && cd "$1" && pwd)
shift
architecture=x86
if [[ ${1:-} == x86 || ${1:-} == x64 ]]; then
  architecture=$1
  shift
fi
work=$build/wine-bench
mkdir -p "$work"
source "$source_dir/tests/windows/wine_helpers.sh"
use_architecture "$architecture"

if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake -S "$source_dir" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j4 --target tarvik-wine-bench >/dev/null

trap 'wineserver -k || true' EXIT
make_prefix "$work/prefix"
"$WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
"$WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 800x600 /f >/dev/null
wineserver -w
hold_server

"$WINE" "$build/bench/wine/tarvik-wine-bench.exe" "$@"
