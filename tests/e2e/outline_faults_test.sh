# The outline changes under a job that is printing it (batch mode):
# - unlinked: the open file goes on being read, and the job prints the whole outline;
# - truncated to 0 bytes: reading then meets the end of the file, the job ends there with its
#   form feed, and the target is a properly closed file that keeps every byte it already held.
# Either way the program ends (no hang) and says so by its status.
#
# The program pauses once the first block of its output has reached the file, the outline is
# changed, and the program goes on, so the change always falls in the middle of the job however
# fast it runs.
e2e_dir=$(cd "$(dirname "$0")" && pwd)
source "$e2e_dir/lib.sh" "$1"
source "$e2e_dir/fault_lib.sh"

write_long_outline BIG.TLO
cp BIG.TLO .e2e/outline
answers=(big "" "" "" "" "" "" "" "")  # the file, the target (set below), seven defaults

answers[1]=full.txt
expect_status 0 "$(batch "${answers[@]}")" "the complete job"
body_of full.txt .e2e/full.body

# change_during_job TARGET COMMAND...: runs the job to TARGET, runs COMMAND while the job is
# paused after its first block, then ends the program with the empty answer at the next start
# screen. Sets pid_status, and held to the size TARGET had when COMMAND ran.
change_during_job() {
  local target=$1
  shift
  rm -f "$target" .e2e/in
  cp .e2e/outline BIG.TLO
  mkfifo .e2e/in
  exec 8<>.e2e/in
  env "${pause_env[@]}" "$MORVEL" <.e2e/in >.e2e/batch.out 2>.e2e/batch.err &
  local pid=$!
  track_pid "$pid"
  answers[1]=$target
  printf '%s\n' "${answers[@]}" >&8
  wait_for_pause
  held=$(stat -c %s "$target")
  "$@"
  resume
  printf '\n' >&8  # the empty answer that ends the program at the next start screen
  wait_pid "$pid"
  exec 8>&-
}

change_during_job unlinked.txt rm BIG.TLO
expect_status 0 "$pid_status" "the unlinked outline"
same_bytes full.txt unlinked.txt "the print of the unlinked outline"
pass "an outline unlinked while it prints is printed whole"

change_during_job cut.txt truncate -s 0 BIG.TLO
what="the outline truncated while it prints"
expect_status 0 "$pid_status" "$what"
size=$(stat -c %s cut.txt)
[ $((size % 128)) = 0 ] || fail "$what: $size bytes, not whole records"
cmp -s -n "$held" cut.txt full.txt || fail "$what: bytes written before the change are lost"
body_of cut.txt .e2e/body
body=$(stat -c %s .e2e/body)
[ "$body" -ge "$held" ] || fail "$what: the file shrank from $held to $body bytes"
[ "$(tail -c 1 .e2e/body | od -An -tx1 | tr -d ' ')" = 0c ] || fail "$what: the job did not end with its form feed"
[ "$(tr -cd '\014\032' <.e2e/body | wc -c)" = 1 ] || fail "$what: more than one form feed"
[ "$body" -lt "$(stat -c %s .e2e/full.body)" ] || fail "$what: the whole outline was printed"
grep -q "TLO File to Print <CR to end>? $" .e2e/batch.out || fail "$what: no start screen after the job"
pass "$what ends the job there: $body of $(stat -c %s .e2e/full.body) bytes, closed, status 0"
