# The outline changes under a job that is printing it (batch mode):
# - unlinked: the open file goes on being read, and the job prints the whole outline;
# - truncated to 0 bytes: reading then meets the end of the file, the job ends there with its
#   form feed, and every byte printed before the change stays as it was.
# Either way the program ends (no hang) and says so by its status.
#
# The job prints to LPT1, a named pipe that the test reads. Its print is far longer than a pipe
# holds, so once the first bytes have been read the job cannot end before the test reads the
# rest: the change always falls in the middle of the job.
e2e_dir=$(cd "$(dirname "$0")" && pwd)
source "$e2e_dir/lib.sh" "$1"
source "$e2e_dir/fault_lib.sh"

write_long_outline BIG.TLO
cp BIG.TLO .e2e/outline
answers=(big LPT1: "" "" "" "" "" "" "")  # the file, the target, seven defaults

expect_status 0 "$(MORVEL_LPT1=$tmp/full.prn batch "${answers[@]}")" "the complete job"

# change_during_job PRINT COMMAND...: runs the job with LPT1 a pipe, reads the first bytes it
# prints, runs COMMAND, then reads the rest into PRINT while the program finishes the job and
# ends with the empty answer at the next start screen. Sets pid_status, and held to the bytes
# read before COMMAND ran.
change_during_job() {
  local print=$1
  shift
  rm -f .e2e/in .e2e/lpt
  cp .e2e/outline BIG.TLO
  mkfifo .e2e/in .e2e/lpt
  exec 8<>.e2e/in
  # The port is opened without waiting when the program starts, so a reader must be there:
  # 7 holds the pipe open until the program has it, 6 is the reader that sees its end.
  exec 7<>.e2e/lpt
  exec 6<.e2e/lpt
  MORVEL_LPT1=$tmp/.e2e/lpt "$MORVEL" <.e2e/in >.e2e/batch.out 2>.e2e/batch.err &
  local pid=$!
  track_pid "$pid"
  printf '%s\n' "${answers[@]}" >&8
  held=4096
  timeout "$E2E_TIMEOUT" dd bs="$held" count=1 iflag=fullblock status=none <&6 >"$print" ||
    fail "the job printed nothing"
  exec 7>&-
  "$@"
  printf '\n' >&8  # the empty answer that ends the program at the next start screen
  timeout "$E2E_TIMEOUT" cat <&6 >>"$print" || fail "the print did not end"
  exec 6<&-
  wait_pid "$pid"
  exec 8>&-
}

change_during_job unlinked.prn rm BIG.TLO
expect_status 0 "$pid_status" "the unlinked outline"
same_bytes full.prn unlinked.prn "the print of the unlinked outline"
pass "an outline unlinked while it prints is printed whole"

change_during_job cut.prn truncate -s 0 BIG.TLO
what="the outline truncated while it prints"
expect_status 0 "$pid_status" "$what"
size=$(stat -c %s cut.prn)
cmp -s -n "$held" cut.prn full.prn || fail "$what: bytes printed before the change differ"
[ "$size" -gt "$held" ] || fail "$what: nothing printed after the change"
[ "$(last_bytes 1 cut.prn)" = 0c ] || fail "$what: the job did not end with its form feed"
[ "$(tr -cd '\014' <cut.prn | wc -c)" = 1 ] || fail "$what: more than one form feed"
[ "$size" -lt "$(stat -c %s full.prn)" ] || fail "$what: the whole outline was printed"
grep -q "TLO File to Print <CR to end>? $" .e2e/batch.out || fail "$what: no start screen after the job"
pass "$what ends the job there: $size of $(stat -c %s full.prn) bytes, status 0"
