# The command line and the start-up checks: --help, --version (and their text that cannot be
# written), arguments the command line does not know, a terminal too small for the screen, and
# the termination signals.
source "$(dirname "$0")/lib.sh" "$1"

# --version as GNU programs print it: name and version, copyright, licence, no warranty.
"$MORVEL" --version >.e2e/out 2>.e2e/err || fail "--version failed"
grep -qx "morvel (MORVEL) [0-9][0-9.]*" <(head -n 1 .e2e/out) || fail "--version: $(cat .e2e/out)"
grep -qx "Copyright (C) [0-9]* The MORVEL developers" .e2e/out || fail "--version: no copyright"
grep -q "^License MIT" .e2e/out || fail "--version: no licence line"
grep -q "NO WARRANTY" .e2e/out || fail "--version: no warranty line"
[ ! -s .e2e/err ] || fail "--version wrote to standard error"
pass "--version in GNU form"

"$MORVEL" --help >.e2e/out 2>.e2e/err || fail "--help failed"
for word in MORVEL_LPT1 MORVEL_DRIVE_A batch "-o, --output=TARGET" --indent=N --spacing=N \
  --separation=N "--numbering=y|n" "--style=A|N|S" --margin=N --width=N "man morvel"; do
  grep -qiF -- "$word" .e2e/out || fail "--help does not mention $word"
done
[ "$(wc -l <.e2e/out)" -lt 80 ] || fail "--help is no longer the short form"
[ "$(wc -L <.e2e/out)" -le 80 ] || fail "--help has lines wider than 80 columns"
# The usage, then the options, then the examples.
usage_at=$(grep -n "^Usage: morvel \[OPTION\]\.\.\. OUTLINE\.\.\.$" .e2e/out | cut -d: -f1)
options_at=$(grep -n -- "--width=N" .e2e/out | cut -d: -f1)
examples_at=$(grep -n "^Examples:" .e2e/out | cut -d: -f1)
[ "$usage_at" = 1 ] && [ "$options_at" -lt "$examples_at" ] \
  || fail "--help: usage at ${usage_at:-none}, options at $options_at, examples at ${examples_at:-none}"
pass "--help lists the options, then the examples, and points to the manual"

# Text that cannot be written is a failure, as with the GNU tools: status 1 and a message.
for option in --help --version; do
  status=0
  "$MORVEL" "$option" >/dev/full 2>.e2e/err || status=$?
  expect_status 1 "$status" "$option >/dev/full"
  [ "$(wc -l <.e2e/err)" = 1 ] && grep -q "No space left on device" .e2e/err \
    || fail "$option >/dev/full: standard error: $(cat .e2e/err)"
  pass "$option >/dev/full: status 1 and the write error on standard error"
done

# usage_error NAMED ARGUMENT...: status 2, nothing on standard output, nothing written to the
# directory, and one line on standard error that names NAMED in quotes.
cp "$FIXTURES/BUDGET.TLO" .
usage_error() {
  local named=$1
  shift
  local status=0
  "$MORVEL" "$@" </dev/null >.e2e/out 2>.e2e/err || status=$?
  expect_status 2 "$status" "morvel $*"
  [ ! -s .e2e/out ] || fail "morvel $*: standard output: $(cat .e2e/out)"
  [ "$(wc -l <.e2e/err)" = 1 ] || fail "morvel $*: the usage error is not one line: $(cat .e2e/err)"
  grep -qF -- "'$named'" .e2e/err || fail "morvel $*: '$named' not named in: $(cat .e2e/err)"
  [ "$(ls)" = BUDGET.TLO ] || fail "morvel $*: files written: $(ls)"
  pass "morvel $*: $(cat .e2e/err)"
}
usage_error extra --help extra
if grep -qF "'--help'" .e2e/err; then fail "morvel --help extra blames --help: $(cat .e2e/err)"; fi
usage_error --help --version --help
usage_error --bogus --bogus
usage_error --bogus=1 budget --bogus=1
usage_error -x -x budget
usage_error 'a,b' budget a,b
usage_error --indent budget --indent
usage_error -o budget -o
usage_error --help=1 --help=1
usage_error --s=2 --s=2 budget
usage_error -o -o out.txt
usage_error 1,2 --indent=1,2 -o out.txt budget
usage_error "" ""
# -hV is two options, as getopt takes them.
usage_error -V -hV
# Values are checked before anything is opened, naming the option and the value.
for case in "--width abc" "--width 12cm" "--width 100000" "--indent 1E6" "--width &H10000" \
  "--margin 5%E2" "--numbering yes" "--numbering x" "--style Q" "--style alpha"; do
  read -r option value <<<"$case"
  usage_error "$value" "$option=$value" -o out.txt budget
  grep -qF -- "$option" .e2e/err || fail "$option=$value: the option is not named: $(cat .e2e/err)"
done
rm BUDGET.TLO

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
