# Every key the README lists, pressed through tmux with the program under TERM=screen,
# tmux-256color and xterm (tmux sends its own xterm forms whatever TERM says, and the entries of
# screen lack the Ctrl keys), then the rxvt and Linux console forms as bytes: after each key the
# entry is what the README says, and exactly the refused keys sound the error tone. The bytes
# the program writes are recorded with pipe-pane, and the tones counted in them.
e2e_dir=$(cd "$(dirname "$0")" && pwd)
source "$e2e_dir/lib.sh" "$1"
source "$e2e_dir/key_table.sh"

file_question="  TLO File to Print <CR to end>"
cp "$FIXTURES/BUDGET.TLO" .

# bells: how many bell bytes the program has written.
bells() { tr -cd '\a' <.e2e/output | wc -c; }
bells_are() { [ "$(bells)" = "$1" ]; }

# entry_is TEXT: the file question's entry reads TEXT (trailing blanks aside).
entry_is() {
  local got
  got=$(row 8)
  [ "$got" = "$(printf '%s' "$file_question? $1" | sed 's/ *$//')" ]
}

# run_steps HOW STEP...: presses each step (HOW: tmux, its key names; bytes, the bytes as
# typed text), then checks the entry and the tones.
run_steps() {
  local how=$1 step keys bytes entry tone want=0
  shift
  for step in "$@"; do
    IFS='|' read -r keys bytes entry tone <<<"$step"
    bytes=${bytes//\\e/\\033}
    if [ "$tone" = y ]; then sleep 0.2; fi  # the tone before has ended: this one is heard
    if [ "$how" = bytes ] || [ -z "$keys" ]; then
      # A paste: the bytes reach the program exactly as they are, valid UTF-8 or not.
      printf "$bytes" >.e2e/bytes
      tm load-buffer -b keys .e2e/bytes \; paste-buffer -r -d -b keys -t e2e
    elif [[ $keys == "-l "* ]]; then
      keys "${keys#-l }"
    else
      # shellcheck disable=SC2086
      press $keys
    fi
    wait_until "'$entry' after [$keys|$bytes]" entry_is "$entry"
    if [ "$tone" = y ]; then
      want=$((want + 1))
      wait_until "the error tone after [$keys|$bytes]" bells_are "$want"
    fi
    entry_is "$entry" || fail "after [$keys|$bytes] the entry is '$(row 8)', expected '$entry'"
  done
  bells_are "$want" || fail "$(bells) tones, expected $want: a key that works sounded one"
}

for term in ${KEY_TERMS:-screen tmux-256color xterm}; do
  start_morvel "TERM=$term"
  tm pipe-pane -o -t e2e "cat >>'$tmp/.e2e/output'"
  wait_until "the file question under TERM=$term" at_prompt "$file_question"
  : >.e2e/output
  run_steps tmux "${KEY_STEPS[@]}"
  pass "TERM=$term: tmux's keys do what the README says"
  : >.e2e/output
  run_steps bytes "${KEY_STEPS_RXVT_LINUX[@]}"
  pass "TERM=$term: the rxvt and Linux console forms do the same"
  press Enter
  expect_status 0 "$(wait_exit)" "the empty answer under TERM=$term"
  rm -f .e2e/output
done

# A bad byte right before an Esc during a job that prints to the screen: the Esc still abandons
# the job (which, a beep after each heading, would run for minutes).
awk 'BEGIN {
  for (i = 1; i <= 2100; i++) {
    level = i % 60 == 1 ? 1 : i % 10 == 1 ? 2 : 3
    printf ".%05d %d  Heading %d alpha beta\a\r\n", i, level, i
  }
}' >BIG.TLO
start_morvel
reply "$file_question" big
dialog SCRN: "" "" "" "" "" "" ""
wait_for_text "Heading 3 "
printf '\377\033' >.e2e/bytes
tm load-buffer -b keys .e2e/bytes \; paste-buffer -r -d -b keys -t e2e
wait_until "the start screen after a bad byte and Esc" at_prompt "$file_question"
press Enter
expect_status 0 "$(wait_exit)" "the end after the abandoned job"
pass "a bad byte before Esc during a job: the Esc abandons the job"
