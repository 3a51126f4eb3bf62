# Sourced by the comparisons of a real host with the headless one (tests/windows/run_golden.sh,
# tests/qt/run_golden.sh).

# Runs one script in its folder and writes its transcript as tests/golden.cmake does:
# standard output, then standard error after "stderr: ", then the exit status.
# A run that does not end within TRANSCRIPT_SECONDS (300 unless set) is a difference, not a
# hung test: it is stopped, and what it printed so far is compared, with timeout's status.
transcript() {  # COMMAND... -- FOLDER SCRIPT OUT: runs COMMAND... SCRIPT in FOLDER
  local host=() status=0
  while [[ $1 != -- ]]; do host+=("$1"); shift; done
  shift
  (cd "$1" && timeout -k 10 "${TRANSCRIPT_SECONDS:-300}" "${host[@]}" "$2" >"$3.stdout" 2>"$3.stderr") || status=$?
  { cat "$3.stdout"; if [[ -s $3.stderr ]]; then printf 'stderr: '; cat "$3.stderr"; fi; echo "exit: $status"; } >"$3"
}
