# Whole jobs printed through CUPS, on a private server with a capture printer: the queue gets
# each job as one CUPS job whose document is the printer's bytes in UTF-8; LPT1 is the default
# destination when there is one; a job abandoned with Esc is still finished; a printer out of
# paper, a stopped one and a server that cannot be reached end the program with their reports;
# a server stopped (SIGSTOP) in the middle of a document is a time-out after the limit in all,
# and the cut job is cancelled, never printed, also when SIGTERM ends the wait.
e2e_dir=$(cd "$(dirname "$0")" && pwd)
server_script="$e2e_dir/../support/cups_server.sh"
source "$e2e_dir/lib.sh" "$1"
source "$e2e_dir/fault_lib.sh"

cups_dir="$tmp/cups"
cups_cleanup() {
  # A server a test has stopped must go on to be stopped for good.
  [ ! -f "$cups_dir/pid" ] || kill -CONT "$(cat "$cups_dir/pid")" 2>/dev/null || true
  bash "$server_script" stop "$cups_dir" >/dev/null 2>&1 || true
  fault_cleanup
}
trap cups_cleanup EXIT

start_status=0
port=$(bash "$server_script" start "$cups_dir" 2>"$tmp/.e2e/cups-start.err") || start_status=$?
if [ "$start_status" = 77 ]; then
  echo "SKIP ($TEST_NAME): $(cat "$tmp/.e2e/cups-start.err")"
  exit 0
fi
[ "$start_status" = 0 ] || fail "the private CUPS server did not start: $(cat "$tmp/.e2e/cups-start.err")"
server="127.0.0.1:$port"
export CUPS_SERVER=$server
captures="$tmp/.e2e/captures"
mkdir -p "$captures"
add_queue() { bash "$server_script" add-queue "$cups_dir" "$1" "$captures/$1" || fail "no queue $1"; }

# wait_printed QUEUE SIZE: waits until the queue's printer has received SIZE bytes.
printed_size() { [ -e "$captures/$1" ] && [ "$(stat -c %s "$captures/$1")" -ge "$2" ]; }
wait_printed() { wait_until "$2 bytes printed on $1" printed_size "$1" "$2"; }
completed_jobs() { lpstat -h "$server" -W completed -o "$1" 2>/dev/null | wc -l; }
# has_completed QUEUE N: the queue has completed N jobs (asked again at every look of a wait).
has_completed() { [ "$(completed_jobs "$1")" = "$2" ]; }

cp "$FIXTURES/BUDGET.TLO" .
iconv -f CP437 -t UTF-8 "$FIXTURES/BUDGET.expected" >.e2e/budget.utf8
budget_job=(budget "" "" "" "" "" "" "" "")

# Two jobs on a named queue: two CUPS jobs, each the job's bytes.
add_queue notes
status=$(MORVEL_LPT1=cups:notes batch "${budget_job[@]}" "${budget_job[@]}")
expect_status 0 "$status" "two jobs to cups:notes"
cat .e2e/budget.utf8 .e2e/budget.utf8 >.e2e/expected
wait_printed notes "$(stat -c %s .e2e/expected)"
same_bytes .e2e/expected "$captures/notes" "what the queue printed"
wait_until "two completed jobs" has_completed notes 2
pass "each print job is one CUPS job with the printer's bytes"

# A job is called by the outline's name as the job screen shows it ("Printing Résumé.TLO to").
printf 'budget.TLO\nbudget.TLO\n' >.e2e/titles
same_bytes .e2e/titles "$captures/notes.titles" "the titles of the two jobs"
cp BUDGET.TLO "Résumé.TLO"
add_queue titled
status=$(MORVEL_LPT1=cups:titled batch "Résumé" "" "" "" "" "" "" "" "")
expect_status 0 "$status" "a job from Résumé.TLO"
grep -q "Printing Résumé.TLO to LPT1:" .e2e/batch.out || fail "no job screen: $(cat .e2e/batch.out)"
wait_until "the job of Résumé.TLO" test "$(completed_jobs titled)" = 1
printf 'Résumé.TLO\n' >.e2e/titles
same_bytes .e2e/titles "$captures/titled.titles" "the title of the job of Résumé.TLO"
rm "Résumé.TLO"
pass "the CUPS job is called by the outline's name"

# Bytes of the PC's character set arrive as their letters and box drawings in UTF-8. The printer
# receives what a disk file holds, without its end mark and filler.
printf '.00001 1  Caf\x82 cr\x8ame \x80\xe1\r\n.00002 2  \xc4\xc4\xcd\xcd \xb0\xb1\xb2 \xe0\xe3\xea\r\n' \
  >ACCENTS.TLO
