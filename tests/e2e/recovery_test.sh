# The error policy in a real terminal: a missing outline beeps and shows the start screen again
# before any question; a second one in the same cycle ends the program with the report and
# status 1. A directory without files does the same from the listing.
source "$(dirname "$0")/lib.sh" "$1"

file_question="  TLO File to Print <CR to end>"

cp "$FIXTURES/BUDGET.TLO" .
start_morvel
reply "$file_question" missing
wait_until "the beep" bell_rang
wait_until "the start screen again" at_prompt "$file_question"
expect_row 4 "           MORVEL v. 1.2 -- TELSO! Formatting Outline Printer"
expect_row 6 "BUDGET  .TLO"
expect_row 9 ""
pass "a missing outline: beep and the start screen"

reply "$file_question" nothere
expect_status 1 "$(wait_exit)" "a second missing outline"
expect_row 8 "$file_question? nothere"
expect_row 9 ""
case "$(row 10)" in
  "File not found in "?*) ;;
  *) fail "row 10 is '$(row 10)', expected the report 'File not found in ...'" ;;
esac
pass "a second missing outline: the report and status 1"

# An empty directory: the listing itself raises the condition.
mkdir empty
cd empty
start_morvel
expect_status 1 "$(wait_exit)" "a directory without files"
# The bell reaches the test through a hook of tmux, which may come after the program's end.
wait_until "the beep" bell_rang
grep -q "^File not found in ." <<<"$(screen)" || fail "no report 'File not found in ...' on the screen"
[ "$(screen | grep -c 'MORVEL v. 1.2')" = 1 ] || fail "the title is not shown exactly once"
pass "a directory without files: beep, then the report"
