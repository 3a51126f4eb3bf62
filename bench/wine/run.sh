#!/usr/bin/env bash
# Runs tarvik-wine-bench.exe of a Windows build under Wine and Xvfb, in a fresh
# prefix of its own inside the build folder (with Wine's virtual desktop, as the
# container tests run), and prints its figures.
# usage: run.sh BUILD_DIR [x86|x64] [BENCH OPTIONS...]
#   BUILD_DIR  a build of the windows or windows64 preset; configured here first when
#              it is not one yet, and the program and the server built in it
#   options    --keys N --batches B --census K (see bench/wine/main.cpp); or
#              --requests K alone: K keystrokes of each kind into each side under
#              Wine's server trace, and the requests to the Wine server counted per keystroke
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

# The prefix goes with the run: it is over half a gigabyte, and made afresh each time.
trap 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; rm -rf "$work/prefix"' EXIT
make_prefix "$work/prefix"
"$WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
"$WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 800x600 /f >/dev/null
wineserver -w
# Wine's server writes the trace of its requests: it and the program write to one
# open file, so the program's markers fall between the right lines.
requests=$work/requests.txt
exec 3>"$requests"
hold_server 2>&3

bench=$build/bench/wine/tarvik-wine-bench.exe
# Every keystroke is mostly requests to the Wine server, whose latency follows the load of the machine.
echo "$(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg), $("$WINE" --version), $architecture"
if [[ ${1:-} != --requests ]]; then
  "$WINE" "$bench" "$@"
  exit
fi
# Each reply line of the trace ends one request; those of the keystrokes lie between
# the program's "key" and "done" markers, on the thread its "begin" line names.
WINEDEBUG=+server "$WINE" "$bench" --trace "${2:?--requests needs a number}" 2>&3
awk '
  { sub(/\r$/, "") }  # the program writes its lines in text mode
  /^tarvik-wine-bench: begin / { pass = substr($0, 26); thread = $NF ":"; keys = pass;
                                 sub(/ keystrokes.*/, "", keys); sub(/.*, /, "", keys); keys += 0;
                                 sub(/, [0-9]+ keystrokes.*/, "", pass); total = 0; split("", kinds); next }
  /^tarvik-wine-bench: key$/ { keying = 1; next }
  /^tarvik-wine-bench: done$/ { keying = 0; next }
  /^tarvik-wine-bench: end$/ {
    printf "%s: %.1f requests to the Wine server a keystroke (%d traced)\n", pass, total / keys, keys
    for (k in kinds) printf "  %-28s %7.1f\n", k, kinds[k] / keys | "sort -k2 -nr"
    close("sort -k2 -nr"); next }
  keying && $1 == thread && /^[0-9a-f]+: [a-z_]+\(\) = / { name = $2; sub(/\(\).*/, "", name); ++total; ++kinds[name] }
' "$requests"