status=$(batch accents accents.out "" "" "" "" "" "" "")
expect_status 0 "$status" "the accents to a disk file"
size=$(tr -d '\000' <accents.out | wc -c)
head -c $((size - 1)) accents.out | iconv -f CP437 -t UTF-8 >.e2e/accents.utf8
grep -q 'Café crème Çß' .e2e/accents.utf8 || fail "the accents outline was not printed: $(cat .e2e/accents.utf8)"
add_queue accents
status=$(MORVEL_LPT1=cups:accents batch accents "" "" "" "" "" "" "" "")
expect_status 0 "$status" "the accents to cups:accents"
wait_printed accents "$(stat -c %s .e2e/accents.utf8)"
same_bytes .e2e/accents.utf8 "$captures/accents" "the accents as the queue printed them"
pass "code page 437 arrives as UTF-8"

# Without MORVEL_LPT1, LPT1 is CUPS's default destination when the server has one.
add_queue standard
lpadmin -h "$server" -d standard || fail "cannot make standard the default destination"
status=$(batch "${budget_job[@]}")
expect_status 0 "$status" "a job to the default destination"
wait_printed standard "$(stat -c %s .e2e/budget.utf8)"
same_bytes .e2e/budget.utf8 "$captures/standard" "what the default destination printed"
pass "LPT1 is the default destination"

