# The command line as the text tools beside it are used: paths and real file names as OUTLINE
# and TARGET (a host target replaced as a disk file is, the outline never the target), several
# OUTLINEs to one target, reports that name the file, the screen in a pipeline, the warning for
# an outline of LF line ends, and batch mode's note when only standard output is redirected.
e2e_dir=$(cd "$(dirname "$0")" && pwd)
source "$e2e_dir/lib.sh" "$1"
source "$e2e_dir/fault_lib.sh"

cp "$FIXTURES/BUDGET.TLO" .
printf '.00001 1  Planning\r\n.00002 2  Milestones\r\n' >PROJECT.TLO
cp PROJECT.TLO ProjectPlanning.TLO
printf '.00001 1  Agenda\r\n.00002 2  Minutes of the last meeting\r\n' >agenda.TLO
mkdir -p notes out
cp PROJECT.TLO "notes/Project Plan.TLO"
cp PROJECT.TLO notes/lower.tlo

# run ARGUMENT...: morvel with the ARGUMENTs, standard output in .e2e/out, standard error in
# .e2e/err; the status in $status.
run() {
  status=0
  timeout "$E2E_TIMEOUT" "$MORVEL" "$@" </dev/null >.e2e/out 2>.e2e/err || status=$?
}

# What the disk job of PROJECT.TLO holds before its end mark, and of BUDGET.TLO.
run -o project.ref project
expect_status 0 "$status" "the reference job"
body_of project.ref .e2e/project.body
run -o budget.ref budget
body_of budget.ref .e2e/budget.body

# Paths and long names, as OUTLINE: each prints PROJECT's headings.
for outline in ./PROJECT.TLO "$tmp/PROJECT.TLO" "notes/Project Plan.TLO" ProjectPlanning.TLO \
  ProjectPlanning "notes/../PROJECT.TLO"; do
  run -o - "$outline"
  expect_status 0 "$status" "morvel -o - '$outline'"
  same_bytes .e2e/project.body .e2e/out "morvel -o - '$outline'"
  [ ! -s .e2e/err ] || fail "'$outline': standard error: $(cat .e2e/err)"
done
pass "paths and long names name their files as OUTLINE"

# A path is taken as it stands: no .TLO supplied, no case folded.
for outline in ./PROJECT notes/LOWER.TLO ./project.tlo; do
  run -o x.txt "$outline"
  expect_status 1 "$status" "morvel -o x.txt '$outline'"
  printf 'morvel: %s: File not found in OutlineReader.open\n' "$outline" >.e2e/expected
  same_bytes .e2e/expected .e2e/err "'$outline': standard error"
  [ ! -e x.txt ] || fail "'$outline': x.txt was written"
done
pass "a path is the file it names, nothing else"

# Paths and long names as TARGET: the disk file's bytes, with its end mark.
for target in "$tmp/out/abs.txt" out/sub.txt ./dot.txt agendaoff.txt ProjectPlanning.out; do
  run -o "$target" project
  expect_status 0 "$status" "morvel -o '$target' project"
  same_bytes project.ref "$target" "morvel -o '$target' project"
done
[ ! -e AGENDAOF.TXT ] && [ ! -e PROJECTP.LAN ] || fail "a long target name was cut to 8 + 3"
pass "paths and long names as TARGET hold the disk file's bytes"

# A host target is replaced as a disk file is: a new file renamed into place, never through a
# symbolic link; a FIFO or a directory stays and is refused; the outline is never the target.
printf 'keep me\n' >kept.txt
ln -s kept.txt out/link.txt
run -o out/link.txt project
expect_status 0 "$status" "a symbolic link as the target"
[ "$(cat kept.txt)" = "keep me" ] || fail "the target was written through its link"
[ ! -L out/link.txt ] && same_bytes project.ref out/link.txt "the link's replacement"
mkfifo out/fifo.txt
run -o out/fifo.txt project
expect_status 1 "$status" "a FIFO as the target"
grep -qx "morvel: out/fifo.txt: Too many files in PrintChannel.open" .e2e/err \
  || fail "a FIFO as the target: $(cat .e2e/err)"
[ -p out/fifo.txt ] || fail "the FIFO was replaced"
run -o out/ project
expect_status 1 "$status" "a directory as the target"
ln PROJECT.TLO out/hard.TLO
for target in ./PROJECT.TLO "$tmp/PROJECT.TLO" out/hard.TLO; do
  run -o "$target" project
  expect_status 1 "$status" "the outline as the target '$target'"
  printf 'morvel: %s: File already open in PrintChannel.open\n' "$target" >.e2e/expected
  same_bytes .e2e/expected .e2e/err "the outline as the target '$target'"
done
run -o notes/lower.tlo notes/lower.tlo
expect_status 1 "$status" "a path outline as its own target"
cmp -s PROJECT.TLO notes/lower.tlo || fail "the outline was replaced"
pass "a host target: replaced, never through a link; FIFOs and directories refused; never the outline"

# Several outlines: one target, the jobs in order, one end mark after the last.
run -o both.txt project budget
expect_status 0 "$status" "two outlines to one file"
body_of both.txt .e2e/both.body
cat .e2e/project.body .e2e/budget.body >.e2e/expected
same_bytes .e2e/expected .e2e/both.body "two outlines to one file"
[ "$(tr -cd '\032' <both.txt | wc -c)" = 1 ] || fail "two outlines: not one end mark"
run -o - project budget ./PROJECT.TLO
cat .e2e/project.body .e2e/budget.body .e2e/project.body >.e2e/expected
same_bytes .e2e/expected .e2e/out "three outlines to standard output"
run -o SCRN: project
cp .e2e/out .e2e/screen.one
run -o SCRN: project project
cat .e2e/screen.one .e2e/screen.one >.e2e/expected
same_bytes .e2e/expected .e2e/out "two outlines to SCRN:"
pass "several outlines go to one target in order"

