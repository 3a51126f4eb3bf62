#!/usr/bin/env bash
# `tarvik demo` as a person meets it: in a detached tmux session of fixed size,
# keys typed with send-keys, the screen read back with capture-pane.
# Usage: demo_test.sh PATH-TO-TARVIK
set -euo pipefail

tarvik=$(realpath "${1:?usage: demo_test.sh PATH-TO-TARVIK}")
work=$(mktemp -d)
socket="tarvik-demo-test-$$"
export LANG=C.UTF-8
unset LC_ALL TMUX

tmx() { tmux -u -L "$socket" -f /dev/null "$@"; }
cleanup() {
    tmx kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

screen() { tmx capture-pane -p -t demo; }
fail() {
    echo "FAIL: $*"
    echo "--- the screen:"
    screen 2>/dev/null || true
    exit 1
}
# Waits up to five seconds for the screen to show a text (fixed, or -E and a regular expression).
wait_for() {
    local mode=-F
    if [[ $1 == -E ]]; then mode=-E; shift; fi
    local shown
    for _ in $(seq 50); do
        shown=$(screen)
        grep -q $mode -- "$1" <<<"$shown" && return 0
        sleep 0.1
    done
    fail "the screen never showed: $1"
}
wait_gone() {
    local shown
    for _ in $(seq 50); do
        shown=$(screen)
        grep -qF -- "$1" <<<"$shown" || return 0
        sleep 0.1
    done
    fail "the screen still shows: $1"
}
keys() { tmx send-keys -t demo "$@"; }
# The shell that runs the demo reports its exit status, so the test sees that it ended, and how.
start() {
    tmx new-session -d -s demo -x 100 -y 30 -c "$work" \
        "env TARVIK_TODAY=2024-03-05 '$tarvik' demo $*; echo \"demo ended with status \$?\"; sleep 60"
}
stop_session() { tmx kill-session -t demo; }

# ---- A bad form file is refused before the terminal is touched.
expect_refused() {
    local file=$1 message=$2 status=0 err
    err=$("$tarvik" demo --load "$file" 2>&1 </dev/null) || status=$?
    [[ $status -eq 1 ]] || fail "--load $file: exit status $status, expected 1"
    [[ $err == *"$message"* ]] || fail "--load $file: expected '$message' on stderr, got: $err"
}
printf '[Fecha]\nFormato 0\n' >"$work/no-equals.bags"
expect_refused "$work/no-equals.bags" "no-equals.bags:2: expected KEY = VALUE"
printf '# a comment\n\n[Hora]\n' >"$work/unknown.bags"
expect_refused "$work/unknown.bags" "unknown.bags:3: no control named 'Hora' on the form"
expect_refused "$work/missing.bags" "missing.bags: cannot read it"
status=0
err=$(TARVIK_TODAY=2024-02-30 "$tarvik" demo 2>&1 </dev/null) || status=$?
[[ $status -eq 1 && $err == *"TARVIK_TODAY: expected a date as YYYY-MM-DD, got '2024-02-30'"* ]] ||
    fail "a TARVIK_TODAY that is no date: status $status, stderr: $err"

# ---- The form as it starts: today in both controls, the focus in Fecha's day box.
start
wait_for "Fecha  focus Text1 (day)"
wait_for -E ">Fecha +║5/3/2024 "
wait_for -E "Date +║03-05-2024 "

# A date typed box to box: the Right arrow at the end of a box goes on to the next.
keys 1 5 Right 4 Right 1 9 9 8
wait_for -E ">Fecha +║15/4/1998 "
wait_for 'SQL      "#4/15/1998#"'
wait_for 'Crystal  " Date(1998,4,15) "'

# Back to the day box by arrows, then a day out of range: the message waits for the user.
keys Home Left Left
wait_for "Fecha  focus Text1 (day)"
keys 4 5
wait_for "│  El día no es válido"
wait_for "[ Aceptar ]"
keys Enter
wait_gone "[ Aceptar ]"
wait_for -E ">Fecha +║4/4/1998 "
wait_for 'SQL      "#4/4/1998#"'
wait_for 'Crystal  " Date(1998,4,4) "'

# 31 April is in range for a day but no date: leaving the control says so and brings the focus back.
keys End BSpace 3 1
wait_for -E ">Fecha +║31/4/1998 "
keys Tab
wait_for "│  La fecha no es válida"
keys Enter
wait_gone "[ Aceptar ]"
wait_for "Fecha  focus Text1 (day)"
keys End BSpace BSpace 3 0 Tab
wait_for "Date  focus Text2 (month)"
wait_for -E "Fecha +║30/4/1998 "
wait_for 'SQL      "#3/5/2024#"'

# The About form, drawn from its elements in a frame of its own, closes with Enter.
keys C-a
wait_for "Control Tarvik para 32 bits. Versión 2.0"
wait_for -E "║ +Tarvik +║"
keys Enter
wait_gone "Control Tarvik para 32 bits"
wait_for "Form AcercaDe shown, Form AcercaDe closed"

# A setting written through the dispatch interface, with the control's notice.
keys F2
wait_for "F2  Formato 0 tvEspañol"
wait_for "[F2 Formato = 0] Date: PropertyChanged Formato"
wait_for -E ">Date +║05-03-2024 "

# Too small a terminal says so; the form comes back at full size.
tmx resize-window -t demo -x 60 -y 20
wait_for "tarvik demo needs 80x24"
tmx resize-window -t demo -x 100 -y 30
wait_for "Date  focus Text2 (month)"

# On the neutral field: save every bag. There q is only a letter; Ctrl+Q quits,
# at once, since nothing changed after the save.
keys Tab
wait_for "Date  (last focused; the focus is on Neutral)"
keys C-s
wait_for "Save every control's bag to the file:"
keys Enter
wait_for "saved to tarvik-demo.bags"
grep -q '^\[Fecha\]$' "$work/tarvik-demo.bags" || fail "the saved file has no [Fecha] section"
grep -q '^Dia = 30$' "$work/tarvik-demo.bags" || fail "the saved file lacks Fecha's day"
keys q
wait_for -E ">Neutral +q "
keys C-q
wait_for "demo ended with status 0"
stop_session

# ---- Started from the saved bags. In a box q is only a letter, which the control cancels.
start --load tarvik-demo.bags
wait_for -E ">Fecha +║30/4/1998 "
wait_for -E "Date +║05-03-2024 "
keys q
wait_for "[q] Fecha: KeyDown KeyCode=81 Shift=0, KeyUp KeyCode=81 Shift=0"
wait_for -E ">Fecha +║30/4/1998 "

# A control disabled with the focus loses it; Tab passes a control that is not Enabled.
keys Tab C-e
wait_for "[^E Enabled = False] Date: DataChanged, PropertyChanged Enabled, focus Neutral"
keys BTab
wait_for "Fecha  focus Text1 (day)"
keys Tab
wait_for "Fecha  (last focused; the focus is on Neutral)"
keys BTab
wait_for "Fecha  focus Text1 (day)"
# Ctrl+P puts the panel, and the settings keys, on the control Tab passes: ^E enables it again.
keys C-p
wait_for "Date  (^P; the focus is on Fecha)"
keys C-e
wait_for "[^E Enabled = True] Date: PropertyChanged Enabled"
keys Tab
wait_for "Date  focus Text1 (day)"
keys BTab
wait_for "Fecha  focus Text1 (day)"

# The separator typed replaces the one shown; a separator wider than "/" keeps even gaps.
keys F5
wait_for "The separator for Fecha"
keys . Enter
wait_for -E ">Fecha +║30\.4\.1998 "
keys F5 '·' Enter
wait_for -E ">Fecha +║30·4·1998 "

# The help box says how it closes and what the control leaves out on purpose.
keys F1
wait_for "Enter or Esc closes this box"
wait_for "step a value with Up or Down"
keys Escape
wait_gone "Enter or Esc closes this box"

# A save with no name says so; a failed one names its target.
keys C-s
wait_for "Save every control's bag to the file:"
keys C-u Enter
wait_for "No file name was given: nothing was saved."
keys Enter
keys C-s C-u no-such-folder/form.bags Enter
wait_for "Not saved to no-such-folder/form.bags:"
keys Enter
wait_gone "[ Aceptar ]"

# Changes not saved: Ctrl+Q asks; n goes back, y quits.
keys C-q
wait_for "Quit without saving them?"
keys n
wait_gone "Quit without saving them?"
keys C-q
wait_for "Quit without saving them?"
keys y
wait_for "demo ended with status 0"
stop_session

# ---- Ctrl+C quits at once, also while a message box waits, with the status of an interrupt.
start
wait_for "Fecha  focus Text1 (day)"
keys 4 5
wait_for "[ Aceptar ]"
keys C-c
wait_for "demo ended with status 130"
stop_session

# ---- Ctrl+Z gives the terminal back to the shell and stops; fg brings the form back.
tmx new-session -d -s demo -x 100 -y 30 -c "$work" "env PS1='$ ' bash --norc --noprofile -i"
keys "TARVIK_TODAY=2024-03-05 '$tarvik' demo" Enter
wait_for "Fecha  focus Text1 (day)"
keys C-z
wait_for "Stopped"
keys "fg" Enter
wait_for "Fecha  focus Text1 (day)"
wait_for -E ">Fecha +║5/3/2024 "
keys C-c
wait_gone "Fecha  focus Text1 (day)"
keys 'echo "demo ended with status $?"' Enter
wait_for "demo ended with status 130"
stop_session

# ---- A terminal that cannot place the cursor is refused, with a message.
tmx new-session -d -s demo -x 100 -y 30 -c "$work" \
    "env TERM=dumb '$tarvik' demo; echo \"demo ended with status \$?\"; sleep 60"
wait_for "TERM=dumb: this terminal cannot place the cursor"
wait_for "demo ended with status 1"

echo "demo test passed"