# Esc abandons a job: its CUPS job is still finished, holding the headings printed before the
# key was seen, without a form feed.
awk 'BEGIN {
  for (i = 1; i <= 200000; i++) printf ".%05d 1  Heading number %d of a long outline\r\n", i % 100000, i
}' >LONG.TLO
add_queue long
start_morvel "MORVEL_LPT1=cups:long" "CUPS_SERVER=$server"
reply "  TLO File to Print <CR to end>" long
dialog "" "" "" "" n ""
# Esc typed right behind the last answer waits in the keyboard for the first key poll: both keys
# reach the terminal while the program is stopped (type_ahead), so the job cannot get ahead
# of the Esc.
wait_until "the width question" at_prompt "  Line Width of 66 "
type_ahead Enter Escape
wait_until "the start screen after Esc" at_prompt "  TLO File to Print <CR to end>"
wait_until "the abandoned job to be printed" has_completed long 1
reply "  TLO File to Print <CR to end>" ""
expect_status 0 "$(wait_exit)" "the empty answer after Esc"
printed=$(grep -c 'Heading number' "$captures/long" || true)
[ "$printed" -ge 1 ] && [ "$printed" -lt 200000 ] || fail "$printed of 200000 headings printed"
[ "$(tr -cd '\014' <"$captures/long" | wc -c)" = 0 ] || fail "a form feed after Esc"
[ "$(tail -c 2 "$captures/long" | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "the last heading is not whole"
printf '\r\n        Heading number 1 of a long outline\r\n' >.e2e/first
cmp -s -n "$(stat -c %s .e2e/first)" .e2e/first "$captures/long" || fail "the job does not begin with heading 1"
pass "Esc finishes the CUPS job with the $printed headings printed"

# report_case NAME WANT LPT1: a job to LPT1 ends the program with the report WANT and status 1.
report_case() {
  local name=$1 want=$2 lpt1=$3 got
  got=$(MORVEL_LPT1=$lpt1 batch "${budget_job[@]}")
  expect_status 1 "$got" "$name"
  grep -q "^$want in PrintChannel\.endLine$" .e2e/batch.out \
    || fail "$name: no report '$want in PrintChannel.endLine' in: $(cat .e2e/batch.out)"
  pass "$name: '$want' and status 1"
}

# A backend reports the printer out of paper, another stops its queue.
reasons_of() { lpstat -h "$server" -l -p "$1" 2>/dev/null; }
has_reason() { grep -q "$2" <<<"$(reasons_of "$1")"; }
add_queue dry
printf 'STATE: +media-empty-error\n0\n' >"$captures/dry.fail"
echo prime | lp -h "$server" -d dry >/dev/null
wait_until "the printer dry out of paper" has_reason dry media-empty
report_case "a printer out of paper" "Out of Paper" cups:dry

add_queue jammed
printf 'STATE: +cover-open-error\n4\n' >"$captures/jammed.fail"
echo prime | lp -h "$server" -d jammed >/dev/null
wait_until "the printer jammed stopped" has_reason jammed paused
report_case "a stopped printer" "Device Fault" cups:jammed

# A server that cannot be reached.
CUPS_SERVER="$tmp/no-such-server.sock" report_case "no print server" "Device Timeout" cups:notes

# A libcups that cannot be loaded (an empty file of that name first in the search) is a server
# that cannot be reached, and leaves LPT1 absent even though the server has a default.
mkdir -p "$tmp/.e2e/nolib"
: >"$tmp/.e2e/nolib/libcups.so.2"
LD_LIBRARY_PATH="$tmp/.e2e/nolib" report_case "libcups that cannot be loaded" "Device Timeout" \
  cups:notes
status=$(LD_LIBRARY_PATH="$tmp/.e2e/nolib" batch "${budget_job[@]}")
expect_status 1 "$status" "LPT1 without libcups"
grep -q "^Device Unavailable in PrintChannel\.open$" .e2e/batch.out \
  || fail "LPT1 without libcups: no report 'Device Unavailable' in: $(cat .e2e/batch.out)"
pass "without libcups LPT1 is absent"

# A server stopped in the middle of a document (SIGSTOP once part of it has been spooled): no
# answer within the limit (the tests' own, MORVEL_TEST_CUPS_WAIT_MS) is Device Timeout, after
# the limit in all, however many connections the job has open on the server (not twice the
# limit: the bound leaves room for a loaded machine, not for a second wait). When the server
# goes on, the cut job is cancelled: nothing of it is printed. Then the same with SIGTERM in
# the wait: status 143 at once, nothing reported, nothing printed.
now_ms() { echo $(($(date +%s%N) / 1000000)); }
cupsd_pid=$(cat "$cups_dir/pid")
# spooled: part of a document has reached the server (cupsd writes a request's body into a file
# named by a number in its spool directory while it arrives).
spooled() {
  [ -n "$(find "$cups_dir/spool" -maxdepth 1 -type f -name '[0-9]*' -newer .e2e/mark -size +0)" ]
}
waiting() { [[ $(cat "/proc/$1/wchan" 2>/dev/null) == *poll* ]]; }
job_ended() { [ "$(lpstat -h "$server" -W completed -o "$1" 2>/dev/null | wc -l)" = 1 ]; }
# stalled_job QUEUE: starts a long job to QUEUE and stops the server once part of its document
# has reached it; the program's process id in job_pid.
stalled_job() {
  add_queue "$1"
  touch .e2e/mark
  MORVEL_LPT1="cups:$1" MORVEL_TEST_CUPS_WAIT_MS=$wait_limit "$MORVEL" -o LPT1: stall \
    </dev/null >.e2e/out 2>.e2e/err &
  job_pid=$!
  track_pid "$job_pid"
  wait_until "part of the document on the server" spooled
  kill -STOP "$cupsd_pid"
  stopped_at=$(now_ms)
}
# resume_server QUEUE: lets the server go on and waits until it has ended the job on QUEUE.
resume_server() {
  kill -CONT "$cupsd_pid"
  wait_until "the job on $1 to end" job_ended "$1"
  [ ! -e "$captures/$1" ] || fail "$1: the cut job was printed ($(stat -c %s "$captures/$1") bytes)"
}
wait_limit=5000
write_long_outline STALL.TLO 100000

stalled_job stalled
wait_pid "$job_pid"
elapsed=$(($(now_ms) - stopped_at))
expect_status 1 "$pid_status" "a server stopped in the middle of a document"
grep -q "^morvel: LPT1:: Device Timeout in " .e2e/err || fail "a stopped server: reported '$(cat .e2e/err)'"
[ "$elapsed" -ge $((wait_limit - 100)) ] && [ "$elapsed" -lt $((wait_limit * 9 / 5)) ] \
  || fail "a stopped server: Device Timeout after $elapsed ms, the limit being $wait_limit ms"
resume_server stalled
pass "a server stopped mid-document: Device Timeout after $elapsed ms (limit $wait_limit ms), the job cancelled"

stalled_job interrupted
wait_until "the job to wait on the server" waiting "$job_pid"
signalled=$(now_ms)
kill -TERM "$job_pid"
wait_pid "$job_pid"
elapsed=$(($(now_ms) - signalled))
expect_status 143 "$pid_status" "SIGTERM, a server stopped mid-document"
[ ! -s .e2e/err ] || fail "SIGTERM, a server stopped mid-document: reported $(cat .e2e/err)"
[ "$elapsed" -lt 1500 ] || fail "SIGTERM, a server stopped mid-document: ended $elapsed ms after it"
resume_server interrupted
pass "SIGTERM, a server stopped mid-document: status 143 after $elapsed ms, nothing reported, the job cancelled"
