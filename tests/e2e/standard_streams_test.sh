# Batch mode with standard output that cannot be written, and with standard descriptors closed:
# - output to /dev/full or to a closed descriptor ends the program as SIGHUP does (status 129);
# - a pipe whose reader has gone, after a job to a disk file: status 129 and the file whole;
# - descriptors 0 to 2 that are closed at start are opened on /dev/null first, so a printer
#   port's file never takes one of their places (and never receives the dialog).
# - standard input that cannot be read (a directory) is reported in one line, status 129.
e2e_dir=$(cd "$(dirname "$0")" && pwd)
source "$e2e_dir/lib.sh" "$1"
source "$e2e_dir/fault_lib.sh"

cp "$FIXTURES/BUDGET.TLO" .
printf '%s\n' budget SCRN: "" "" "" "" "" "" "" >.e2e/answers

# run_with REDIRECTION: runs the program on the answers with one more redirection; prints the
# status.
run_with() {
  local status=0
  case $1 in
    full) timeout "$E2E_TIMEOUT" "$MORVEL" <.e2e/answers >/dev/full 2>.e2e/err || status=$? ;;
    closed) timeout "$E2E_TIMEOUT" "$MORVEL" <.e2e/answers >&- 2>.e2e/err || status=$? ;;
  esac
  echo "$status"
}
for how in full closed; do
  expect_status 129 "$(run_with "$how")" "standard output $how"
  pass "standard output $how: status 129"
done

# The reader of the pipe goes away while a long job prints to a disk file; the end of input
# comes only after that, so the program's next output meets the closed pipe.
write_long_outline BIG.TLO
answers=(big out.txt "" "" "" "" "" "" "")
expect_status 0 "$(batch "${answers[@]}")" "the complete job"
mv out.txt .e2e/full.txt
mkfifo .e2e/in .e2e/screen
exec 8<>.e2e/in
sed -n '/Printing big.TLO to out.txt/q' <.e2e/screen &
reader=$!
track_pid "$reader"
"$MORVEL" <.e2e/in >.e2e/screen 2>.e2e/err 8>&- &
pid=$!
track_pid "$pid"
printf '%s\n' "${answers[@]}" >&8
wait "$reader"
exec 8>&-  # the end of input
wait_pid "$pid"
expect_status 129 "$pid_status" "a pipe whose reader has gone"
same_bytes .e2e/full.txt out.txt "the job's file after the reader had gone"
pass "a pipe whose reader has gone: status 129, the job's file whole"

# A printer port opened while standard output is closed takes no standard descriptor.
printf '%s\n' budget LPT1: "" "" "" "" "" "" "" >.e2e/answers
status=0
MORVEL_LPT1=$PWD/lp.txt timeout "$E2E_TIMEOUT" "$MORVEL" <.e2e/answers >&- 2>.e2e/err || status=$?
expect_status 129 "$status" "standard output closed, a printer on a path"
[ -e lp.txt ] && [ ! -s lp.txt ] \
  || fail "the port's file holds $(stat -c %s lp.txt) bytes: $(head -c 200 lp.txt)"
pass "standard output closed: the port's file stays empty"

status=0
MORVEL_LPT1=$PWD/lp.txt timeout "$E2E_TIMEOUT" "$MORVEL" <&- >.e2e/out 2>.e2e/err || status=$?
expect_status 0 "$status" "standard input closed"
grep -q "TLO File to Print <CR to end>? $" .e2e/out || fail "standard input closed: no start screen"
[ ! -s lp.txt ] || fail "standard input closed: the port's file holds $(head -c 200 lp.txt)"
pass "standard input closed: the end of input at once, status 0"

# With standard error closed, the program waiting at its first question holds /dev/null there,
# and the port's file on a descriptor of its own.
# The output of the run before is gone first: else the question could be found in it before
# the new run has even opened its own.
rm -f .e2e/in .e2e/out
mkfifo .e2e/in
exec 8<>.e2e/in
MORVEL_LPT1=$PWD/lp.txt "$MORVEL" <.e2e/in >.e2e/out 2>&- 8>&- &
pid=$!
track_pid "$pid"
wait_until "the first question" grep -q "TLO File to Print <CR to end>? $" .e2e/out
[ "$(readlink "/proc/$pid/fd/2")" = /dev/null ] \
  || fail "descriptor 2 is $(readlink "/proc/$pid/fd/2")"
port_fd=""
for fd in /proc/"$pid"/fd/*; do
  [ "$(readlink "$fd")" = "$PWD/lp.txt" ] && port_fd=${fd##*/}
done
[ -n "$port_fd" ] && [ "$port_fd" -gt 2 ] || fail "the port's file is on descriptor '$port_fd'"
exec 8>&-
wait_pid "$pid"
expect_status 0 "$pid_status" "standard error closed"
pass "standard error closed: /dev/null on descriptor 2, the port on $port_fd"

# Standard input that cannot be read is no end of input: one line on standard error, and the
# program ends as on SIGHUP.
mkdir -p .e2e/a-directory
status=0
timeout "$E2E_TIMEOUT" "$MORVEL" <.e2e/a-directory >.e2e/out 2>.e2e/err || status=$?
expect_status 129 "$status" "standard input a directory"
[ "$(wc -l <.e2e/err)" = 1 ] || fail "standard input a directory: stderr is not one line: $(cat .e2e/err)"
grep -q "standard input" .e2e/err || fail "the line does not name standard input: $(cat .e2e/err)"
pass "standard input a directory: one line on stderr, status 129"
