# Helpers of the fault tests, sourced after lib.sh: long outlines, background runs of the program
# that are always waited for or killed, a program stopped in the middle of its job, and the
# parts of a closed disk print target.

# write_long_outline PATH [HEADINGS]: HEADINGS (at most 600000, by default all of them) headings
# of about 90 bytes. The levels keep every label formable with the default settings: level-1
# headings, each with 100 level-2 headings of 59 level-3 headings.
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

# Outline sizes (in headings) for a job that the test stops in its middle, smallest first; the
# next one is for a machine fast enough to do the whole job in one of the steps of stop_mid_job.
MID_JOB_SIZES=(60000 200000 600000)

# body_of FILE OUT: what a closed disk target holds before its end mark 26 (the outline text
# holds no byte 0 or 26, so the zero filler and the mark come off the end).
body_of() {
  tr -d '\000' <"$1" >"$2.marked"
  [ "$(tail -c 1 "$2.marked" | od -An -tx1 | tr -d ' ')" = 1a ] || fail "$1 has no end mark 26"
  head -c -1 "$2.marked" >"$2"
  rm -f "$2.marked"
}

# Programs started in the background, killed on any exit so none is left behind (SIGKILL ends
# a stopped one as well).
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
  env "$@" "$MORVEL" <.e2e/in >.e2e/batch.out 2>.e2e/batch.err 3<&- 7<&- 8<&- 9<&- &
  batch_pid=$!
  track_pid "$batch_pid"
}
# answer TEXT...: sends each TEXT as one input line to the program of start_batch.
answer() { printf '%s\n' "$@" >&8; }
# batch_asks TEXT: the program of start_batch waits at a question that holds TEXT (the last
# line of its output holds TEXT and ends with the prompt).
batch_asks() { [[ "$(tail -n 1 .e2e/batch.out)" == *"$1"*"? " ]]; }
# end_batch: the empty answer, which ends the program at its next start screen; waits for it
# (wait_pid, which sets pid_status) and closes the pipe.
end_batch() {
  answer ""
  wait_pid "$batch_pid"
  exec 8>&-
}

# batch_stopped_mid_job OUTLINE TARGET COMPLETE ANSWER...: starts the program in batch mode
# (start_batch) with the ANSWERs of a job to the disk file TARGET, all but the last (the line
# width's). Once it asks for the width it is stopped and given the last answer, and then it is
# stopped in the middle of the job (stop_mid_job; COMPLETE is the size of the whole job's
# TARGET). Returns 1 when one step took the job to its end; the program has then been ended.
batch_stopped_mid_job() {
  local outline=$1 target=$2 complete=$3
  shift 3
  local answers=("$@")
  local last=$((${#answers[@]} - 1))
  rm -f "$target"
  start_batch
  answer "${answers[@]:0:last}"
  wait_until "the width question" batch_asks "${DIALOG_QUESTIONS[7]}"
  stop_process "$batch_pid"
  answer "${answers[last]}"
  stop_mid_job "$batch_pid" "$outline" "$target" "$complete" && return 0
  kill -CONT "$batch_pid"
  end_batch
  return 1
}

# read_position PID FILE: sets position to how far PID has read FILE (the offset of its
# descriptor of FILE), or to "" while it does not have FILE open.
read_position() {
  local fd line
  position=""
  for fd in /proc/"$1"/fd/*; do
    [ "$fd" -ef "$2" ] || continue
    while read -r line; do
      if [[ $line == pos:* ]]; then position=$((${line#pos:})); fi
    done <"/proc/$1/fdinfo/${fd##*/}"
    return 0
  done
}

# stop_mid_job PID OUTLINE TARGET COMPLETE: PID is stopped (stop_process), and the answer that
# starts its job is on its way. Lets it go on in steps of about a millisecond, stopped after
# each, until it stands still in the middle of its job: it has OUTLINE open and not yet read to
# its end, and the disk file TARGET holds output, less than the COMPLETE bytes of the whole
# job. So the job has not ended, whatever the speed of the machine, and whatever happens now
# happens in its middle. Returns 1, PID stopped, when a single step took the job to its end
# (an outline too short for this machine: try a longer one).
stop_mid_job() {
  local pid=$1 outline=$2 target=$3 complete=$4 size written position
  size=$(stat -c %s "$outline")
  local deadline=$((SECONDS + E2E_TIMEOUT))
  for ((;;)); do
    read_position "$pid" "$outline"
    written=0
    [ -e "$target" ] && written=$(stat -c %s "$target")
    [ "$written" -lt "$complete" ] || return 1
    if [ -n "$position" ] && [ "$position" -lt "$size" ] && [ "$written" -gt 0 ]; then
      return 0
    fi
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for the job to get under way"
    kill -CONT "$pid"
    brief_pause
    stop_process "$pid"
  done
}
