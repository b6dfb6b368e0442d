# A termination signal ends the program wherever it is (batch mode), and once it has arrived
# nothing more is opened, truncated or replaced:
# - while the reader skips the zero bytes of a sparse 8 GB outline: status 143, the target closed
#   with the heading printed before;
# - while the start screen shows the listing of a directory larger than a pipe holds, with a job's
#   answers waiting (the job never starts: its existing target stays as it was) or with the
#   empty answer waiting (the status is still 128 + the signal, not 0); and with standard output
#   a pipe that nobody ever reads: the program ends at once all the same (within 1 s, a bound
#   only against hangs);
# - while a job waits for a printer port that takes no more bytes.
# Each signal is sent once the program is, by construction, in the middle of that step: the
# reader's file offset is inside the zeros, the listing is held up by a full pipe, the port is a
# full pipe. The time from the signal to the exit is printed, not judged.
e2e_dir=$(cd "$(dirname "$0")" && pwd)
source "$e2e_dir/lib.sh" "$1"
source "$e2e_dir/fault_lib.sh"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# wait_gone PID: waits (bounded) for the background child PID to end, looking every 10 ms, and
# sets pid_status and elapsed (milliseconds since $signalled).
wait_gone() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  while kill -0 "$1" 2>/dev/null && [ "$(ps -o stat= -p "$1" 2>/dev/null | cut -c1)" != Z ]; do
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for process $1 to end"
    sleep 0.01
  done
  elapsed=$(($(now_ms) - signalled))
  pid_status=0
  wait "$1" || pid_status=$?
}

# offset_of PID PATH: the file offset of PID's descriptor open on PATH (empty when none).
offset_of() {
  local fd
  for fd in /proc/"$1"/fd/*; do
    if [ "$(readlink "$fd" 2>/dev/null)" = "$2" ]; then
      sed -n 's/^pos:[[:space:]]*//p' "/proc/$1/fdinfo/${fd##*/}"
      return
    fi
  done
}
offset_past() { local at; at=$(offset_of "$1" "$2"); [ -n "$at" ] && [ "$at" -gt "$3" ]; }

# blocked_in PID WHAT: PID sleeps in the kernel function matching *WHAT* (a pipe write, a poll).
blocked_in() { [[ $(cat "/proc/$1/wchan" 2>/dev/null) == *"$2"* ]]; }

defaults=("" "" "" "" "" "" "")  # indent to width

# --- The zero bytes of a sparse outline ---
printf '.00001 1  first\r\n' >SPARSE.TLO
cp SPARSE.TLO ONE.TLO
truncate -s 8G SPARSE.TLO
expect_status 0 "$(batch one one.txt "${defaults[@]}")" "the one-heading job"
body_of one.txt .e2e/one.body
head -c -1 .e2e/one.body >.e2e/first.body  # the heading without the job's closing form feed

printf '%s\n' sparse sparse.txt "${defaults[@]}" "" >.e2e/answers
"$MORVEL" <.e2e/answers >.e2e/batch.out 2>.e2e/batch.err &
pid=$!
track_pid "$pid"
wait_until "the reader to go past the first block" offset_past "$pid" "$PWD/SPARSE.TLO" 65536
kill -STOP "$pid"
at=$(offset_of "$pid" "$PWD/SPARSE.TLO")
[ -n "$at" ] && [ "$at" -lt $((8 << 30)) ] || fail "the outline was read to its end first ($at)"
signalled=$(now_ms)
kill -TERM "$pid"
kill -CONT "$pid"
wait_gone "$pid"
expect_status 143 "$pid_status" "SIGTERM in the zeros of a sparse outline"
body_of sparse.txt .e2e/sparse.body
same_bytes .e2e/first.body .e2e/sparse.body "the target of the interrupted job"
[ $(($(stat -c %s sparse.txt) % 128)) = 0 ] || fail "the target is not whole records"
pass "SIGTERM at byte $at of 8 GB of zeros: status 143 after ${elapsed} ms, the target closed"

