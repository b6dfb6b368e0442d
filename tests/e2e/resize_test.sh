# Resizes, Ctrl-Z and fg never lose the screen: whatever sizes come in between, once the terminal
# is large enough again it shows exactly the screen model, compared row by row and with the
# cursor against the screen the same keys give without any resize. While the terminal is too
# small a one-line notice stands. W stays what it was at start.
# - at a question, with "abc" typed: to 80 x 4 and back, through several sizes, to 100 x 30;
# - while an answer is typed between resizes;
# - while a job prints to SCRN: (the screen must hold 24 rows of the job's output in order, as
#   batch mode prints it), then the next start screen;
# - Ctrl-Z at a question under a shell, a resize while stopped, fg;
# - started 50 columns wide (W = 40), widened: answers still wrap at column 40.
source "$(dirname "$0")/lib.sh" "$1"

file_question="  TLO File to Print <CR to end>"
cp "$FIXTURES/BUDGET.TLO" .

# pane_shows NAME: the pane shows the saved screen in its top rows, nothing below or to the
# right of it, and the cursor where it was.
pane_shows() {
  screen >.e2e/now.rows
  [ -z "$(sed -n '26,$p' .e2e/now.rows | tr -d ' \n')" ] || return 1
  cmp -s <(head -n 25 .e2e/now.rows) <(head -n 25 ".e2e/$1.rows") || return 1
  [ "$(cursor)" = "$(cat ".e2e/$1.cursor")" ]
}

# notice_stands: the pane shows one line of notice and nothing else.
notice_stands() {
  screen >.e2e/now.rows
  grep -q "at least 80 x 12" .e2e/now.rows || return 1
  [ -z "$(sed -n '2,$p' .e2e/now.rows | tr -d ' \n')" ]
}

# rest_of_dialog: the empty answer to each question after the target.
rest_of_dialog() {
  local question
  for question in "${DIALOG_QUESTIONS[@]:1}"; do reply "$question" ""; done
}

# The screens without any resize: the model at each step. The job prints to the file abc, which
# the next start screen lists.
start_morvel
reply "$file_question" budget
wait_until "the target question" at_prompt "  Print to "
keys abc
wait_until "abc typed" screen_has "? abc"
keep typed
press Enter
wait_until "the indent question" at_prompt "  Indent"
keep next
rest_of_dialog
wait_until "the next start screen" at_prompt "$file_question"
keep again
reply "$file_question" budget
wait_until "the target question" at_prompt "  Print to "
keys abc
wait_until "abc typed" screen_has "? abc"
keep typed_again
press C-c
expect_status 0 "$(wait_exit)" "the run without resizes"

# The same keys with resizes in between.
rm abc
start_morvel
reply "$file_question" budget
wait_until "the target question" at_prompt "  Print to "
keys abc
wait_until "abc typed" screen_has "? abc"
resize_pane 80 4
wait_until "the notice at 80 x 4" notice_stands
resize_pane 80 25
expect_shows typed "back to 80 x 25"
pass "at a question: 80 x 4 and back shows the model"
for size in "80 10" "30 50" "120 40" "79 25" "80 24"; do
  resize_pane ${size% *} ${size#* }
done
resize_pane 80 25
expect_shows typed "after five sizes in a row"
resize_pane 100 30
expect_shows typed "at 100 x 30"
resize_pane 80 25
pass "at a question: any sizes in between, and a larger terminal, show the model"
press Enter
wait_until "the indent question" at_prompt "  Indent"
expect_shows next "the next question after the resizes"
rest_of_dialog
wait_until "the next start screen" at_prompt "$file_question"
expect_shows again "the next start screen after the resizes"
pass "the next question and the next start screen stand where they belong"

# Typing between resizes gives the entry typed without them.
reply "$file_question" budget
wait_until "the target question" at_prompt "  Print to "
keys a
resize_pane 80 4
keys b
resize_pane 120 40
keys c
resize_pane 80 25
expect_shows typed_again "abc typed between resizes"
press C-c
expect_status 0 "$(wait_exit)" "Ctrl-C after the resizes"
pass "an answer typed between resizes is the same answer"

# A job printing to the screen, resized again and again. After its first 100 headings each one
# ends in a beep (byte 7, which draws nothing), and a beep waits for the one before: the job
# goes on for minutes, and most of the time the screen stands still, with the heading before
# the beep on row 24. Batch mode prints the same outline without the beeps as the screen shows
# it.
belled_job

# job_rows_in_order: the pane's rows 1 to 23 are consecutive lines of the job's output and row 24
# the start of the next; nothing right of column 80 or below row 24.
job_rows_in_order() {
  screen | sed 's/ *$//' >.e2e/now.rows
  [ -z "$(sed -n '25,$p' .e2e/now.rows | tr -d ' \n')" ] || return 1
  local first at
  first=$(head -n 1 .e2e/now.rows)
  [[ $first == *Heading* ]] || return 1
  at=$(grep -n -x -F -- "$first" .e2e/transcript | head -n 1 | cut -d: -f1)
  [ -n "$at" ] || return 1
  cmp -s <(head -n 23 .e2e/now.rows) <(sed -n "$at,$((at + 22))p" .e2e/transcript) || return 1
  local last next
  last=$(sed -n 24p .e2e/now.rows)
  next=$(sed -n "$((at + 23))p" .e2e/transcript)
  [ "${next:0:${#last}}" = "$last" ]
}

# shows_job_rows WHAT: waits until the pane holds the job's rows in order (a look may fall in
# the middle of one screen update).
shows_job_rows() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until job_rows_in_order; do
    if [ $SECONDS -ge $deadline ]; then
      echo "--- got:" >&2
      cat .e2e/now.rows >&2
      fail "$1: the screen is not the job's output in order"
    fi
    sleep 0.05
  done
}

