# The start screen of a directory with seven files: the title at row 4, column 12, six listing
# entries on the first row and the seventh on the next, the file question below an empty row.
source "$(dirname "$0")/lib.sh" "$1"

for letter in A B C D E F G; do printf '.00001 1  %s\r\n' "$letter" >"$letter.TLO"; done
mkdir SUBDIR
touch .hidden

start_morvel
wait_until "the file question" at_prompt "  TLO File to Print <CR to end>"
expect_row 4 "           MORVEL v. 1.2 -- TELSO! Formatting Outline Printer"
expect_row 5 ""
entry='[A-G]       \.TLO'
grep -Eqx "($entry ){5}$entry" <<<"$(row 6)" || fail "row 6 is '$(row 6)', expected six entries"
grep -Eqx "$entry" <<<"$(row 7)" || fail "row 7 is '$(row 7)', expected the seventh entry"
listed=$( (row 6; row 7) | grep -o '[A-G] ' | tr -d ' ' | sort | tr -d '\n')
[ "$listed" = ABCDEFG ] || fail "the listing shows '$listed', expected each of A to G once"
expect_row 8 ""
expect_row 9 "  TLO File to Print <CR to end>?"
[ "$(cursor)" = "9 34" ] || fail "cursor at $(cursor), expected 9 34"
pass "title, listing rows and the file question"

reply "  TLO File to Print <CR to end>" ""
expect_status 0 "$(wait_exit)" "the empty answer"
