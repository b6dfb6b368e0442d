# The keys of the README typed into GNU screen (TERM=screen, whose entry names no Ctrl keys; the
# forms are those an xterm outside sends, which screen passes on), and the rxvt and Linux console
# forms: after each key the entry is what the README says, and exactly the refused keys sound
# the error tone (counted in screen's log of the bytes the program wrote). screen runs detached
# with a socket directory of its own; `stuff` types, `hardcopy` reads the screen. (lib.sh's
# `screen` is the tmux pane: GNU screen is called as `command screen`.)
e2e_dir=$(cd "$(dirname "$0")" && pwd)
source "$e2e_dir/lib.sh" "$1"
source "$e2e_dir/key_table.sh"

command -v screen >/dev/null || { echo "GNU screen is not installed (scripts/install-deps test)" >&2; exit 1; }
file_question="  TLO File to Print <CR to end>"
cp "$FIXTURES/BUDGET.TLO" .

export SCREENDIR=$tmp/.e2e/screens
mkdir -m 700 "$SCREENDIR"
session=morvel-$$
cat >.e2e/screenrc <<RC
startup_message off
hardstatus off
vbell off
defutf8 on
logfile $tmp/.e2e/output
logfile flush 1
RC
sc() { command screen -S "$session" -X "$@"; }
trap 'sc quit >/dev/null 2>&1 || true; e2e_cleanup' EXIT

# rows: the window's rows, trailing blanks dropped, into .e2e/rows.
rows() {
  rm -f .e2e/hardcopy
  sc hardcopy "$tmp/.e2e/hardcopy" >/dev/null 2>&1 || return 1
  local i
  for ((i = 0; i < 200; i++)); do
    [ -s .e2e/hardcopy ] && break
    sleep 0.01
  done
  sed 's/ *$//' .e2e/hardcopy >.e2e/rows 2>/dev/null
}
entry_is() {
  rows || return 1
  [ "$(sed -n 8p .e2e/rows)" = "$(printf '%s' "$file_question? $1" | sed 's/ *$//')" ]
}
bells() { tr -cd '\a' <.e2e/output | wc -c; }
bells_are() { [ "$(bells)" = "$1" ]; }
fail_screen() {
  echo "--- window:" >&2
  cat .e2e/rows >&2 || true
  fail "$@"
}

command screen -L -dmS "$session" -c "$tmp/.e2e/screenrc" \
  sh -c "cd '$tmp' && '$MORVEL'; echo \$? >'$tmp/.e2e/status'; sleep 600"
wait_until "the file question in screen" entry_is ""
: >.e2e/output
for table in KEY_STEPS KEY_STEPS_RXVT_LINUX; do
  declare -n steps=$table
  want=0
  : >.e2e/output
  for step in "${steps[@]}"; do
    IFS='|' read -r _ bytes entry tone <<<"$step"
    if [ "$tone" = y ]; then sleep 0.2; fi  # the tone before has ended: this one is heard
    printf -v payload "${bytes//\\e/\\033}"
    sc stuff "${payload//^/\\^}"  # screen would take ^ and the next byte for a control code
    wait_until "'$entry' after [$bytes]" entry_is "$entry"
    if [ "$tone" = y ]; then
      want=$((want + 1))
      wait_until "the error tone after [$bytes]" bells_are "$want"
    fi
    entry_is "$entry" || fail_screen "after [$bytes] the entry is '$(sed -n 8p .e2e/rows)'"
  done
  bells_are "$want" || fail_screen "$(bells) tones, expected $want: a key that works sounded one"
  pass "GNU screen: the keys of $table do what the README says"
done
sc stuff $'\r'
wait_until "the exit status" test -s .e2e/status
expect_status 0 "$(cat .e2e/status)" "the empty answer in screen"
pass "GNU screen: the empty answer ends the program with status 0"
