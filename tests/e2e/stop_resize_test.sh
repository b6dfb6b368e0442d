# Ctrl-Z under a shell, a resize while stopped, fg: the program draws the whole model again at the
# terminal's size of that moment, exactly as it draws the same keys at that size without a stop
# (a fresh start at that size; for a terminal narrower than the model, the running program
# resized to it: the notice), with its own modes in force again as at start: the keypad and the
# cursor keys in application mode (tmux's keypad_flag and keypad_cursor_flag), the terminal's
# modes (stty -g of the pane's terminal) those it ran with, keys read at once. Typing and Enter
# then go on where they belong, and at the end the shell has its keypad modes back.
# From 80 x 24: to 60 x 20 (the notice), to 100 x 30 (the model), to 80 x 14 (the view of the
# model's rows 4 to 17, for the cursor on row 17). In tmux, and in GNU screen run in the pane.
source "$(dirname "$0")/lib.sh" "$1"

file_question="  TLO File to Print <CR to end>"
title="           MORVEL v. 1.2 -- TELSO! Formatting Outline Printer"
cp "$FIXTURES/BUDGET.TLO" .

# pane_shows NAME: the pane shows exactly the saved screen, cursor included.
pane_shows() {
  screen >.e2e/now.rows
  cmp -s .e2e/now.rows ".e2e/$1.rows" && [ "$(cursor)" = "$(cat ".e2e/$1.cursor")" ]
}

# notice_stands: the pane shows one line of notice and nothing else.
notice_stands() {
  screen >.e2e/now.rows
  grep -q "80 x 12" .e2e/now.rows || return 1
  [ -z "$(sed -n '2,$p' .e2e/now.rows | tr -d ' \n')" ]
}

keypad_modes() { tm display -p -t e2e '#{keypad_flag} #{keypad_cursor_flag}'; }
# program_modes: the modes of the program's terminal (stty -g).
program_modes() { stty -g -F "$(readlink "/proc/$program/fd/0")"; }

# GNU screen, private: its own socket directory, the window as large as the pane.
command -v screen >/dev/null || { echo "GNU screen is not installed (scripts/install-deps test)" >&2; exit 1; }
export SCREENDIR=$tmp/.e2e/screens
mkdir -m 700 "$SCREENDIR"
printf '%s\n' "startup_message off" "hardstatus off" "vbell off" "defutf8 on" >.e2e/screenrc
# in_screen COMMAND: the command line that runs COMMAND in a window of GNU screen.
in_screen() { echo "screen -S morvel-e2e -c '$tmp/.e2e/screenrc' $1"; }
quit_screens() { command screen -S morvel-e2e -X quit >/dev/null 2>&1 || true; }
trap 'quit_screens; e2e_cleanup' EXIT

# to_the_point: from the start screen to the left margin question (the cursor on row 17), with
# "1" typed.
to_the_point() {
  reply "$file_question" budget
  dialog abc "" "" "" "" ""
  wait_until "the left margin question" at_prompt "  Print Left Margin of"
  keys 1
}

# after_the_point: "2" and Enter, then at 80 x 24 the next question, once the program has drawn
# the model for that size (with the title on row 4: before, the pane may still show what it
# showed at the size before).
after_the_point() {
  keys 2
  press Enter
  resize_pane 80 24
  drawn_at_80x24() { at_prompt "  Line Width of" && [ "$(row 4)" = "$title" ]; }
  wait_until "the line width question at 80 x 24" drawn_at_80x24
}

