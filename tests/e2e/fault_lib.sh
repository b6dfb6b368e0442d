# Helpers of the fault tests, sourced after lib.sh: a long outline, a job held in its middle,
# background runs of the program that are always waited for or killed, and the parts of a
# closed disk print target. The test script's second argument is the library that holds a job
# (tests/e2e/pause_after_block.cc).

PAUSE_AFTER_BLOCK=${2:-}
if [ -z "$PAUSE_AFTER_BLOCK" ] || [ ! -f "$PAUSE_AFTER_BLOCK" ]; then
  echo "usage: bash $0 /path/to/morvel /path/to/libmorvel_pause_after_block.so" >&2
  exit 2
fi
pause_pipe=$tmp/.e2e/pause
mkfifo "$pause_pipe"
# The environment in which the program pauses right after the first block of a disk print
# target has reached the file, until `resume`: the job is then in its middle, whatever the
# machine's speed. The sanitizers' runtime is told that it is not the first library loaded.
pause_env=("LD_PRELOAD=$PAUSE_AFTER_BLOCK" "MORVEL_E2E_PAUSE=$pause_pipe"
  "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")

# wait_for_pause: waits until a program started with pause_env has paused in its job.
wait_for_pause() {
  wait_until "the job to pause after its first block" test -e "$pause_pipe.reached"
}
# resume: lets the paused program go on.
resume() {
  timeout "$E2E_TIMEOUT" sh -c 'printf x >"$1"' resume "$pause_pipe" || fail "the job did not resume"
  rm -f "$pause_pipe.reached"
}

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

# interrupt PID SIGNAL: waits until the program has paused after its first disk block, sends
# SIGNAL and lets it go on, so the signal arrives in the middle of the job.
interrupt() {
  wait_for_pause
  kill "-$2" "$1"
  resume
}
