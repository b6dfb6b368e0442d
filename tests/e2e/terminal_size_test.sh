# The size and kind of terminal MORVEL starts in: 40 x 12 and up are accepted (row 25 of the
# screen is never written, so 24 rows show all of it, and 12 to 23 rows a view that follows the
# cursor), with 80 columns from 80 on and 40 below. The size is the kernel's: LINES and COLUMNS
# count only where it says 0 x 0;
# a smaller terminal, or one that cannot place the cursor (TERM=dumb, an unknown TERM), gets one
# line on standard error saying what is needed and status 2, and nothing is drawn.
source "$(dirname "$0")/lib.sh" "$1"

file_question="  TLO File to Print <CR to end>"
cp "$FIXTURES/BUDGET.TLO" .

# widest_row: the length of the longest row of the pane.
widest_row() { screen | awk '{ if (length($0) > n) n = length($0) } END { print n + 0 }'; }

# COLUMNS ROWS WIDTH: a terminal of that size shows the start screen W = WIDTH columns wide.
while read -r columns rows width; do
  PANE_COLUMNS=$columns PANE_ROWS=$rows start_morvel
  wait_until "the file question at $columns x $rows" at_prompt "$file_question"
  if [ "$width" = 80 ]; then
    expect_row 4 "           MORVEL v. 1.2 -- TELSO! Formatting Outline Printer"
    expect_row 8 "$file_question?"
  else
    # The title does not fit after column 11: it starts on the next row and wraps at 40.
    expect_row 5 "MORVEL v. 1.2 -- TELSO! Formatting Outli"
    expect_row 6 "ne Printer"
  fi
  [ "$(widest_row)" -le "$width" ] || fail "$columns x $rows: a row is wider than $width"
  press Enter
  expect_status 0 "$(wait_exit)" "the empty answer at $columns x $rows"
  pass "$columns x $rows: a screen $width columns wide"
done <<'EOF'
80 24 80
120 24 80
79 24 40
40 24 40
40 50 40
80 23 80
80 12 80
40 12 40
EOF

# The environment's size neither passes the start check nor shapes the drawing.
start_morvel LINES=24 COLUMNS=40
wait_until "the file question with LINES=24 COLUMNS=40" at_prompt "$file_question"
expect_row 4 "           MORVEL v. 1.2 -- TELSO! Formatting Outline Printer"
press Enter
expect_status 0 "$(wait_exit)" "the empty answer with LINES=24 COLUMNS=40"
pass "LINES=24 COLUMNS=40 in an 80 x 25 terminal: the kernel's size, 80 columns"
start_pane "cd '$PWD' && stty rows 0 cols 0 && LINES=25 COLUMNS=80 '$MORVEL'"
wait_until "the file question at 0 x 0" at_prompt "$file_question"
expect_row 4 "           MORVEL v. 1.2 -- TELSO! Formatting Outline Printer"
press Enter
expect_status 0 "$(wait_exit)" "the empty answer at 0 x 0"
pass "a terminal of 0 x 0 cells: LINES and COLUMNS give the size"

# refused COMMAND WHAT: COMMAND run in the pane (standard error into .e2e/err) ends with status
# 2 and one line on standard error that holds WHAT, and draws nothing.
refused() {
  start_pane "cd '$PWD' && $1 2>.e2e/err"
  expect_status 2 "$(wait_exit)" "$1"
  [ "$(wc -l <.e2e/err)" = 1 ] || fail "$1: standard error holds: $(cat .e2e/err)"
  grep -q -- "$2" .e2e/err || fail "$1: the message '$(cat .e2e/err)' does not say '$2'"
  [ -z "$(screen | tr -d ' \n')" ] || fail "$1: something was drawn"
  pass "$1: status 2, '$(cat .e2e/err)'"
}

for size in "39 24" "80 11" "39 50" "200 10"; do
  read -r columns rows <<<"$size"
  PANE_COLUMNS=$columns PANE_ROWS=$rows refused "'$MORVEL'" "at least 40 x 12"
done
refused "stty rows 0 cols 0 && LINES=11 COLUMNS=80 '$MORVEL'" "80 x 11 cells; at least 40 x 12"
refused "TERM=dumb '$MORVEL'" "cannot place the cursor"
refused "TERM=no-such-terminal '$MORVEL'" "no-such-terminal"