# The screens without a stop.
for size in "100 30" "80 14"; do
  PANE_COLUMNS=${size% *} PANE_ROWS=${size#* } start_morvel
  to_the_point
  wait_until "1 typed at ${size/ / x }" screen_has "of 8 ? 1"
  keep "tmux-typed-${size/ /x}"
  after_the_point
  keep "tmux-after-${size/ /x}"
  press C-c
  expect_status 0 "$(wait_exit)" "the run at ${size/ / x }"
done
PANE_ROWS=24 start_morvel
to_the_point
wait_until "1 typed" screen_has "of 8 ? 1"
resize_pane 60 20
wait_until "the notice at 60 x 20" notice_stands
keep "tmux-typed-60x20"
after_the_point
keep "tmux-after-60x20"
press C-c
expect_status 0 "$(wait_exit)" "the run resized to 60 x 20"
[ "$(wc -l <.e2e/tmux-typed-80x14.rows)" = 14 ] || fail "the view at 80 x 14 is not 14 rows"
[ "$(cut -d' ' -f1 .e2e/tmux-typed-80x14.cursor)" = 14 ] || fail "the cursor is not on the last row"

# stopped_run TERMINAL COLUMNS ROWS: in an 80 x 24 pane, a shell (under GNU screen when TERMINAL
# is screen) runs the program to the point, Ctrl-Z, a resize to COLUMNS x ROWS, fg; the pane must
# then show what it showed there without a stop, with the program's modes (under screen, which
# keeps its own keypad modes towards tmux, the terminal's modes alone).
stopped_run() {
  local size="$2 x $3" name="${2}x$3" shell="bash --norc --noprofile -i"
  if [ "$1" = screen ]; then shell="$(in_screen "$shell")"; fi
  PANE_ROWS=24 start_pane "cd '$PWD' && PS1='shell\$ ' exec $shell"
  wait_until "the shell" screen_has 'shell$'
  keys 'echo $$ >.e2e/shell.pid'
  press Enter
  wait_until "the shell's process id" test -s .e2e/shell.pid
  local modes="keypad_modes"
  [ "$1" = screen ] && modes="true"
  $modes >.e2e/shell.modes
  keys "'$MORVEL'"
  press Enter
  wait_until "the file question" at_prompt "$file_question"
  wait_until "the program under the shell" pane_has_child "$(cat .e2e/shell.pid)"
  program=$child
  echo "$($modes) $(program_modes)" >.e2e/program.modes
  to_the_point
  wait_until "1 typed" screen_has "of 8 ? 1"
  press C-z
  wait_until "the shell after Ctrl-Z" screen_has "Stopped"
  if [ "$1" = tmux ]; then
    [ "$(tm display -p -t e2e '#{alternate_on}')" = 0 ] || fail "Ctrl-Z: still in full-screen mode"
  fi
  resize_pane "$2" "$3"
  keys fg
  press Enter
  expect_shows "$1-typed-$name" "$1: 80 x 24, Ctrl-Z, $size, fg"
  modes_are() { [ "$($modes) $(program_modes)" = "$(cat .e2e/program.modes)" ]; }
  wait_until "the program's modes after fg at $size" modes_are
  pass "$1: 80 x 24, Ctrl-Z, $size, fg: the screen drawn at that size, the modes of the start"
  after_the_point
  expect_shows "$1-after-$name" "typing and Enter after fg at $size"
  pass "$1: after fg at $size, typing and Enter go on where they belong"
  press C-c
  wait_until "the shell after the end" screen_has "*Break*"
  same_keypad() { [ "$($modes)" = "$(cat .e2e/shell.modes)" ]; }
  wait_until "the shell's keypad modes at the end" same_keypad
  keys exit
  press Enter
  wait_exit >/dev/null
}

for size in "60 20" "100 30" "80 14"; do
  stopped_run tmux $size
done

# GNU screen in the pane, as the terminal the shell runs in: the screens without a stop are
# those of the running program resized, and the same with a stop in between.
for size in "60 20" "100 30" "80 14"; do
  PANE_ROWS=24 start_pane "cd '$PWD' && exec $(in_screen "'$MORVEL'")"
  to_the_point
  wait_until "1 typed under screen" screen_has "of 8 ? 1"
  resize_pane $size
  if [ "${size% *}" -lt 80 ]; then
    wait_until "the notice under screen" notice_stands
  else
    wait_until "the resize under screen" eval '[ "$(screen | wc -l)" = "${size#* }" ] && screen_has "of 8 ? 1"'
  fi
  keep "screen-typed-${size/ /x}"
  after_the_point
  keep "screen-after-${size/ /x}"
  press C-c
  wait_exit >/dev/null
  stopped_run screen $size
done
