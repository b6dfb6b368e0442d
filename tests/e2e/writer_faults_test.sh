# A long job to a disk file whose blocks are written behind the program, by a thread of its
# own: a termination signal that comes while the program waits for that thread still closes
# the file properly (whole records, the headings so far complete, the end mark), and a disk
# that fills up in the middle of a long job still ends it with the report and whole records.
# Standard output that is a regular file ("-o - > file") is written the same way.
e2e_dir=$(cd "$(dirname "$0")" && pwd)
source "$e2e_dir/lib.sh" "$1"
source "$e2e_dir/fault_lib.sh"

write_long_outline BIG.TLO 200000
defaults=("" "" "" "" "" "" "")  # indent, spacing, separation, numbering, style, margin, width

expect_status 0 "$(batch big full.txt "${defaults[@]}")" "the complete job"
body_of full.txt .e2e/full.body
[ "$(stat -c %s full.txt)" -gt $((12 * 1048576)) ] || fail "the long job is too short"

# thread_state PID TID: the state letter of one thread of a process, "" once it is gone.
thread_state() {
  local stat
  stat=$(cat "/proc/$1/task/$2/stat" 2>/dev/null) || return 0
  stat=${stat##*) }
  echo "${stat%% *}"
}
main_thread_waits() { [ "$(thread_state "$batch_pid" "$batch_pid")" = S ]; }

# The sixth block (the second of 1 MiB) is written by the writer thread; while it is held there, the program fills
# the free blocks and then waits for that write. SIGTERM arrives during that wait.
rm -f batch.txt
start_batch "${pause_env[@]}" MORVEL_E2E_PAUSE_BLOCK=6
answer big batch.txt "${defaults[@]}"
wait_for_pause
threads=$(ls "/proc/$batch_pid/task" | wc -l)
[ "$threads" -ge 2 ] || fail "the long job's blocks are not written by a thread of their own"
wait_until "the program to wait for the held write" main_thread_waits
kill -TERM "$batch_pid"
resume
wait_pid "$batch_pid"
exec 8>&-
expect_status 143 "$pid_status" "SIGTERM while waiting for a block"
size=$(stat -c %s batch.txt)
[ $((size % 128)) = 0 ] || fail "SIGTERM while waiting: $size bytes, not whole records"
body_of batch.txt .e2e/body
body=$(stat -c %s .e2e/body)
[ "$body" -ge $((4 * 65536 + 1048576)) ] || fail "SIGTERM while waiting: the held blocks were lost"
[ "$(tr -cd '\014\032' <.e2e/body | wc -c)" = 0 ] || fail "SIGTERM while waiting: a form feed or a second mark"
[ "$(last_bytes 2 .e2e/body)" = 0d0a ] || fail "SIGTERM while waiting: the last line is cut"
cmp -s -n "$body" .e2e/body .e2e/full.body || fail "SIGTERM while waiting: the text differs"
[ "$body" -lt "$(($(stat -c %s .e2e/full.body) - 1))" ] || fail "SIGTERM while waiting: the job had ended"
pass "SIGTERM while waiting for a block: status 143, $body bytes printed and closed"

# "-o -" into a regular file is written behind and printed in chunks as a disk file is: the
# disk file's bytes up to its mark, on every path; a file-size limit (a full disk to the
# program) ends it with the disk file's report and the bytes that fitted; and SIGTERM while the
# program waits for its writer still ends it properly, the last line whole.
for workers in "" 0 3; do
  what="-o - > file${workers:+, MORVEL_WORKERS=$workers}"
  env ${workers:+MORVEL_WORKERS=$workers} "$MORVEL" -o - big >.e2e/stdout.out 2>.e2e/err ||
    fail "$what: status $?: $(cat .e2e/err)"
  same_bytes .e2e/full.body .e2e/stdout.out "$what"
  status=0
  (ulimit -f 2048 && exec env ${workers:+MORVEL_WORKERS=$workers} "$MORVEL" -o - big) \
    >.e2e/limited.out 2>.e2e/err || status=$?
  expect_status 1 "$status" "$what past the file-size limit"
  printf 'morvel: -: Disk full in PrintChannel.writeText\n' >.e2e/expected
  same_bytes .e2e/expected .e2e/err "$what past the file-size limit: standard error"
  [ "$(stat -c %s .e2e/limited.out)" = $((2048 * 1024)) ] ||
    fail "$what past the file-size limit: $(stat -c %s .e2e/limited.out) bytes"
  cmp -s -n $((2048 * 1024)) .e2e/limited.out .e2e/full.body ||
    fail "$what past the file-size limit: not the job's start"
done
pass "-o - into a regular file: the disk file's bytes, and its report past the file-size limit"

(exec env "${pause_env[@]}" MORVEL_E2E_PAUSE_BLOCK=6 "$MORVEL" -o - big >.e2e/stdout.out \
  2>.e2e/err 3<&- 7<&- 8<&- 9<&-) &
batch_pid=$!
track_pid "$batch_pid"
wait_for_pause
threads=$(ls "/proc/$batch_pid/task" | wc -l)
[ "$threads" -ge 2 ] || fail "-o - into a file: its blocks are not written by a thread of their own"
wait_until "the program to wait for the held write" main_thread_waits
kill -TERM "$batch_pid"
resume
wait_pid "$batch_pid"
expect_status 143 "$pid_status" "SIGTERM while -o - into a file waits for a block"
[ ! -s .e2e/err ] || fail "SIGTERM while -o - waits for a block: standard error: $(cat .e2e/err)"
size=$(stat -c %s .e2e/stdout.out)
[ "$size" -ge $((4 * 65536 + 1048576)) ] || fail "SIGTERM while -o - waits: the held blocks were lost"
[ "$(last_bytes 2 .e2e/stdout.out)" = 0d0a ] || fail "SIGTERM while -o - waits: the last line is cut"
cmp -s -n "$size" .e2e/stdout.out .e2e/full.body || fail "SIGTERM while -o - waits: the text differs"
[ "$size" -lt "$(($(stat -c %s .e2e/full.body) - 1))" ] || fail "SIGTERM while -o - waits: the job had ended"
pass "SIGTERM while -o - into a file waits for a block: status 143, $size bytes, the last line whole"

# A disk that fills up far into a long job: the failure of a block written behind is raised
# by a later write of the job.
if ! unshare -m --propagation private true 2>/dev/null; then
  echo "SKIP ($TEST_NAME): no private mount namespace here; the full disk was not tried"
  exit 0
fi
mkdir small
printf '%s\n' big A:OUT.TXT "${defaults[@]}" "" >.e2e/batch.in
status=0
unshare -m --propagation private bash -c "
  mount -t tmpfs -o size=1m tmpfs '$tmp/small' || exit 77
  status=0
  MORVEL_DRIVE_A='$tmp/small' timeout '$E2E_TIMEOUT' '$MORVEL' <.e2e/batch.in \
    >.e2e/batch.out 2>.e2e/batch.err || status=\$?
  cp -a '$tmp/small' .e2e/small
  exit \$status" || status=$?
if [ "$status" = 77 ]; then
  echo "SKIP ($TEST_NAME): cannot mount a tmpfs here; the full disk was not tried"
  exit 0
fi
expect_status 1 "$status" "a disk that fills up in a long job"
grep -Eq '^Disk full in PrintChannel\.writeText$' .e2e/batch.out ||
  fail "a disk that fills up in a long job: no report in: $(cat .e2e/batch.out)"
size=$(stat -c %s .e2e/small/OUT.TXT)
[ "$size" -gt $((4 * 65536)) ] && [ $((size % 128)) = 0 ] ||
  fail "the full disk's file has $size bytes"
cmp -s -n "$size" full.txt .e2e/small/OUT.TXT || fail "the full disk's file is not the job's start"
pass "a disk that fills up in a long job: reported, $size bytes of whole records kept"