# The first condition ends the run: the jobs before it complete, the target closed properly.
run -o part.txt project missing budget
expect_status 1 "$status" "a missing second outline"
printf 'morvel: missing.TLO: File not found in OutlineReader.open\n' >.e2e/expected
same_bytes .e2e/expected .e2e/err "a missing second outline: standard error"
body_of part.txt .e2e/part.body
same_bytes .e2e/project.body .e2e/part.body "the job before the missing outline"
# A later outline that is the target: refused before anything is replaced.
cp PROJECT.TLO later-outline.txt
cp PROJECT.TLO LATER.TLO
for names in "later-outline.txt later-outline.txt" "LATER.TLO later" "./LATER.TLO later"; do
  read -r target outline <<<"$names"
  run -o "$target" project "$outline"
  expect_status 1 "$status" "a later outline as the target $target"
  grep -qx "morvel: $target: File already open in PrintChannel.open" .e2e/err \
    || fail "a later outline as the target $target: $(cat .e2e/err)"
  cmp -s PROJECT.TLO "$target" || fail "the later outline $target was replaced"
done
pass "the first condition ends the run; no outline of the run is the target"

# Reports name the file the failing step worked on.
run -o out.txt PLAN
printf 'morvel: PLAN.TLO: File not found in OutlineReader.open\n' >.e2e/expected
same_bytes .e2e/expected .e2e/err "a missing outline"
run -o Z:out.txt project
printf 'morvel: Z:out.txt: Bad file number in PrintChannel.open\n' >.e2e/expected
same_bytes .e2e/expected .e2e/err "a target of drive Z:"
pass "reports say which file"

# The screen in a pipeline: a reader that has gone ends the run quietly with 141; a full
# device is reported, status 1. Batch mode keeps its rule: the screen gone is 129.
write_long_outline BIG.TLO 20000
set +o pipefail
"$MORVEL" -o SCRN: big 2>.e2e/err </dev/null | head -n 3 >/dev/null
statuses=("${PIPESTATUS[@]}")
set -o pipefail
expect_status 141 "${statuses[0]}" "morvel -o SCRN: big | head -n 3"
[ ! -s .e2e/err ] || fail "| head -n 3: standard error: $(cat .e2e/err)"
for outline in project big; do
  status=0
  "$MORVEL" -o SCRN: "$outline" </dev/null >/dev/full 2>.e2e/err || status=$?
  expect_status 1 "$status" "morvel -o SCRN: $outline > /dev/full"
  grep -Eqx "morvel: SCRN:: Disk full in PrintChannel\.(writeText|close)" .e2e/err \
    || fail "-o SCRN: $outline > /dev/full: $(cat .e2e/err)"
done
status=0
printf 'budget\nSCRN:\n\n\n\n\n\n\n\n\n' | "$MORVEL" >/dev/full 2>.e2e/err || status=$?
expect_status 129 "$status" "batch mode to /dev/full"
pass "SCRN: in a pipeline: 141 when the reader has gone, a full device reported"

# An outline saved with LF line ends: one warning line naming it and the way out, on the
# command line and in batch mode; it is still printed by the .TLO rules.
printf '.00001 1  One\n.00002 2  Two\n' >LF.TLO
run -o lf.txt lf
expect_status 0 "$status" "an outline of LF line ends"
[ "$(wc -l <.e2e/err)" = 1 ] && grep -q "^morvel: lf\.TLO: .*--from=text.*unix2dos" .e2e/err \
  || fail "the LF warning: $(cat .e2e/err)"
status=0
printf 'lf\nlf2.txt\n\n\n\n\n\n\n\n\n' | "$MORVEL" >.e2e/out 2>.e2e/err || status=$?
expect_status 0 "$status" "batch mode, an outline of LF line ends"
[ "$(wc -l <.e2e/err)" = 1 ] && grep -q "^morvel: lf\.TLO: .*unix2dos" .e2e/err \
  || fail "the LF warning in batch mode: $(cat .e2e/err)"
cmp -s lf.txt lf2.txt || fail "the LF outline printed differently in batch mode"
run -o crlf.txt project
[ ! -s .e2e/err ] || fail "a warning for a CR LF outline: $(cat .e2e/err)"
pass "an outline of LF line ends: one warning, printed all the same"

# Batch mode with standard input a terminal: one line on standard error before the first
# answer is read.
start_pane "cd '$tmp' && '$MORVEL' >'$tmp/.e2e/batch.out' 2>'$tmp/.e2e/note'; exit \$?"
note_written() { [ -s "$tmp/.e2e/note" ]; }
wait_until "the batch-mode note" note_written
[ "$(wc -l <.e2e/note)" = 1 ] && grep -q "^morvel: standard output is not a terminal" .e2e/note \
  || fail "the batch-mode note: $(cat .e2e/note)"
press Enter
expect_status 0 "$(wait_exit)" "batch mode at a terminal"
grep -q "TLO File to Print" .e2e/batch.out || fail "batch mode wrote no start screen"
status=0
printf '\n' | "$MORVEL" >/dev/null 2>.e2e/err || status=$?
[ ! -s .e2e/err ] || fail "a note with standard input not a terminal: $(cat .e2e/err)"
pass "batch mode at a terminal says so in one line"
