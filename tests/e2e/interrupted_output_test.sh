# Ctrl-Break (SIGINT), with SIGWINCH, SIGCONT and SIGIO among them, while a job prints to the
# screen in batch mode, standard output read slowly through a pipe: every interrupted write goes
# on where it stopped, so not a byte is lost or repeated. The output is compared with that of
# the same job run without signals, up to the last question (where a break still pending ends
# the program with "*Break*").
#
# The reader takes at most 64 kB at a time with a pause after each, so the job is still printing
# while the signals come, however fast the machine is: it cannot end before the reader has taken
# nearly all of its output.
e2e_dir=$(cd "$(dirname "$0")" && pwd)
source "$e2e_dir/lib.sh" "$1"
source "$e2e_dir/fault_lib.sh"

write_long_outline .e2e/long
head -n 100000 .e2e/long >BIG.TLO
rm .e2e/long
answers=(big SCRN: "" "" "" "" "" "" "")

expect_status 0 "$(batch "${answers[@]}")" "the job without signals"
cp .e2e/batch.out .e2e/calm.out

# slow_reader OUT: appends standard input to OUT in pieces of at most 64 kB, pausing after each.
slow_reader() {
  while :; do
    dd bs=65536 count=1 status=none >.e2e/piece 2>/dev/null || true
    [ -s .e2e/piece ] || break
    cat .e2e/piece >>"$1"
    sleep 0.005
  done
}

# before_last_question FILE: the offset of the last "TLO File to Print" prompt in FILE.
before_last_question() {
  grep -a -b -o 'TLO File to Print <CR to end>? ' "$1" | tail -1 | cut -d: -f1
}

printf '%s\n' "${answers[@]}" >.e2e/answers
mkfifo .e2e/screen
: >.e2e/stormy.out
slow_reader .e2e/stormy.out <.e2e/screen &
reader=$!
track_pid "$reader"
# In a subshell that execs, so that SIGINT is not ignored as in a plain background command.
(exec "$MORVEL" <.e2e/answers >.e2e/screen 2>.e2e/batch.err) &
pid=$!
track_pid "$pid"
wait_until "the job to begin" grep -q "Printing big.TLO to SCRN:" .e2e/stormy.out
# Mostly SIGINT; now and then the signals of a resize, of going on after a stop and of input.
sent=0
others=(WINCH CONT IO)
while kill -INT "$pid" 2>/dev/null; do
  sent=$((sent + 1))
  kill "-${others[sent % 3]}" "$pid" 2>/dev/null || true
  sleep 0.01
done
wait_pid "$pid"
wait "$reader"  # the end of the output has come: the reader ends too
expect_status 0 "$pid_status" "the job under SIGINT"
[ "$sent" -gt 0 ] || fail "no signal reached the job"

calm=$(before_last_question .e2e/calm.out)
stormy=$(before_last_question .e2e/stormy.out)
[ -n "$stormy" ] || fail "the output under SIGINT has no last question"
head -c "$calm" .e2e/calm.out >.e2e/calm.part
head -c "$stormy" .e2e/stormy.out >.e2e/stormy.part
same_bytes .e2e/calm.part .e2e/stormy.part "the output under SIGINT"
tail -c +$((stormy + 1)) .e2e/stormy.out >.e2e/stormy.tail
tail -c +$((calm + 1)) .e2e/calm.out >.e2e/calm.tail
if ! cmp -s .e2e/calm.tail .e2e/stormy.tail; then
  printf 'TLO File to Print <CR to end>? \n*Break*\n' >.e2e/break.tail
  same_bytes .e2e/break.tail .e2e/stormy.tail "the end of the output under SIGINT"
fi
pass "$sent x SIGINT and $sent other signals: $(stat -c %s .e2e/stormy.out) bytes" \
  "(without signals $(stat -c %s .e2e/calm.out)), the first $stormy the same"
