# The terminal is restored to exactly the modes it had at start however many times the program
# was stopped and continued: a storm of PAIRS pairs of SIGTSTP and SIGCONT at a question, then
# Enter (which must still be Enter: the program's own modes are back after every continue, the
# keypad and cursor keys in application mode as at start) ends the program with status 0, and the
# shell finds the modes it had before (stty -g) and the last screen written line under line, not
# as a staircase. STORMS storms, each in a run of its own, in two settings:
# - under a shell with job control, in a subshell of its own (which never takes the terminal
#   back), so that every SIGTSTP really stops the program;
# - as the pane's own command line, a process group without job control, where the kernel drops
#   the stops (an orphaned process group) and the program must enter full-screen mode again at
#   once.
# MORVEL_STORMS (20) and MORVEL_STORM_PAIRS (200) set the count.
source "$(dirname "$0")/lib.sh" "$1"

storms=${MORVEL_STORMS:-20}
pairs=${MORVEL_STORM_PAIRS:-200}
file_question="  TLO File to Print <CR to end>"
title="           MORVEL v. 1.2 -- TELSO! Formatting Outline Printer"
cp "$FIXTURES/BUDGET.TLO" .

keypad_modes() { tm display -p -t e2e '#{keypad_flag} #{keypad_cursor_flag}'; }

# The command line that runs the program and notes the modes and its status.
run_line="stty -g >.e2e/modes.before; '$MORVEL'; echo \$? >.e2e/status; stty -g >.e2e/modes.after"

# program_under PID: sets program to the process id of morvel, PID's child or grandchild.
program_under() {
  local child="" grandchild=""
  program=""
  # (the list ends without a line end: read fails, yet sets the variables)
  read -r child _ 2>/dev/null <"/proc/$1/task/$1/children" || true
  [ -n "$child" ] || return 1
  if [ "$(cat "/proc/$child/comm" 2>/dev/null)" = morvel ]; then
    program=$child
    return 0
  fi
  read -r grandchild _ 2>/dev/null <"/proc/$child/task/$child/children" || true
  [ "$(cat "/proc/$grandchild/comm" 2>/dev/null)" = morvel ] || return 1
  program=$grandchild
}

# The storm is over once the program waits for a key again with the question on the screen.
settled() {
  process_state "$program"
  [ "$state" = S ] && at_prompt "$file_question"
}

# storm SETTING TRY: one run, its storm, Enter and the checks.
storm() {
  rm -f .e2e/status .e2e/modes.before .e2e/modes.after
  if [ "$1" = "job control" ]; then
    start_pane "cd '$PWD' && PS1='shell\$ ' exec bash --norc --noprofile -i"
    wait_until "the shell" screen_has 'shell$'
    keys "( $run_line ); printf 'shell done'"
    press Enter
  else
    start_pane "cd '$PWD' && $run_line; printf 'shell done'"
  fi
  wait_until "the file question" at_prompt "$file_question"
  local at_start pane
  at_start=$(keypad_modes)
  pane=$(tm display -p -t e2e '#{pane_pid}')
  wait_until "the program under the pane's shell" program_under "$pane"
  if [ "$1" = "job control" ]; then
    # The first stop is seen to stop the program: in this setting a stop is a stop.
    kill -TSTP "$program"
    stopped() {
      process_state "$program"
      [ "$state" = T ]
    }
    wait_until "the program stopped by SIGTSTP" stopped
    kill -CONT "$program"
  fi
  for ((i = 0; i < pairs; i++)); do
    kill -TSTP "$program"
    kill -CONT "$program"
  done
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until settled; do
    [ $SECONDS -lt $deadline ] || fail "no question after the storm ($1, try $2): state '$state'"
    sleep 0.05
  done
  same_keypad() { [ "$(keypad_modes)" = "$at_start" ]; }
  wait_until "the keypad modes of the start after the storm ($1, try $2)" same_keypad
  press Enter
  wait_until "the shell to note the modes ($1, try $2)" test -s .e2e/modes.after
  expect_status 0 "$(cat .e2e/status)" "Enter after the storm ($1, try $2)"
  same_bytes .e2e/modes.before .e2e/modes.after "the terminal's modes after the storm ($1, try $2)"
  wait_for_text "shell done"
  screen | grep -qxF "$title" || fail "the last screen is not written line under line ($1, try $2)"
  pass "$1, try $2: $pairs stops and continues, then Enter: status 0 and the modes of the start"
}

for ((try = 1; try <= storms; try++)); do
  storm "job control" $try
  storm "no job control" $try
done
