#!/usr/bin/env bash
# Cross-builds everything the Windows tests of one architecture run (the server, the
# test server, tarvik.exe, the test clients and containers, the Wine benchmark) into
# WORK_DIR/build, once for all of them. The compiler's output goes to
# WORK_DIR/build.log, so that a failing test's log holds the test and not the build;
# a failed build names that file and shows its end.
# usage: build_servers.sh SOURCE_DIR WORK_DIR [x86|x64]
set -euo pipefail
source_dir=$1
work=$2
architecture=${3:-x86}
source "$source_dir/tests/windows/wine_helpers.sh"
use_architecture "$architecture"

build=$work/build
log=$work/build.log
mkdir -p "$work"
# A tree that an older make-based run configured cannot take the Ninja generator.
if [[ -f $build/CMakeCache.txt ]] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
if ! { cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$build"; } >"$log" 2>&1; then
  echo "The $architecture cross build failed; its whole output is in $log. Its end:" >&2
  tail -n 40 "$log" >&2
  exit 1
fi
echo "built the $architecture servers and their tests in $build (output in $log)"
