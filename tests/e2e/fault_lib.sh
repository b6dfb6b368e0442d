# Helpers of the fault tests, sourced after lib.sh: a long outline, background runs of the
# program that are always waited for or killed, and the parts of a closed disk print target.

# write_long_outline PATH: about 64 MB of headings, long enough that a job is still printing
# when a test steps in. The levels keep every label formable with the default settings: 100
# level-1 headings, each with 100 level-2 headings of 59 level-3 headings.
write_long_outline() {
  awk 'BEGIN {
    split("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu", w, " ")
    for (i = 0; i < 600000; i++) {
      level = i % 6000 == 0 ? 1 : i % 60 == 0 ? 2 : 3
      text = "Heading " i
      for (k = 0; k < 8 + i % 9; k++) text = text " " w[1 + (i + k * 7) % 12]
      printf ".%05d %d  %s\r\n", i % 100000, level, text
    }
  }' >"$1"
}

# file_has_bytes FILE N: FILE exists and holds at least N bytes.
file_has_bytes() { [ -e "$1" ] && [ "$(stat -c %s "$1")" -ge "$2" ]; }

# body_of FILE OUT: what a closed disk target holds before its end mark 26 (the outline text
# holds no byte 0 or 26, so the zero filler and the mark come off the end).
body_of() {
  tr -d '\000' <"$1" >"$2.marked"
  [ "$(tail -c 1 "$2.marked" | od -An -tx1 | tr -d ' ')" = 1a ] || fail "$1 has no end mark 26"
  head -c -1 "$2.marked" >"$2"
  rm -f "$2.marked"
}

# Programs started in the background, killed on any exit so none is left behind.
fault_pids=()
track_pid() { fault_pids+=("$1"); }
fault_cleanup() {
  local pid
  for pid in "${fault_pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  e2e_cleanup
}
trap fault_cleanup EXIT

# wait_pid PID: waits (bounded) for a background child of this shell and sets pid_status to
# its exit status (not in a command substitution: a subshell cannot wait for it).
wait_pid() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  while kill -0 "$1" 2>/dev/null && [ "$(ps -o stat= -p "$1" 2>/dev/null | cut -c1)" != Z ]; do
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for process $1 to end"
    sleep 0.05
  done
  pid_status=0
  wait "$1" || pid_status=$?
}

# interrupt PID SIGNAL: stops the program where it is, sends SIGNAL and lets it go on, so the
# signal arrives in the middle of whatever it was doing.
interrupt() {
  kill -STOP "$1"
  kill "-$2" "$1"
  kill -CONT "$1"
}
