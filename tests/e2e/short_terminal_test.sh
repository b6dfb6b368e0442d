# A terminal of 12 to 23 rows shows rows T to T + R - 1 of the screen model, T = max(1, C - R + 1)
# for the model's cursor row C: tmux with its status line on (an 80 x 23 pane) runs a whole job to
# the screen and back to the start screen, and resizes 24 -> 23 -> 13 -> 24 at an answer and
# during a job printing to SCRN: keep every capture equal to those rows of the model, taken from
# the same keys in an 80 x 25 pane.
source "$(dirname "$0")/lib.sh" "$1"

file_question="  TLO File to Print <CR to end>"
cp "$FIXTURES/BUDGET.TLO" .

# view_of NAME R: the rows of the model NAME that a terminal of R rows shows, and its cursor
# there, into .e2e/view.rows and .e2e/view.cursor.
view_of() {
  local row column top
  read -r row column <".e2e/$1.cursor"
  top=$((row - $2 + 1))
  [ $top -ge 1 ] || top=1
  [ "$2" -ge 24 ] && top=1
  sed -n "${top},$((top + $2 - 1))p" ".e2e/$1.rows" >.e2e/view.rows
  echo "$((row - top + 1)) $column" >.e2e/view.cursor
}

# pane_shows_view NAME R: the pane (R rows) shows the view of NAME, cursor included.
pane_shows_view() {
  view_of "$1" "$2"
  screen >.e2e/now.rows
  [ "$(wc -l <.e2e/now.rows)" = "$2" ] || return 1
  cmp -s .e2e/now.rows .e2e/view.rows && [ "$(cursor)" = "$(cat .e2e/view.cursor)" ]
}
expect_view() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until pane_shows_view "$1" "$2"; do
    if [ $SECONDS -ge $deadline ]; then
      echo "--- expected (cursor $(cat .e2e/view.cursor)):" >&2
      cat .e2e/view.rows >&2
      echo "--- got (cursor $(cursor)):" >&2
      fail "$3: the pane is not rows T..T+R-1 of the model"
    fi
    sleep 0.05
  done
}

rest_of_dialog() {
  local question
  for question in "${DIALOG_QUESTIONS[@]:1}"; do reply "$question" ""; done
}

# The model at each step, at 80 x 25.
start_morvel
wait_until "the file question" at_prompt "$file_question"
keep start
reply "$file_question" budget
wait_until "the target question" at_prompt "  Print to "
keys SCRN:
wait_until "SCRN: typed" screen_has "? SCRN:"
keep typed
press Enter
i=1
for question in "${DIALOG_QUESTIONS[@]:1}"; do
  wait_until "the question '$question'" at_prompt "$question"
  keep "question$i"
  press Enter
  i=$((i + 1))
done
wait_until "the start screen after the job" at_prompt "$file_question"
keep again
press Enter
expect_status 0 "$(wait_exit)" "the run at 80 x 25"

# tmux with its status line on: a client in an 80 x 24 terminal (a pane of a second tmux
# server) is attached, and the window follows it, so the pane is 80 x 23 from the start.
PANE_ROWS=24 start_pane "cd '$PWD' && while [ ! -e .e2e/go ]; do sleep 0.05; done && '$MORVEL'"
tm set -g window-size latest \; set -g status on
outer="$socket-outer"
trap 'tmux -L "$outer" kill-server >/dev/null 2>&1 || true; e2e_cleanup' EXIT
tmux -L "$outer" -f /dev/null new-session -d -x 80 -y 24 -s outer \
  "TMUX= tmux -L '$socket' attach -t e2e"
pane_height_is() { [ "$(tm display -p -t e2e '#{pane_height}')" = "$1" ]; }
wait_until "the attached client to make the pane 80 x 23" pane_height_is 23
touch .e2e/go
expect_view start 23 "the file question at 80 x 23"
keys budget
press Enter
wait_until "the target question at 80 x 23" at_prompt "  Print to "
keys SCRN:
expect_view typed 23 "SCRN: typed at 80 x 23"
press Enter
i=1
for question in "${DIALOG_QUESTIONS[@]:1}"; do
  expect_view "question$i" 23 "the question '$question' at 80 x 23"
  press Enter
  i=$((i + 1))
