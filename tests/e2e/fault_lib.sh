# Helpers of the fault tests, sourced after lib.sh: long outlines, a job held in its middle,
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

# write_long_outline PATH [HEADINGS]: HEADINGS (at most 600000, by default all of them) headings
# of about 90 bytes, so that a job prints far more than the block after which it pauses and
# the pipe of a printer port holds. The levels keep every label formable with the default
# settings: level-1 headings, each with 100 level-2 headings of 59 level-3 headings.
write_long_outline() {
  awk -v n="${2:-600000}" 'BEGIN {
    split("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu", w, " ")
    for (i = 0; i < n; i++) {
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
  local deadline=$((SECONDS + E2E_TIMEOUT)) state
  process_state "$1"
  while [ -n "$state" ] && [ "$state" != Z ]; do
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for process $1 to end"
    sleep 0.05
    process_state "$1"
  done
  pid_status=0
  wait "$1" || pid_status=$?
}

# start_batch [NAME=VALUE ...]: starts the program in batch mode in the background, with the
# given environment, its answers coming through a pipe that stays open (answer writes them), so
# nothing but an answer or a signal ends it; its process id in batch_pid.
start_batch() {
  rm -f .e2e/in
  mkfifo .e2e/in
  exec 8<>.e2e/in
  # In a subshell that execs: a plain background command of a script starts with SIGINT and
  # SIGQUIT ignored, and the program keeps a signal ignored at start ignored.
  (exec env "$@" "$MORVEL" <.e2e/in >.e2e/batch.out 2>.e2e/batch.err 3<&- 7<&- 8<&- 9<&-) &
  batch_pid=$!
  track_pid "$batch_pid"
}
# answer TEXT...: sends each TEXT as one input line to the program of start_batch.
answer() { printf '%s\n' "$@" >&8; }
# end_batch: the empty answer, which ends the program at its next start screen; waits for it
# (wait_pid, which sets pid_status) and closes the pipe.
end_batch() {
  answer ""
  wait_pid "$batch_pid"
  exec 8>&-
}

# interrupt PID SIGNAL: waits until the program has paused after its first disk block, sends
# SIGNAL and lets it go on, so the signal arrives in the middle of the job.
interrupt() {
  wait_for_pause
  kill "-$2" "$1"
  resume
}
