#!/usr/bin/env bash
# The real server under every transcript: tarvik.exe with the test server
# (cross-built by build_servers.sh), in a fresh 32-bit prefix under one Xvfb display
# runs every golden script through it, comparing each transcript with the golden
# one; then runs COUNT generated scripts, COUNT more that press no key with a
# modifier (compared with the line rules only: nothing lets the hosts part) and
# those of tests/windows/scripts/ through the headless `tarvik run` and through
# tarvik.exe and compares the two. compare_transcripts.py says which of its
# listed rules it applied; any other difference fails the test, and no script is
# left out of the comparison.
# usage: run_golden.sh SOURCE_DIR WORK_DIR TARVIK [COUNT [SEED]]
set -euo pipefail

# One X display for the prefix's whole life (see run_container.sh).
if [[ -z ${TARVIK_GOLDEN_DISPLAY:-} ]]; then
  TARVIK_GOLDEN_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
source_dir=$1
work=$2
tarvik=$3
count=${4:-300}
seed=${5:-1}
build=$work/build
compare=$source_dir/tests/transcripts/compare_transcripts.py
source "$source_dir/tests/windows/wine_helpers.sh"
use_architecture x86

exe=$build/apps/tarvik/tarvik.exe
# The test server fixes today through an entry of its own: the shipped server
# reads no environment and takes today from the clock.
test_server=$build/server/win32/tests/TarvikonTest.ocx
require_built "$exe" "$test_server"

trap finish_prefix EXIT
make_prefix "$work/golden-prefix"
# Wine's virtual desktop, as large as the headless framework's screen, so that
# forms are centred on the same screen; the desktop started before the setting
# existed, so once Wine is done the next program starts it again, as the virtual one.
"$WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
"$WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null
wineserver -w
hold_server
run=(run --server "$(winepath -w "$test_server")")

# transcript COMMAND... -- FOLDER SCRIPT OUT
source "$source_dir/tests/transcripts/transcript.sh"

failures=0
check() {  # NAME EXPECTED ACTUAL [--lines-only]
  if ! "$compare" --host win32 ${4:-} "$2" "$3" >"$3.compare"; then
    failures=$((failures + 1)); echo "$1 differs:"; cat "$3.compare"
  fi
}

# ---- Every golden script against its golden transcript
golden=$work/golden-run
rm -rf "$golden" && mkdir -p "$golden/real"
cp "$source_dir"/tests/golden/*.tvk "$source_dir"/tests/golden/*.bag "$golden/"
for script in "$golden"/*.tvk; do
  name=$(basename "$script" .tvk)
  transcript "$WINE" "$exe" "${run[@]}" -- "$golden" "$name.tvk" "$golden/real/$name.out"
  check "golden $name" "$source_dir/tests/golden/$name.out" "$golden/real/$name.out"
done
echo "golden scripts: $(ls "$golden"/*.tvk | wc -l), differences: $failures"

# ---- Generated scripts through both hosts, each in a folder of its own for the bags they write
random=$work/random-run
rm -rf "$random" && mkdir -p "$random/scripts" "$random/headless" "$random/real"
python3 "$source_dir/tests/windows/script_generator.py" "$count" "$seed" "$random/scripts"
python3 "$source_dir/tests/windows/script_generator.py" --plain "$count" "$((seed + 1))" "$random/scripts"
# With the scenarios written for faults the comparison found.
cp "$source_dir"/tests/windows/scripts/*.tvk "$random/scripts/"
cp "$random"/scripts/*.tvk "$random/headless/"
cp "$random"/scripts/*.tvk "$random/real/"
golden_failures=$failures
for script in "$random"/scripts/*.tvk; do
  name=$(basename "$script" .tvk)
  transcript "$tarvik" run -- "$random/headless" "$name.tvk" "$random/headless/$name.out"
  transcript "$WINE" "$exe" "${run[@]}" -- "$random/real" "$name.tvk" "$random/real/$name.out"
  lines_only=
  [[ $name == plain* ]] && lines_only=--lines-only
  check "$name" "$random/headless/$name.out" "$random/real/$name.out" $lines_only
done
echo "generated scripts: $count (seed $seed), $count without modifier keys (seed $((seed + 1)))" \
     "and $(ls "$source_dir"/tests/windows/scripts/*.tvk | wc -l) written ones, differences: $((failures - golden_failures))"
[[ $failures -eq 0 ]]
