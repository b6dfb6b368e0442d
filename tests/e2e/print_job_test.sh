# A whole job in a real terminal: the start screen, the dialog with its defaults, the job screen,
# the outline printed to a disk file and to a printer capture file byte for byte, the empty answer
# ending the program with status 0 and its last screen left visible. Then the same two jobs in
# batch mode give the same bytes.
source "$(dirname "$0")/lib.sh" "$1"

cp "$FIXTURES/BUDGET.TLO" .
disk_file "$FIXTURES/BUDGET.expected" .e2e/expected-disk
capture="$tmp/.e2e/lpt1.capture"

# question ROW TEXT ANSWER: TEXT is asked on ROW with its prompt, the cursor right after it.
question() {
  wait_until "the question '$2'" at_prompt "$2"
  expect_row "$1" "$2?"
  [ "$(cursor)" = "$1 $((${#2} + 3))" ] || fail "cursor at $(cursor) after '$2? '"
  if [ -n "$3" ]; then keys "$3"; fi
  press Enter
}

start_morvel "MORVEL_LPT1=$capture"
wait_until "the file question" at_prompt "  TLO File to Print <CR to end>"
expect_row 1 ""
expect_row 3 ""
expect_row 4 "           MORVEL v. 1.2 -- TELSO! Formatting Outline Printer"
expect_row 5 ""
expect_row 6 "BUDGET  .TLO"
expect_row 7 ""
question 8 "  TLO File to Print <CR to end>" budget
expect_row 9 ""
question 10 "  Print to LPT1:" out.txt
question 11 "  Indent 3 spaces/level " ""
question 12 "  Line Spacing of 1 " ""
question 13 "  Lowest level for separation is 1 " ""
question 14 "  Numbering (y)" ""
question 15 "  A)lpha, N)um or S)pec (A)" ""
question 16 "  Print Left Margin of 8 " ""
question 17 "  Line Width of 66 " ""
# The job screen is cleared and the start screen follows as soon as the job is done, so only
# the next start screen is waited for.
wait_until "the next start screen" at_prompt "  TLO File to Print <CR to end>"
same_bytes .e2e/expected-disk out.txt "the disk print target"
pass "a job to a disk file"

reply "  TLO File to Print <CR to end>" budget
dialog "" "" "" "" "" "" "" ""
wait_until "the next start screen" at_prompt "  TLO File to Print <CR to end>"
# " y" turns numbering on, as the program splits the answer: the helper asks the style question
# too, since it learns the questions from the program.
reply "  TLO File to Print <CR to end>" budget
dialog spaced.txt "" "" "" " y" S "" ""
wait_until "the next start screen" at_prompt "  TLO File to Print <CR to end>"
reply "  TLO File to Print <CR to end>" ""
expect_status 0 "$(wait_exit)" "the empty answer"
same_bytes "$FIXTURES/BUDGET.expected" "$capture" "the printer capture"
pass "a job to LPT1: with line ends 13 10 and the form feed"
"$MORVEL" -o ref.txt --numbering=' y' --style=S budget </dev/null || fail "the command line"
same_bytes ref.txt spaced.txt "numbering ' y' with section labels"
! cmp -s .e2e/expected-disk spaced.txt || fail "section labels printed as the default labels"
pass "the dialog helper and the program agree that ' y' turns numbering on"

# The last screen stays in the terminal after the program has ended.
screen_has "MORVEL v. 1.2 -- TELSO! Formatting Outline Printer" || fail "the last screen is gone"
screen_has "  TLO File to Print <CR to end>?" || fail "the last question is gone"
pass "the final screen stays visible"

# Batch mode: the same two jobs, answers from standard input, end of input as the empty answer.
rm -f "$capture"
export MORVEL_LPT1="$capture"
status=$(batch budget batch.txt "" "" "" "" "" "" "" budget "" "" "" "" "" "" "" "")
expect_status 0 "$status" "batch mode"
same_bytes .e2e/expected-disk batch.txt "the batch disk print target"
same_bytes "$FIXTURES/BUDGET.expected" "$capture" "the batch printer capture"
grep -qF "Printing budget.TLO to batch.txt" .e2e/batch.out || fail "no job line in batch output"
grep -qF "Printing budget.TLO to LPT1:" .e2e/batch.out || fail "no printer job line in batch output"
[ ! -s .e2e/batch.err ] || fail "batch mode wrote to standard error: $(cat .e2e/batch.err)"
pass "batch mode gives the same bytes"

# SCRN: shows the outline on the screen, here as the plain text of batch mode: the layout's lines
# behind the job line, then the form feed clears the screen, which writes nothing.
status=$(batch budget SCRN: "" "" "" "" "" "" "")
expect_status 0 "$status" "batch mode, SCRN:"
sed -n '/^Printing budget.TLO to SCRN:$/,/^MORVEL v. 1.2/p' .e2e/batch.out | sed '1d;$d' >.e2e/shown
tr -d '\r\f' <"$FIXTURES/BUDGET.expected" >.e2e/expected-shown
same_bytes .e2e/expected-shown .e2e/shown "the outline shown on the screen"
pass "SCRN: shows the outline"
