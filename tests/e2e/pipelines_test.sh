# The command line in pipelines: "-" as OUTLINE is standard input, "-o -" writes to standard
# output what a disk file holds up to its end mark; standard output failing as the target (a
# full device: 61; a reader that has gone: 141, quietly); -h and -V; and standard error that
# never carries a control byte or invalid UTF-8, whatever the arguments hold.
e2e_dir=$(cd "$(dirname "$0")" && pwd)
source "$e2e_dir/lib.sh" "$1"
source "$e2e_dir/fault_lib.sh"

cp "$FIXTURES/BUDGET.TLO" .
# An outline of code page 437 letters, so that iconv has something to turn.
printf '.00001 1  Caf\202 na\213ve\r\n.00002 2  \204\224\201 \311\315\273\r\n' >GLYPHS.TLO

# What the disk file of a job holds before its end mark, as the reference of "-o -".
expect_status 0 "$(batch budget out.txt "" "" "" "" "" "" "")" "the disk job"
body_of out.txt .e2e/budget.body
expect_status 0 "$(batch glyphs glyphs.txt "" "" "" "" "" "" "")" "the disk job of glyphs"
body_of glyphs.txt .e2e/glyphs.body

# morvel -o - plan | iconv: the disk file's bytes, then UTF-8.
"$MORVEL" -o - glyphs 2>.e2e/err | iconv -f CP437 -t UTF-8 >.e2e/iconv.out
iconv -f CP437 -t UTF-8 <.e2e/glyphs.body >.e2e/iconv.expected
same_bytes .e2e/iconv.expected .e2e/iconv.out "morvel -o - glyphs | iconv"
grep -q 'Café naïve' .e2e/iconv.out || fail "no UTF-8 text after iconv: $(cat .e2e/iconv.out)"
[ ! -s .e2e/err ] || fail "standard error: $(cat .e2e/err)"
[ ! -e ./- ] || fail "a file named '-' was written"
pass "morvel -o - glyphs | iconv -f CP437 -t UTF-8"

# morvel -o - - < plan.TLO: standard input is the outline (a file named "-.TLO" is not), and the
# identity check has nothing to compare: the outline's own file may be the target.
printf '.00001 1  Not this one\r\n' >-.TLO
status=0
"$MORVEL" -o - - <BUDGET.TLO >.e2e/stdin.out 2>.e2e/err || status=$?
expect_status 0 "$status" "morvel -o - - < BUDGET.TLO"
same_bytes .e2e/budget.body .e2e/stdin.out "morvel -o - - < BUDGET.TLO"
cp BUDGET.TLO same.tlo
status=0
"$MORVEL" -o same.tlo - <same.tlo 2>.e2e/err || status=$?
expect_status 0 "$status" "the outline's own file as the target"
body_of same.tlo .e2e/same.body
same_bytes .e2e/budget.body .e2e/same.body "the outline's own file as the target"
cat BUDGET.TLO | "$MORVEL" -o SCRN: - >.e2e/piped.out 2>.e2e/err || fail "an outline from a pipe"
[ -s .e2e/piped.out ] && [ ! -s .e2e/err ] || fail "an outline from a pipe printed nothing"
pass "morvel -o - - < BUDGET.TLO: standard input is the outline"

# morvel -o SCRN: plan | less: to a pipe, standard output is what batch mode's screen shows.
expect_status 0 "$(batch budget SCRN: "" "" "" "" "" "" "")" "the batch SCRN: job"
perl -0777 -ne 'print $1 if /\nPrinting [^\n]* to SCRN:\n(.*)MORVEL v\. 1\.2 -- TELSO!/s' \
  .e2e/batch.out >.e2e/screen.expected
"$MORVEL" -o SCRN: budget 2>.e2e/err | cat >.e2e/screen.out
same_bytes .e2e/screen.expected .e2e/screen.out "morvel -o SCRN: budget | cat"
pass "morvel -o SCRN: budget to a pipe"

# A full device: the disk file's condition 61, reported, status 1.
status=0
"$MORVEL" -o - budget >/dev/full 2>.e2e/err || status=$?
expect_status 1 "$status" "-o - to /dev/full"
printf 'morvel: -: Disk full in PrintChannel.writeText\n' >.e2e/expected
same_bytes .e2e/expected .e2e/err "-o - to /dev/full: standard error"
write_long_outline BIG.TLO 20000
status=0
"$MORVEL" -o - big >/dev/full 2>.e2e/err || status=$?
expect_status 1 "$status" "-o - big to /dev/full"
printf 'morvel: -: Disk full in PrintChannel.writeText\n' >.e2e/expected
same_bytes .e2e/expected .e2e/err "-o - big to /dev/full: standard error"
pass "-o - to a full device: Disk full, status 1"

