# SIGTERM and SIGHUP while a job prints a long outline to a disk file, in batch mode and in a
# real terminal: the program exits with 128 + the signal, the file is closed properly (whole
# 128-byte records, the headings printed so far complete and exactly as a full job prints them,
# the end mark 26 after the last text byte, no form feed), and a terminal is left restored with
# the last screen visible.
#
# The signal lands in the middle of the job by construction, not by timing: the program is
# stopped, seen to be in the middle of its job (stop_mid_job), given the signal and let go on.
# When one of the steps of stop_mid_job has taken the whole job, a longer outline is tried.
e2e_dir=$(cd "$(dirname "$0")" && pwd)
source "$e2e_dir/lib.sh" "$1"
source "$e2e_dir/fault_lib.sh"

defaults=("" "" "" "" "" "" "")  # indent, spacing, separation, numbering, style, margin, width

# use_outline HEADINGS: BIG.TLO of that many headings, and the whole job once, for the bytes a
# complete print holds (complete: the size of its file).
use_outline() {
  outline_headings=$1
  write_long_outline BIG.TLO "$1"
  expect_status 0 "$(batch big full.txt "${defaults[@]}")" "the complete job"
  body_of full.txt .e2e/full.body
  [ "$(last_bytes 1 .e2e/full.body)" = 0c ] || fail "the complete job has no form feed"
  complete=$(stat -c %s full.txt)
}
size_index=0
use_outline "${MID_JOB_SIZES[0]}"

# longer_outline WHAT: after a job that one step took to its end, the next outline size.
longer_outline() {
  echo "note: $1: a job of $outline_headings headings ended within one step; trying a longer outline"
  size_index=$((size_index + 1))
  [ "$size_index" -lt "${#MID_JOB_SIZES[@]}" ] || fail "$1: even the longest outline was printed within one step"
  use_outline "${MID_JOB_SIZES[size_index]}"
}

# check_interrupted FILE WHAT: FILE is a properly closed print of part of the outline.
check_interrupted() {
  local file=$1 what=$2
  local size
  size=$(stat -c %s "$file")
  [ "$size" -gt 0 ] && [ $((size % 128)) = 0 ] || fail "$what: $size bytes, not whole records"
  body_of "$file" .e2e/body
  local body
  body=$(stat -c %s .e2e/body)
  [ "$body" -gt 0 ] || fail "$what: nothing printed"
  [ "$(tr -cd '\014\032' <.e2e/body | wc -c)" = 0 ] || fail "$what: a form feed or a second mark"
  [ "$(last_bytes 2 .e2e/body)" = 0d0a ] || fail "$what: the last line is cut"
  cmp -s -n "$body" .e2e/body .e2e/full.body || fail "$what: the text differs from the full job's"
  [ "$body" -lt "$(($(stat -c %s .e2e/full.body) - 1))" ] || fail "$what: the job had already ended"
}

for signal in TERM HUP; do
  number=$(kill -l "$signal")
  want=$((128 + number))

  # Batch mode: the answers come through a pipe that stays open, so nothing but the signal
  # can end the program.
  what="SIG$signal in batch mode"
  until batch_stopped_mid_job BIG.TLO batch.txt "$complete" big batch.txt "${defaults[@]}"; do
    longer_outline "$what"
  done
  kill "-$signal" "$batch_pid"
  kill -CONT "$batch_pid"
  wait_pid "$batch_pid"
  exec 8>&-
  expect_status "$want" "$pid_status" "$what"
  check_interrupted batch.txt "$what"
  pass "$what: status $want, $(stat -c %s .e2e/body) bytes printed and closed"

  # A terminal: the same, and the terminal left as it was, showing the job screen.
  what="SIG$signal in a terminal"
  for ((;;)); do
    rm -f tty.txt
    start_morvel
    reply "  TLO File to Print <CR to end>" big
    dialog tty.txt "${defaults[@]:0:6}"
    wait_until "the width question" at_prompt "${DIALOG_QUESTIONS[7]}"
    pid=$(program_pid)
    track_pid "$pid"
    stop_process "$pid"
    press Enter
    stop_mid_job "$pid" BIG.TLO tty.txt "$complete" && break
    kill -CONT "$pid"
    reply "  TLO File to Print <CR to end>" ""
    expect_status 0 "$(wait_exit)" "$what: the program after a whole job"
    longer_outline "$what"
  done
  kill "-$signal" "$pid"
  kill -CONT "$pid"
  expect_status "$want" "$(wait_exit)" "$what"
  check_interrupted tty.txt "$what"
  [ "$(tm display -p -t e2e '#{alternate_on}')" = 0 ] || fail "SIG$signal: still in the alternate screen"
  [ "$(tm display -p -t e2e '#{keypad_flag}')" = 0 ] || fail "SIG$signal: keypad mode left on"
  expect_row 10 "         Printing big.TLO to tty.txt"
  pass "$what: status $want, the file closed, the terminal restored"
done