start_morvel
reply "$file_question" big
dialog SCRN: "" "" "" "" "" "" ""
wait_for_text "Heading 100 "
shows_job_rows "the job before any resize"
for size in "80 10" "80 4" "120 40" "60 25" "80 25" "100 30" "80 25" "80 12"; do
  resize_pane ${size% *} ${size#* }
  sleep 0.1
done
resize_pane 80 25
shows_job_rows "after eight resizes during the job"
resize_pane 100 30
shows_job_rows "at 100 x 30 during the job"
resize_pane 80 4
wait_until "the notice at 80 x 4 during the job" notice_stands
resize_pane 80 25
shows_job_rows "back from 80 x 4 during the job"
pass "resized during a job: the screen holds the job's output in order"
press Escape
wait_until "the start screen after Esc" at_prompt "$file_question"
# The start screen after the job: title, listing and question, and nothing of the job's output.
expect_row 4 "           MORVEL v. 1.2 -- TELSO! Formatting Outline Printer"
for entry in "BIG     .TLO" "BUDGET  .TLO" "abc"; do
  row 6 | grep -qF "$entry" || fail "the listing '$(row 6)' lacks $entry"
done
expect_row 8 "$file_question?"
[ -z "$( (screen | sed -n '1,3p;5p;7p;9,$p') | tr -d ' \n')" ] \
  || fail "the start screen after the job is not clean"
press Enter
expect_status 0 "$(wait_exit)" "the end after the job"
pass "the next start screen after a resized job is clean"

# Ctrl-Z at a question, a resize while stopped, fg.
start_pane "cd '$PWD' && PS1='shell\$ ' exec bash --norc --noprofile -i"
wait_until "the shell" screen_has 'shell$'
keys "'$MORVEL'"
press Enter
reply "$file_question" budget
wait_until "the target question" at_prompt "  Print to "
keys abc
wait_until "abc typed" screen_has "? abc"
keep stopped
press C-z
wait_until "the shell after Ctrl-Z" screen_has "Stopped"
[ "$(tm display -p -t e2e '#{alternate_on}')" = 0 ] || fail "Ctrl-Z: still in full-screen mode"
resize_pane 90 30
resize_pane 80 25
keys fg
press Enter
expect_shows stopped "after Ctrl-Z, a resize and fg"
keys d
wait_until "the key typed after fg" screen_has "? abcd"
pass "Ctrl-Z and fg show the whole model again, and typing goes on"
press C-c
wait_until "the shell after the end" screen_has "*Break*"
keys exit
press Enter
wait_exit >/dev/null

# W stays what it was at start: 40 columns in a terminal that was 50 wide.
long="0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz"
PANE_COLUMNS=50 start_morvel
wait_until "the file question" at_prompt "$file_question"
keys "$long"
wait_until "the long entry" screen_has "wxyz"
keep narrow
press C-c
wait_exit >/dev/null
PANE_COLUMNS=50 start_morvel
wait_until "the file question" at_prompt "$file_question"
resize_pane 120 40
keys "$long"
expect_shows narrow "a terminal widened after the start"
press C-c
wait_exit >/dev/null
pass "widened after the start: the screen stays 40 columns wide"
