# Ctrl-Z under a shell, a resize while stopped, fg: the program draws the whole model again at the
# terminal's size of that moment, exactly as it draws the same keys at that size without a stop
# (a fresh start at that size; for a terminal narrower than the model, the running program
# resized to it: the notice), with its own modes in force again as at start: the keypad and the
# cursor keys in application mode (tmux's keypad_flag and keypad_cursor_flag), the terminal's
# modes (stty -g of the pane's terminal) those it ran with, keys read at once. Typing and Enter
# then go on where they belong, and at the end the shell has its keypad modes back.
# From 80 x 24: to 60 x 20 (the notice), to 100 x 30 (the model), to 80 x 14 (the view of the
# model's rows 4 to 17, for the cursor on row 17).
source "$(dirname "$0")/lib.sh" "$1"

file_question="  TLO File to Print <CR to end>"
cp "$FIXTURES/BUDGET.TLO" .

# keep NAME: saves what the pane shows (rows and cursor).
keep() {
  screen >".e2e/$1.rows"
  cursor >".e2e/$1.cursor"
}

# pane_shows NAME: the pane shows exactly the saved screen, cursor included.
pane_shows() {
  screen >.e2e/now.rows
  cmp -s .e2e/now.rows ".e2e/$1.rows" && [ "$(cursor)" = "$(cat ".e2e/$1.cursor")" ]
}

# expect_shows NAME WHAT: waits until the pane shows the saved screen NAME.
expect_shows() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until pane_shows "$1"; do
    if [ $SECONDS -ge $deadline ]; then
      echo "--- expected (cursor $(cat ".e2e/$1.cursor")):" >&2
      cat ".e2e/$1.rows" >&2
      echo "--- got (cursor $(cursor)):" >&2
      fail "$2: the screen is not the one drawn without a stop"
    fi
    sleep 0.05
  done
}

# notice_stands: the pane shows one line of notice and nothing else.
notice_stands() {
  screen >.e2e/now.rows
  grep -q "80 x 12" .e2e/now.rows || return 1
  [ -z "$(sed -n '2,$p' .e2e/now.rows | tr -d ' \n')" ]
}

keypad_modes() { tm display -p -t e2e '#{keypad_flag} #{keypad_cursor_flag}'; }
terminal_modes() { stty -g -F "$(tm display -p -t e2e '#{pane_tty}')"; }
# modes_are FILE: the keypad modes and the terminal's modes are those saved in FILE.
modes_are() { [ "$(keypad_modes) $(terminal_modes)" = "$(cat "$1")" ]; }

# to_the_point: from the start screen to the left margin question (the cursor on row 17), with
# "1" typed.
to_the_point() {
  reply "$file_question" budget
  dialog abc "" "" "" "" ""
  wait_until "the left margin question" at_prompt "  Print Left Margin of"
  keys 1
}

# after_the_point: "2" and Enter, then at 80 x 24 the next question.
after_the_point() {
  keys 2
  press Enter
  resize_pane 80 24
  wait_until "the line width question" at_prompt "  Line Width of"
}

# The screens without a stop.
for size in "100 30" "80 14"; do
  PANE_COLUMNS=${size% *} PANE_ROWS=${size#* } start_morvel
  to_the_point
  wait_until "1 typed at ${size/ / x }" screen_has "of 8 ? 1"
  keep "typed-${size/ /x}"
  after_the_point
  keep "after-${size/ /x}"
  press C-c
  expect_status 0 "$(wait_exit)" "the run at ${size/ / x }"
done
PANE_ROWS=24 start_morvel
to_the_point
wait_until "1 typed" screen_has "of 8 ? 1"
resize_pane 60 20
wait_until "the notice at 60 x 20" notice_stands
keep "typed-60x20"
after_the_point
keep "after-60x20"
press C-c
expect_status 0 "$(wait_exit)" "the run resized to 60 x 20"
[ "$(wc -l <.e2e/typed-80x14.rows)" = 14 ] || fail "the view at 80 x 14 is not 14 rows"
[ "$(cut -d' ' -f1 .e2e/typed-80x14.cursor)" = 14 ] || fail "the cursor is not on the last row"

for size in "60 20" "100 30" "80 14"; do
  name=${size/ /x}
  PANE_ROWS=24 start_pane "cd '$PWD' && PS1='shell\$ ' exec bash --norc --noprofile -i"
  wait_until "the shell" screen_has 'shell$'
  keypad_modes >.e2e/shell.modes
  keys "'$MORVEL'"
  press Enter
  wait_until "the file question" at_prompt "$file_question"
  echo "$(keypad_modes) $(terminal_modes)" >.e2e/program.modes
  to_the_point
  wait_until "1 typed" screen_has "of 8 ? 1"
  press C-z
  wait_until "the shell after Ctrl-Z" screen_has "Stopped"
  [ "$(tm display -p -t e2e '#{alternate_on}')" = 0 ] || fail "Ctrl-Z: still in full-screen mode"
  resize_pane ${size% *} ${size#* }
  keys fg
  press Enter
  expect_shows "typed-$name" "80 x 24, Ctrl-Z, ${size/ / x }, fg"
  wait_until "the program's modes after fg at ${size/ / x }" modes_are .e2e/program.modes
  pass "80 x 24, Ctrl-Z, ${size/ / x }, fg: the screen drawn at that size, the modes of the start"
  after_the_point
  expect_shows "after-$name" "typing and Enter after fg at ${size/ / x }"
  pass "after fg at ${size/ / x }: typing and Enter go on where they belong"
  press C-c
  wait_until "the shell after the end" screen_has "*Break*"
  same_keypad() { [ "$(keypad_modes)" = "$(cat .e2e/shell.modes)" ]; }
  wait_until "the shell's keypad modes at the end" same_keypad
  keys exit
  press Enter
  wait_exit >/dev/null
done
