# The terminal is restored to exactly the modes it had at start however many times the program
# was stopped and continued: 50 pairs of SIGTSTP and SIGCONT at a question, then Enter (which
# must still be Enter: the program's own modes are back after every continue) ends the program
# with status 0, and the pane's shell finds the modes it had before (stty -g) and the last screen
# written line under line, not as a staircase. Five tries.
source "$(dirname "$0")/lib.sh" "$1"

file_question="  TLO File to Print <CR to end>"
title="           MORVEL v. 1.2 -- TELSO! Formatting Outline Printer"
cp "$FIXTURES/BUDGET.TLO" .

for try in 1 2 3 4 5; do
  rm -f .e2e/status .e2e/modes.before .e2e/modes.after
  start_pane "cd '$PWD' && stty -g >.e2e/modes.before; '$MORVEL'; echo \$? >.e2e/status; \
stty -g >.e2e/modes.after; printf 'shell done'"
  wait_until "the file question" at_prompt "$file_question"
  shell=$(tm display -p -t e2e '#{pane_pid}')
  pid=$(pgrep -P "$shell")
  [ -n "$pid" ] || fail "no program under the pane's shell"
  for ((i = 0; i < 50; i++)); do
    kill -TSTP "$pid"
    kill -CONT "$pid"
  done
  # The storm is over once the program waits for a key again with the question on the screen.
  settled() {
    process_state "$pid"
    [ "$state" = S ] && at_prompt "$file_question"
  }
  wait_until "the question after the storm" settled
  press Enter
  wait_until "the shell to note the modes (try $try)" test -s .e2e/modes.after
  expect_status 0 "$(cat .e2e/status)" "Enter after the storm (try $try)"
  same_bytes .e2e/modes.before .e2e/modes.after "the terminal's modes after the storm (try $try)"
  wait_for_text "shell done"
  screen | grep -qxF "$title" || fail "the last screen is not written line under line (try $try)"
  pass "try $try: 50 stops and continues, then Enter: status 0 and the modes of the start"
done
