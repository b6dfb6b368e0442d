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

write_long_outline BIG.TLO
answers=(big "" "" "" "" "" "" "" "")  # the file, the target (set below), seven defaults

# The whole job once, for the bytes a complete print holds.
answers[1]=full.txt
expect_status 0 "$(batch "${answers[@]}")" "the complete job"
body_of full.txt .e2e/full.body
[ "$(tail -c 1 .e2e/full.body | od -An -tx1 | tr -d ' ')" = 0c ] || fail "the complete job has no form feed"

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
  [ "$(tail -c 2 .e2e/body | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "$what: the last line is cut"
  cmp -s -n "$body" .e2e/body .e2e/full.body || fail "$what: the text differs from the full job's"
  [ "$body" -lt "$(($(stat -c %s .e2e/full.body) - 1))" ] || fail "$what: the job had already ended"
}

for signal in TERM HUP QUIT; do
  number=$(kill -l "$signal")
  want=$((128 + number))

  # Batch mode: the answers come through a pipe that stays open, so nothing but the signal
  # can end the program.
  rm -f batch.txt .e2e/in
  mkfifo .e2e/in
  exec 8<>.e2e/in
  env "${pause_env[@]}" "$MORVEL" <.e2e/in >.e2e/batch.out 2>.e2e/batch.err &
  pid=$!
  track_pid "$pid"
  answers[1]=batch.txt
  printf '%s\n' "${answers[@]}" >&8
  interrupt "$pid" "$signal"
  wait_pid "$pid"
  exec 8>&-
  expect_status "$want" "$pid_status" "SIG$signal in batch mode"
  check_interrupted batch.txt "SIG$signal in batch mode"
  pass "SIG$signal in batch mode: status $want, $(stat -c %s .e2e/body) bytes printed and closed"

  # A terminal: the same, and the terminal left as it was, showing the job screen.
  rm -f tty.txt
  start_morvel "${pause_env[@]}"
  reply "  TLO File to Print <CR to end>" big
  dialog tty.txt "" "" "" "" "" "" ""
  pid=$(tm display -p -t e2e '#{pane_pid}')
  interrupt "$pid" "$signal"
  expect_status "$want" "$(wait_exit)" "SIG$signal in a terminal"
  check_interrupted tty.txt "SIG$signal in a terminal"
  [ "$(tm display -p -t e2e '#{alternate_on}')" = 0 ] || fail "SIG$signal: still in the alternate screen"
  [ "$(tm display -p -t e2e '#{keypad_flag}')" = 0 ] || fail "SIG$signal: keypad mode left on"
  expect_row 10 "         Printing big.TLO to tty.txt"
  pass "SIG$signal in a terminal: status $want, the file closed, the terminal restored"
done
