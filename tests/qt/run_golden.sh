#!/usr/bin/env bash
# The Qt back-end under every transcript, on Qt's offscreen platform: runs every golden
# script through `tarvik-qt run` and compares each transcript with the golden one; then
# runs COUNT generated scripts, COUNT more that press no key with a modifier (compared with
# the line rules only: nothing lets the hosts part), and the written scenarios of
# tests/windows/scripts/ and tests/qt/scripts/ through the headless `tarvik run` and through
# `tarvik-qt run`, and compares the two. compare_transcripts.py --host qt says which of its listed rules it
# applied; any other difference fails the test, and no script is left out of the comparison.
# Each run has a folder of its own (for the bags it writes); the runs go JOBS at a time.
# usage: run_golden.sh SOURCE_DIR WORK_DIR TARVIK TARVIK_QT [COUNT [SEED [JOBS]]]
set -euo pipefail

source_dir=$1
work=$(realpath -m "$2")
tarvik=$(realpath "$3")
tarvik_qt=$(realpath "$4")
count=${5:-300}
seed=${6:-1}
jobs=${7:-6}

# Qt's offscreen platform, on which tarvik-qt stands its form on a screen as large as the
# headless framework's.
export QT_QPA_PLATFORM=offscreen
# A script that does not end in a minute has hung.
export TRANSCRIPT_SECONDS=60
export source_dir tarvik tarvik_qt
rm -rf "$work" && mkdir -p "$work/golden" "$work/generated"

# One comparison: writes NAME.out beside the script in each folder, and FOLDER/agreed when
# the two agree, else the comparer's report as FOLDER/result.
compare_one() {  # golden NAME | generated NAME [--lines-only]
  source "$source_dir/tests/transcripts/transcript.sh"
  local kind=$1 name=$2 folder expected status=0
  if [[ $kind == golden ]]; then
    folder=$work/golden/$name
    expected=$source_dir/tests/golden/$name.out
    transcript "$tarvik_qt" run -- "$folder/qt" "$name.tvk" "$folder/qt/$name.out"
  else
    folder=$work/generated/$name
    expected=$folder/headless/$name.out
    transcript "$tarvik" run -- "$folder/headless" "$name.tvk" "$expected"
    transcript "$tarvik_qt" run -- "$folder/qt" "$name.tvk" "$folder/qt/$name.out"
  fi
  "$source_dir/tests/transcripts/compare_transcripts.py" --host qt ${3:-} "$expected" "$folder/qt/$name.out" \
    >"$folder/compare" || status=$?
  if [[ $status -eq 0 ]]; then touch "$folder/agreed"; else cp "$folder/compare" "$folder/result"; fi
}
export -f compare_one
export work

# ---- The golden scripts, each with the bags beside it
for script in "$source_dir"/tests/golden/*.tvk; do
  name=$(basename "$script" .tvk)
  mkdir -p "$work/golden/$name/qt"
  cp "$script" "$source_dir"/tests/golden/*.bag "$work/golden/$name/qt/"
  echo "golden $name"
done >"$work/golden.list"

# ---- Generated scripts, and the scenarios written for faults the Win32 and Qt comparisons found
scripts=$work/scripts
mkdir -p "$scripts"
python3 "$source_dir/tests/windows/script_generator.py" "$count" "$seed" "$scripts"
python3 "$source_dir/tests/windows/script_generator.py" --plain "$count" "$((seed + 1))" "$scripts"
cp "$source_dir"/tests/windows/scripts/*.tvk "$source_dir"/tests/qt/scripts/*.tvk "$scripts/"
for script in "$scripts"/*.tvk; do
  name=$(basename "$script" .tvk)
  mkdir -p "$work/generated/$name/headless" "$work/generated/$name/qt"
  cp "$script" "$work/generated/$name/headless/"
  cp "$script" "$work/generated/$name/qt/"
  # (No blank at a line's end: xargs would join the next line to it.)
  if [[ $name == plain* ]]; then echo "generated $name --lines-only"; else echo "generated $name"; fi
done >"$work/generated.list"

# A comparison that could not run is counted in the report below.
cat "$work/golden.list" "$work/generated.list" | xargs -P "$jobs" -L 1 bash -c 'compare_one "$@"' compare_one || true

# ---- The report: every difference, then the counts. A script that left neither mark was
# not compared, which is a failure too.
failures=0
for kind in golden generated; do
  different=0
  while read -r _ name _; do
    folder=$work/$kind/$name
    [[ -e $folder/agreed ]] && continue
    different=$((different + 1))
    if [[ -e $folder/result ]]; then
      echo "$kind $name differs (transcripts in $folder):"
      head -n 40 "$folder/result"
    else
      echo "$kind $name was not compared (see $folder)"
    fi
  done <"$work/$kind.list"
  echo "$kind scripts: $(wc -l <"$work/$kind.list"), differences: $different"
  failures=$((failures + different))
done
echo "generated: $count (seed $seed), $count without modifier keys (seed $((seed + 1)))" \
     "and $(ls "$source_dir"/tests/windows/scripts/*.tvk "$source_dir"/tests/qt/scripts/*.tvk | wc -l) written ones"
[[ $failures -eq 0 ]]
