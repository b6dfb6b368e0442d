# A print target that fails with a recoverable condition after the dialog: beep, the start
# screen, and the next dialog offers the values typed in the pass before (a width of 256 or more
# shown as 0). A completed job then starts a fresh cycle with the defaults, and Ctrl-C at an
# answer ends the program with "*Break*" and status 0.
source "$(dirname "$0")/lib.sh" "$1"

file_question="  TLO File to Print <CR to end>"
cp "$FIXTURES/BUDGET.TLO" .
serial="COM1:$(printf 'x%.0s' $(seq 65))"

start_morvel
reply "$file_question" budget
dialog "$serial" 5 "" "" "" "" "" 300
wait_until "the beep" bell_rang
wait_until "the start screen again" at_prompt "$file_question"
pass "a serial target with a long name: beep and the start screen"

reply "$file_question" budget
wait_until "the print target question" at_prompt "$serial"
keys out.txt
press Enter
wait_until "the indent question" at_prompt "  Indent"
[ "$(row "$(cursor | cut -d' ' -f1)")" = "  Indent 5 spaces/level ?" ] \
  || fail "the indent question does not offer the typed 5"
keys 3
press Enter
reply "  Line Spacing of 1 " ""
reply "  Lowest level for separation is 1 " ""
reply "  Numbering (y)" ""
reply "  A)lpha, N)um or S)pec (A)" ""
reply "  Print Left Margin of 8 " ""
wait_until "the width question" at_prompt "  Line Width of"
[ "$(row "$(cursor | cut -d' ' -f1)")" = "  Line Width of 0 ?" ] \
  || fail "a width of 300 is not offered as 0 after the recovery"
keys 66
press Enter
wait_until "the next start screen" at_prompt "$file_question"
disk_file "$FIXTURES/BUDGET.expected" .e2e/expected
same_bytes .e2e/expected out.txt "the job after the recovery"
pass "the next dialog offers the typed values"

reply "$file_question" budget
wait_until "the default print target" at_prompt "  Print to LPT1:"
reply "  Print to LPT1:" ""
wait_until "the default indent" at_prompt "  Indent 3 spaces/level "
pass "a completed job starts the next cycle with the defaults"

wait_until "the program to wait for a key" waiting_for_key
press C-c
expect_status 0 "$(wait_exit)" "Ctrl-C at an answer"
grep -qx '\*Break\*' <<<"$(screen)" || fail "no '*Break*' row"
[ "$(screen | grep -n -x '\*Break\*' | cut -d: -f1)" -gt 11 ] \
  || fail "'*Break*' is not below the question"
pass "Ctrl-C at an answer: *Break* and status 0"
