# The command line and the start-up checks: --help, --version, a wrong argument, a terminal too
# small for the screen, and the termination signals.
source "$(dirname "$0")/lib.sh" "$1"

"$MORVEL" --version >.e2e/out 2>.e2e/err || fail "--version failed"
grep -q "MORVEL v. 1.2 -- TELSO! Formatting Outline Printer" .e2e/out \
  || fail "--version: $(cat .e2e/out)"
[ ! -s .e2e/err ] || fail "--version wrote to standard error"
pass "--version"

"$MORVEL" --help >.e2e/out 2>.e2e/err || fail "--help failed"
for word in MORVEL_LPT1 MORVEL_DRIVE_A batch; do
  grep -qi "$word" .e2e/out || fail "--help does not mention $word"
done
pass "--help"

status=0
"$MORVEL" --bogus >.e2e/out 2>.e2e/err </dev/null || status=$?
expect_status 2 "$status" "an unknown argument"
[ ! -s .e2e/out ] || fail "an unknown argument wrote to standard output"
[ "$(wc -l <.e2e/err)" = 1 ] || fail "the usage error is not one line: $(cat .e2e/err)"
pass "an unknown argument: a one-line usage error and status 2"

# A terminal of 30 x 20 at start is too small.
cp "$FIXTURES/BUDGET.TLO" .
socket="$socket_base-90"
tm start-server \; set -g remain-on-exit on \; set -g remain-on-exit-format "" \
  \; set -g status off \
  \; new-session -d -x 30 -y 20 -s e2e "cd '$tmp' && exec '$MORVEL' 2>'$tmp/.e2e/err'"
expect_status 2 "$(wait_exit)" "a 30 x 20 terminal"
[ "$(wc -l <.e2e/err)" = 1 ] || fail "the size message is not one line: $(cat .e2e/err)"
pass "a terminal that is too small: one line on standard error, status 2"

# SIGTERM and SIGHUP end the program through its end sequence with 128 + N; SIGINT is the break
# key: "*Break*" and status 0.
for signal in TERM:143 HUP:129 INT:0; do
  start_morvel
  reply "  TLO File to Print <CR to end>" budget
  wait_until "the first question" at_prompt "  Print to LPT1:"
  wait_until "the program to wait for a key" waiting_for_key
  kill -"${signal%%:*}" "$(program_pid)"
  expect_status "${signal##*:}" "$(wait_exit)" "SIG${signal%%:*}"
  screen_has "  Print to LPT1:?" || fail "the last screen is gone after SIG${signal%%:*}"
  if [ "${signal%%:*}" = INT ]; then screen_has "*Break*" || fail "no '*Break*' after SIGINT"; fi
  pass "SIG${signal%%:*} ends the program with ${signal##*:}"
done
