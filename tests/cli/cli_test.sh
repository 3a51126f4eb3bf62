#!/usr/bin/env bash
# `tarvik`'s command line: each case runs one command line and checks its exit
# status and the start of what it printed (standard output and error together).
# Usage: cli_test.sh PATH-TO-TARVIK
set -uo pipefail

tarvik=${1:?usage: cli_test.sh PATH-TO-TARVIK}
failures=0

# expect STATUS TEXT -- ARGS...: TEXT must be the first line printed.
expect() {
    local status=$1 text=$2
    shift 3
    local out got
    out=$("$tarvik" "$@" 2>&1 </dev/null)
    got=$?
    local first=${out%%$'\n'*}
    if [[ $got -ne $status || $first != "$text" ]]; then
        echo "FAIL: tarvik $*: status $got (expected $status), first line:"
        echo "  $first"
        echo "expected:"
        echo "  $text"
        failures=$((failures + 1))
    fi
}

expect 0 "usage: tarvik run FILE|-      run a script (- reads standard input)" -- --help
expect 0 "usage: tarvik run FILE|-      run a script (- reads standard input)" -- help
expect 0 "usage: tarvik run FILE|-   run a script (- reads standard input)" -- run --help
expect 0 "usage: tarvik run FILE|-   run a script (- reads standard input)" -- help run
expect 0 "usage: tarvik demo [--load FILE]   a form with two date controls in the terminal" -- demo --help
expect 0 "usage: tarvik demo [--load FILE]   a form with two date controls in the terminal" -- help demo
expect 2 'tarvik: expected a command: run, demo or help (tarvik --help says more)' --
expect 2 'tarvik: unknown command "bogus" (tarvik --help says more)' -- bogus
expect 2 'tarvik: unknown option "--bogus" (tarvik --help says more)' -- --bogus
expect 2 'tarvik help: no command named "bogus" (tarvik --help says more)' -- help bogus
expect 2 'tarvik run: expected a script FILE, or - for standard input (tarvik run --help says more)' -- run
expect 2 "tarvik run: the script's name is empty (tarvik run --help says more)" -- run ""
expect 2 'tarvik run: one script at a time, got "b.tvk" after it (tarvik run --help says more)' -- run a.tvk b.tvk
expect 2 'tarvik run: unknown option "--verbose" (tarvik run --help says more)' -- run --verbose
expect 2 'tarvik demo: unexpected argument "extra" (tarvik demo --help says more)' -- demo extra
expect 2 'tarvik demo: unknown option "--bogus" (tarvik demo --help says more)' -- demo --bogus
expect 2 'tarvik demo: --load needs a FILE (tarvik demo --help says more)' -- demo --load
expect 2 'tarvik demo: unexpected argument "more" (tarvik demo --help says more)' -- demo --load a.bags more
# One prefix, never two: the terminal's own message is not prefixed again.
expect 1 'tarvik demo: needs a terminal: standard input and output must be one' -- demo

if ((failures > 0)); then
    echo "$failures command lines failed"
    exit 1
fi
echo "command line test passed"