# --- The listing of a directory too large for the pipe ---
# pipe_bytes FIFO: how many bytes the pipe of FIFO holds, written without blocking until full.
pipe_bytes() {
  local copied
  exec 8<>"$1"
  copied=$(dd if=/dev/zero of="$1" bs=4096 count=$((1 << 18)) oflag=nonblock 2>&1 |
             sed -n 's/^\([0-9]*\) bytes.*copied.*/\1/p') || true
  exec 8<&-
  [ -n "$copied" ] && [ "$copied" -gt 0 ] || fail "could not measure a pipe's size"
  echo "$copied"
}
mkfifo .e2e/probe
capacity=$(pipe_bytes .e2e/probe)
# The bytes the listing takes per file, from a listing of 100 files and one of 200.
mkdir many
listing_bytes() { (cd many && printf '\n' | "$MORVEL" 2>/dev/null | wc -c); }
(cd many && seq -f 'F%06g.TXT' 0 99 | xargs touch)
bytes_100=$(listing_bytes)
(cd many && seq -f 'F%06g.TXT' 100 199 | xargs touch)
per_file=$(( ($(listing_bytes) - bytes_100 + 99) / 100 ))
[ "$per_file" -gt 0 ] || fail "the listing does not grow with the directory"
# Twice what the pipe holds, so the listing is held up by it however it is cut into writes.
files=$(( 2 * capacity / per_file + 1 ))
(cd many && seq -f 'F%06g.TXT' 200 $((files - 1)) | xargs touch)
cp ONE.TLO many/ONE.TLO
printf 'kept as it was\r\n' >many/out.txt
cp many/out.txt .e2e/out.before
mkfifo .e2e/screen

# listing_interrupted SIGNAL ANSWER...: runs the program in many/ with the answers, its screen
# going into a pipe that nobody reads, sends SIGNAL once the listing is held up by the full pipe,
# then reads the rest. Sets pid_status and elapsed.
listing_interrupted() {
  local signal=$1
  shift
  printf '%s\n' "$@" >.e2e/answers
  exec 9<>.e2e/screen  # a reader that takes nothing, so the listing fills the pipe and waits
  (cd many && exec "$MORVEL" <../.e2e/answers >../.e2e/screen 2>../.e2e/batch.err) &
  pid=$!
  track_pid "$pid"
  wait_until "the listing to fill the pipe" blocked_in "$pid" pipe_write
  # The reader's end is opened before the signal: once the program has ended, an open of the
  # FIFO would wait for a writer that never comes.
  exec 6<.e2e/screen
  signalled=$(now_ms)
  kill "-$signal" "$pid"
  cat <&6 >.e2e/listing.out 9<&- &
  local reader=$!
  exec 6<&- 9<&-
  wait_gone "$pid"
  wait "$reader" || true
}

for signal in TERM HUP QUIT; do
  want=$((128 + $(kill -l "$signal")))
  listing_interrupted "$signal" one out.txt "${defaults[@]}" ""
  expect_status "$want" "$pid_status" "SIG$signal during the listing, a job's answers waiting"
  same_bytes .e2e/out.before many/out.txt "the existing target"
  [ "$(ls many | wc -l)" = $((files + 2)) ] ||
    fail "SIG$signal during the listing: a file was created"
  pass "SIG$signal during the listing of $files files: status $want after ${elapsed} ms," \
    "out.txt untouched"
done

listing_interrupted TERM ""
expect_status 143 "$pid_status" "SIGTERM during the listing, the empty answer waiting"
pass "SIGTERM during the listing before the empty answer: status 143 after ${elapsed} ms"

# Nobody ever reads the listing: what the pipe does not take within the ending's short wait is
# dropped, not waited for block by block. The listing is made twenty blocks of 64 KiB long, so a
# wait of a tenth of a second per block would be twice the bound; the bound is only against that.
bound_ms=1000
more=$(( 20 * 65536 / per_file + 1 ))
(cd many && seq -f 'G%06g.TXT' 0 $((more - 1)) | xargs touch)
printf '%s\n' "" >.e2e/answers
exec 9<>.e2e/screen
(cd many && exec "$MORVEL" <../.e2e/answers >../.e2e/screen 2>../.e2e/batch.err) &
pid=$!
track_pid "$pid"
wait_until "the listing to fill the pipe" blocked_in "$pid" pipe_write
signalled=$(now_ms)
kill -TERM "$pid"
wait_gone "$pid"
exec 9<&-
expect_status 143 "$pid_status" "SIGTERM during the listing, nobody reading"
[ "$elapsed" -lt "$bound_ms" ] ||
  fail "SIGTERM during the listing of $((files + more)) files, nobody reading: ${elapsed} ms to end"
pass "SIGTERM during the listing of $((files + more)) files, nobody reading: status 143 after" \
  "${elapsed} ms"
rm -rf many

# --- A printer port that takes no more bytes ---
write_long_outline BIG.TLO
mkfifo .e2e/port
exec 9<>.e2e/port  # held open and never read: the port fills and the job waits on it
printf '%s\n' big LPT1: "${defaults[@]}" "" >.e2e/answers
MORVEL_LPT1=$PWD/.e2e/port "$MORVEL" <.e2e/answers >.e2e/batch.out 2>.e2e/batch.err &
pid=$!
track_pid "$pid"
wait_until "the job to wait on the printer" blocked_in "$pid" poll
signalled=$(now_ms)
kill -TERM "$pid"
wait_gone "$pid"
exec 9<&-
expect_status 143 "$pid_status" "SIGTERM while waiting on a printer"
pass "SIGTERM while waiting on a printer: status 143 after ${elapsed} ms"
