#!/usr/bin/env bash
# What `tarvik run` and `tarvik demo --load` do with files that are not good
# scripts or form files, and with a transcript that cannot be written.
# Usage: cli_test.sh PATH-TO-TARVIK
set -euo pipefail

tarvik=$(realpath "${1:?usage: cli_test.sh PATH-TO-TARVIK}")
source_dir=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect STATUS MESSAGE COMMAND...: the exit status, and a text standard error must hold.
# A FIFO that a reader waited on would block: the timeout turns that into status 124.
expect() {
    local want=$1 message=$2 status=0 err
    shift 2
    err=$(timeout 10 "$@" 2>&1 >/dev/null </dev/null) || status=$?
    [[ $status -eq $want ]] || fail "$*: exit status $status, expected $want (stderr: $err)"
    [[ $err == *"$message"* ]] || fail "$*: expected '$message' on stderr, got: $err"
}

mkdir folder
mkfifo fifo
: >large
truncate -s 17M large
printf 'new T1\nget T1.Dia\n' >good.tvk

expect 1 "folder: cannot read the script: it is a folder" "$tarvik" run folder
expect 1 "fifo: cannot read the script: it is not a regular file" "$tarvik" run fifo
expect 1 "large: cannot read the script: it is larger than 16 MiB" "$tarvik" run large
if [[ -e /proc/self/mem ]]; then
    # Every read of it fails with EIO: the script must not pass for an empty one.
    expect 1 "/proc/self/mem: cannot read the script: Input/output error" "$tarvik" run /proc/self/mem
fi
if [[ -e /dev/full ]]; then
    status=0
    err=$("$tarvik" run good.tvk 2>&1 >/dev/full) || status=$?
    [[ $status -eq 1 && $err == "good.tvk: cannot write the transcript" ]] ||
        fail "a transcript to /dev/full: status $status, stderr: $err"
fi

# A byte-order mark an editor put before the first line is not part of the command.
printf '\xEF\xBB\xBFnew T1\nget T1.Dia\n' >marked.tvk
status=0
out=$("$tarvik" run marked.tvk 2>&1) || status=$?
[[ $status -eq 0 && $out == "> new T1"* ]] || fail "a script with a byte-order mark: status $status, output: $out"

# A bag that is not a regular file ends the run at its line.
printf 'load T1 fifo\n' >load_fifo.tvk
expect 1 "load_fifo.tvk:1: cannot read bag file './fifo': it is not a regular file" "$tarvik" run load_fifo.tvk
printf 'new T1\nsave T1 folder\n' >save_folder.tvk
expect 1 "save_folder.tvk:2: cannot write bag file './folder': it is a folder" "$tarvik" run save_folder.tvk
[[ -d folder ]] || fail "save T1 folder replaced the folder"

# A name with a space, in quotes.
printf 'new T1\nsave T1 "sp ace.bag"\nload T2 "sp ace.bag"\n' >spaced.tvk
expect 0 "" "$tarvik" run spaced.tvk
[[ -f "sp ace.bag" ]] || fail "save T1 \"sp ace.bag\" made no file of that name"

# The script's own name reaches standard error escaped, in every message that names it.
mkdir $'d\e[2J'
printf 'bogus\n' >$'d\e[2J/e.tvk'
expect 1 'd\x1B[2J/e.tvk:1: unknown command "bogus"' "$tarvik" run $'d\e[2J/e.tvk'
expect 1 'no\x1B[31mfile\xFF: cannot read the script: No such file or directory' "$tarvik" run $'no\e[31mfile\xff'

# An ending signal ends `tarvik run` as the signal does (the shell's 128 + N), also while it waits.
mkfifo held
exec 3<>held
"$tarvik" run - <held >/dev/null 2>&1 &
runner=$!
sleep 0.2
kill -TERM "$runner"
status=0
wait "$runner" || status=$?
exec 3>&-
[[ $status -eq 143 ]] || fail "tarvik run ended by SIGTERM: status $status, expected 143"
leftover=$(find . -name '.tarvik-*.tmp')
[[ -z $leftover ]] || fail "temporaries left behind: $leftover"

if [[ -e $source_dir/apps/tarvik/demo.hpp ]]; then
    # A form file's bytes are quoted escaped and bounded: no escape sequence reaches the terminal.
    printf '[Fe\e[2J\e]0;PWNED\acha]\n' >hostile.bags
    expect 1 "hostile.bags:1: no control named 'Fe\x1B[2J\x1B]0;PWNED\x07cha' on the form" "$tarvik" demo --load hostile.bags
    err=$("$tarvik" demo --load hostile.bags 2>&1 </dev/null) || true
    [[ $err != *$'\e'* ]] || fail "demo --load wrote an escape character on standard error"
    { printf '[Fecha]\nDia = 1 '; head -c 3000000 /dev/zero | tr '\0' 'x'; echo; } >hugeline.bags
    err=$("$tarvik" demo --load hugeline.bags 2>&1 </dev/null) || true
    ((${#err} < 2200)) || fail "demo --load of a huge bad line printed ${#err} bytes"
    expect 1 "folder: cannot read it: it is a folder" "$tarvik" demo --load folder
    expect 1 "fifo: cannot read it: it is not a regular file" "$tarvik" demo --load fifo
    expect 1 "large: cannot read it: it is larger than 16 MiB" "$tarvik" demo --load large
fi

[[ $failures -eq 0 ]] || exit 1
echo "all file cases passed"
