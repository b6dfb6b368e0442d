# Esc while a long job prints abandons it: the headings printed so far are in the disk target,
# whole, with the end mark but no form feed, and the next cycle offers the defaults again.
source "$(dirname "$0")/lib.sh" "$1"

file_question="  TLO File to Print <CR to end>"
headings=200000
awk -v n=$headings 'BEGIN {
  for (i = 1; i <= n; i++) printf ".%05d 1  Heading number %d of a long outline\r\n", i % 100000, i
}' >BIG.TLO
cp "$FIXTURES/BUDGET.TLO" .

start_morvel
reply "$file_question" big
# Numbering off: no label style counts 200000 headings of one level.
dialog big.txt "" "" "" n ""
# Esc typed right behind the last answer waits in the keyboard for the first key poll: both keys
# reach the terminal while the program is stopped (the tmux command after them returns only
# once tmux has passed them on), so the job cannot get ahead of the Esc.
wait_until "the width question" at_prompt "  Line Width of 66 "
type_ahead Enter Escape
wait_until "the start screen after Esc" at_prompt "$file_question"

[ -s big.txt ] || fail "the abandoned job left no file"
size=$(stat -c %s big.txt)
[ $((size % 128)) = 0 ] || fail "the file is $size bytes, not whole records"
# The outline text holds neither 0 nor 26: what is left without the zero filler is the body and
# its end mark.
tr -d '\000' <big.txt >.e2e/marked
[ "$(last_bytes 1 .e2e/marked)" = 1a ] || fail "no end mark 26 after the text"
head -c -1 .e2e/marked >.e2e/body
body=$(stat -c %s .e2e/body)
[ $((size - body - 1)) -lt 128 ] || fail "more than one record of filler"
[ "$(tr -cd '\032\014' <.e2e/body | wc -c)" = 0 ] || fail "a form feed or a second end mark"
printed=$(grep -c 'Heading number' .e2e/body || true)
if [ "$printed" -lt 1 ] || [ "$printed" -ge $headings ]; then
  fail "$printed of $headings headings printed"
fi
[ "$(last_bytes 2 .e2e/body)" = 0d0a ] || fail "the last heading is not whole"
printf '\r\n        Heading number 1 of a long outline\r\n' >.e2e/first
cmp -s -n "$(stat -c %s .e2e/first)" .e2e/first .e2e/body \
  || fail "the file does not begin with heading 1"
pass "Esc abandons the job after $printed of $headings headings, without a form feed"

# Esc pressed while the job screen shows, on a printer: the job stops between two headings. The
# printer is a FIFO that the test reads (printer_fifo): the job cannot get past what the pipe
# holds until the test reads on, so it is still printing when the Esc comes, and it takes the
# key at its next poll once the test lets it go on.
many=600000
awk -v n=$many 'BEGIN {
  for (i = 1; i <= n; i++) printf ".%05d 0  Heading number %d of a long outline\r\n", i % 100000, i
}' >BIG.TLO
printer_fifo "$tmp/.e2e/lpt1"
rm -f .e2e/printed
start_morvel "MORVEL_LPT1=$tmp/.e2e/lpt1"
reply "$file_question" big
dialog "" "" "" "" "" "" "" ""
printer_take 4096 .e2e/printed
wait_for_text "Printing big.TLO to LPT1:"
press Escape
# The printer goes on taking what the job sends, a little at a time, until the job has ended.
esc_taken() {
  printer_take_ready .e2e/printed
  at_prompt "$file_question"
}
wait_until "the start screen after Esc" esc_taken
# The job is over: the rest of its bytes are already in the pipe.
for ((size = -1; size != $(stat -c %s .e2e/printed); )); do
  size=$(stat -c %s .e2e/printed)
  printer_take_ready .e2e/printed
done
printed=$(grep -c 'Heading number' .e2e/printed || true)
if [ "$printed" -lt 1 ] || [ "$printed" -ge $many ]; then
  fail "$printed of $many headings printed"
fi
[ "$(last_bytes 2 .e2e/printed)" = 0d0a ] || fail "the last heading is not whole"
[ "$(tr -cd '\014' <.e2e/printed | wc -c)" = 0 ] || fail "a form feed in an abandoned job"
rm BIG.TLO .e2e/printed
pass "Esc during a printer job stops it after $printed of $many headings"

reply "$file_question" budget
wait_until "the default print target" at_prompt "  Print to LPT1:"
dialog out.txt
for q in "  Indent 3 spaces/level " "  Line Spacing of 1 " "  Lowest level for separation is 1 " \
  "  Numbering (y)" "  A)lpha, N)um or S)pec (A)" "  Print Left Margin of 8 " \
  "  Line Width of 66 "; do
  reply "$q" ""
done
wait_until "the next start screen" at_prompt "$file_question"
reply "$file_question" ""
expect_status 0 "$(wait_exit)" "the empty answer"
disk_file "$FIXTURES/BUDGET.expected" .e2e/expected
same_bytes .e2e/expected out.txt "the job after Esc"
pass "the cycle after Esc starts with the defaults"