# A reader that has gone: quietly, 141, as the standard text tools end.
set +o pipefail
"$MORVEL" -o - big 2>.e2e/err | head -c 10 >.e2e/head.out
statuses=("${PIPESTATUS[@]}")
set -o pipefail
expect_status 141 "${statuses[0]}" "morvel -o - big | head -c 10"
[ ! -s .e2e/err ] || fail "| head -c 10: standard error: $(cat .e2e/err)"
"$MORVEL" -o - big 2>.e2e/err >.e2e/big.out || fail "morvel -o - big to a file"
head -c 10 .e2e/big.out >.e2e/head.expected
same_bytes .e2e/head.expected .e2e/head.out "morvel -o - big | head -c 10"
pass "morvel -o - big | head -c 10: status 141, nothing on standard error"

# A termination signal while the target is a pipe nobody reads: the job ends all the same, with
# 128 + 15 and nothing on standard error (the reader is not waited for); on one thread and in
# chunks, whose blocks go to the pipe as they stand.
mkfifo .e2e/unread
writing_to_full_pipe() { grep -q pipe_write "/proc/$pid/wchan" 2>/dev/null; }
for target in - SCRN:; do
  for workers in 0 2; do
    what="-o $target, MORVEL_WORKERS=$workers"
    exec 6<>.e2e/unread
    MORVEL_WORKERS=$workers "$MORVEL" -o "$target" big >.e2e/unread 2>.e2e/err 6>&- &
    pid=$!
    track_pid "$pid"
    wait_until "the program to wait on the full pipe ($what)" writing_to_full_pipe
    kill -TERM "$pid"
    wait_pid "$pid"
    exec 6>&-
    expect_status 143 "$pid_status" "SIGTERM while $what waits on a full pipe"
    [ ! -s .e2e/err ] || fail "SIGTERM on a full pipe ($what): standard error: $(cat .e2e/err)"
  done
done
pass "SIGTERM while -o - or SCRN: waits on a pipe nobody reads: status 143"

# -h is --help and -V is --version; the usage line names OUTLINE as required.
"$MORVEL" --help >.e2e/help.long
"$MORVEL" -h >.e2e/help.short
same_bytes .e2e/help.long .e2e/help.short "-h"
"$MORVEL" --version >.e2e/version.long
"$MORVEL" -V >.e2e/version.short
same_bytes .e2e/version.long .e2e/version.short "-V"
[ "$(head -n 1 .e2e/help.long)" = "Usage: morvel [OPTION]... OUTLINE..." ] \
  || fail "the usage line: $(head -n 1 .e2e/help.long)"
pass "-h, -V and the usage line"

# Standard error: C0 and C1 controls, DEL and invalid UTF-8 of an argument come out escaped.
no_raw_controls() {
  if LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f-\xff]' "$1"; then
    fail "$2: a raw control or non-ASCII byte on standard error: $(od -An -c "$1")"
  fi
}
status=0
"$MORVEL" --bogus=$'\x9b31m' 2>.e2e/err || status=$?
expect_status 2 "$status" "--bogus=\\x9b31m"
grep -qF "'--bogus=\\x9b31m'" .e2e/err || fail "--bogus: $(cat .e2e/err)"
no_raw_controls .e2e/err "--bogus=\\x9b31m"
status=0
"$MORVEL" -o $'a,\xc2\x9b2J' x 2>.e2e/err || status=$?
expect_status 2 "$status" "-o a,\\xc2\\x9b2J x"
grep -qF "'a,\\xc2\\x9b2J'" .e2e/err || fail "-o a,U+009B: $(cat .e2e/err)"
no_raw_controls .e2e/err "-o a,\\xc2\\x9b2J"
status=0
"$MORVEL" -o out.txt $'\x1b[2J\x7f\xff' 2>.e2e/err || status=$?
expect_status 1 "$status" "a missing outline with control bytes in its name"
no_raw_controls .e2e/err "a report"
[ "$(wc -l <.e2e/err)" = 1 ] || fail "the report is not one line: $(cat .e2e/err)"
pass "standard error escapes controls and invalid UTF-8"
