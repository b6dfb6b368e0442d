# SIGTERM, SIGHUP and SIGQUIT while a job prints a long outline to a disk file, in batch mode
# and in a real terminal: the program exits with 128 + the signal, the file is closed properly
# (whole 128-byte records, the headings printed so far complete and exactly as a full job prints
# them, the end mark 26 after the last text byte, no form feed), and a terminal is left restored
# with the last screen visible.
#
# The program pauses once the first block of its output has reached the file; it is given the
# signal and let go on, so the signal always arrives in the middle of the job however fast it
# runs.
e2e_dir=$(cd "$(dirname "$0")" && pwd)
source "$e2e_dir/lib.sh" "$1"
source "$e2e_dir/fault_lib.sh"

write_long_outline BIG.TLO 60000
defaults=("" "" "" "" "" "" "")  # indent, spacing, separation, numbering, style, margin, width

# The whole job once, for the bytes a complete print holds.
expect_status 0 "$(batch big full.txt "${defaults[@]}")" "the complete job"
body_of full.txt .e2e/full.body
[ "$(last_bytes 1 .e2e/full.body)" = 0c ] || fail "the complete job has no form feed"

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

for signal in TERM HUP QUIT; do
  number=$(kill -l "$signal")
  want=$((128 + number))

  # Batch mode: the answers come through a pipe that stays open, so nothing but the signal
  # can end the program.
  what="SIG$signal in batch mode"
  rm -f batch.txt
  start_batch "${pause_env[@]}"
  answer big batch.txt "${defaults[@]}"
  interrupt "$batch_pid" "$signal"
  wait_pid "$batch_pid"
  exec 8>&-
  expect_status "$want" "$pid_status" "$what"
  check_interrupted batch.txt "$what"
  pass "$what: status $want, $(stat -c %s .e2e/body) bytes printed and closed"

  # A terminal: the same, and the terminal left as it was, showing the job screen.
  what="SIG$signal in a terminal"
  rm -f tty.txt
  start_morvel "${pause_env[@]}"
  reply "  TLO File to Print <CR to end>" big
  dialog tty.txt "${defaults[@]}"
  interrupt "$(program_pid)" "$signal"
  expect_status "$want" "$(wait_exit)" "$what"
  check_interrupted tty.txt "$what"
  [ "$(tm display -p -t e2e '#{alternate_on}')" = 0 ] || fail "SIG$signal: still in the alternate screen"
  [ "$(tm display -p -t e2e '#{keypad_flag}')" = 0 ] || fail "SIG$signal: keypad mode left on"
  expect_row 10 "         Printing big.TLO to tty.txt"
  pass "$what: status $want, the file closed, the terminal restored"
done