done
expect_view again 23 "the start screen after the job at 80 x 23"
press Enter
expect_status 0 "$(wait_exit)" "the run at 80 x 23"
tmux -L "$outer" kill-server
pass "80 x 23 under tmux's status line: a whole job and the start screen again show the model's rows"

# Resizes at an answer that reaches row 13, so that a terminal of 12 rows shows the model from
# row 2 on.
long=$(printf '%0255d' 0 | tr 0 a)
long=${long:0:250}bcdef
start_morvel
reply "$file_question" budget
wait_until "the target question" at_prompt "  Print to "
keys "$long"
wait_until "the long answer" screen_has "abcdef"
keep long
read -r cursor_row _ <.e2e/long.cursor
[ "$cursor_row" -ge 13 ] || fail "the answer ends on row $cursor_row, above row 13"
for rows in 24 23 13 24 12 25; do
  resize_pane 80 $rows
  expect_view long $rows "at an answer, resized to 80 x $rows"
done
# Too small: the notice fits the width and always says the size needed.
notice_fits() {
  local shown
  shown=$(screen | sed 's/ *$//')
  [[ $(head -n 1 <<<"$shown") == *"80 x 12"* ]] && [ -z "$(tail -n +2 <<<"$shown" | tr -d ' \n')" ]
}
for size in "79 25" "60 25" "50 25" "30 25" "13 25" "80 11" "100 4"; do
  resize_pane ${size% *} ${size#* }
  wait_until "the whole notice at ${size/ / x }" notice_fits
done
resize_pane 80 25
expect_view long 25 "back at 80 x 25 after the notice"
pass "too narrow or too low: the notice fits the width and says 80 x 12"
press C-c
wait_exit >/dev/null
pass "at an answer: 24, 23, 13, 24, 12 and 25 rows each show the model's rows (from row $((cursor_row - 11)) at 12)"

# Resizes during a job printing to the screen. After its first 100 headings each one ends in a
# beep, which waits for the one before, so the screen stands still most of the time with the
# cursor on row 24: a terminal of R rows shows the model's rows 25 - R to 24, R - 1 lines of the
# job's output in order and the start of the next one.
belled_job

# job_rows_in_view R: the pane's R rows are R - 1 consecutive lines of the job's output and the
# start of the next, with the cursor on the last row.
job_rows_in_view() {
  screen | sed 's/ *$//' >.e2e/now.rows
  [ "$(wc -l <.e2e/now.rows)" = "$1" ] || return 1
  local first at last next
  first=$(head -n 1 .e2e/now.rows)
  [[ $first == *Heading* ]] || return 1
  at=$(grep -n -x -F -- "$first" .e2e/transcript | head -n 1 | cut -d: -f1)
  [ -n "$at" ] || return 1
  cmp -s <(head -n $(($1 - 1)) .e2e/now.rows) <(sed -n "$at,$((at + $1 - 2))p" .e2e/transcript) \
    || return 1
  last=$(sed -n "${1}p" .e2e/now.rows)
  next=$(sed -n "$((at + $1 - 1))p" .e2e/transcript)
  [ "${next:0:${#last}}" = "$last" ] && [ "$(cursor | cut -d' ' -f1)" = "$1" ]
}
start_morvel
reply "$file_question" big
dialog SCRN: "" "" "" "" "" "" ""
wait_for_text "Heading 100 "
for rows in 24 23 13 24; do
  resize_pane 80 $rows
  wait_until "the job's rows at 80 x $rows" job_rows_in_view $rows
done
press Escape
wait_until "the start screen after Esc" at_prompt "$file_question"
press Enter
expect_status 0 "$(wait_exit)" "the end after the job"
pass "during a job: 24, 23, 13 and 24 rows each show the job's last rows in order"
