# Print servers that misbehave, on loopback (tests/support/print_server.pl): one that takes the
# connection and never answers, one whose backlog is full (the connect is never accepted, as
# behind a firewall), and ones that answer, but not as asked (redirects, a request for
# credentials, a refusal, a request for an upgrade, HTTP 500, a line that is not HTTP).
# - No answer within the limit is Device Timeout, reported once the limit has passed, for a
#   named queue and for the default destination. The limit here is the tests' own
#   (MORVEL_TEST_CUPS_WAIT_MS), so that no case waits out the half minute of a real run.
# - An answer not as asked is Device Fault at once (bounded by 5 s here), on a handful of
#   connections at most: no redirect is followed, no password asked for, no credentials sent.
# - SIGTERM while the program waits on the silent or the stalled server ends it at once with
#   status 143 and nothing reported, for a named queue and for the default destination
#   (MORVEL_LPT1 unset). The rule is a tenth of a second; the bound of 1.5 s only tells a wait
#   cut short from one that ran into a limit of its own.
# The times are printed.
e2e_dir=$(cd "$(dirname "$0")" && pwd)
source "$e2e_dir/lib.sh" "$1"
source "$e2e_dir/fault_lib.sh"

cp "$FIXTURES/BUDGET.TLO" .
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# server KIND: starts the misbehaving server KIND; its address is then in the variable KIND.
server() {
  perl "$e2e_dir/../support/print_server.pl" "$1" ".e2e/$1.port" &
  track_pid $!
  wait_until "the $1 server" test -s ".e2e/$1.port"
  printf -v "$1" '127.0.0.1:%s' "$(cat ".e2e/$1.port")"
}
# connections KIND: how many connections the server KIND has taken so far.
connections() { grep -c '^connect$' ".e2e/$1.port.log" || true; }

# lpt1_settings LPT1 SERVER: the environment of a run whose LPT1 is LPT1 ("unset": the
# default destination), with SERVER the print server, in the array settings.
lpt1_settings() {
  if [ "$1" = unset ]; then settings=(-u MORVEL_LPT1); else settings=("MORVEL_LPT1=$1"); fi
  settings+=("CUPS_SERVER=$2")
}

# waiting PID: the program sleeps in a poll (of the connect or of a wait for an answer).
waiting() { [[ $(cat "/proc/$1/wchan" 2>/dev/null) == *poll* ]]; }

server silent
server stalled

# No answer within the limit: Device Timeout, after the limit and well before the half minute.
wait_limit=3000
for lpt1 in cups:queue unset; do
  what="a silent server, MORVEL_LPT1 $lpt1"
  lpt1_settings "$lpt1" "$silent"
  start=$(now_ms)
  status=0
  env "${settings[@]}" MORVEL_TEST_CUPS_WAIT_MS=$wait_limit timeout "$E2E_TIMEOUT" "$MORVEL" \
    -o LPT1: budget </dev/null >.e2e/out 2>.e2e/err || status=$?
  elapsed=$(($(now_ms) - start))
  expect_status 1 "$status" "$what"
  grep -q "^morvel: LPT1:: Device Timeout in " .e2e/err || fail "$what: $(cat .e2e/err)"
  [ "$elapsed" -ge $((wait_limit - 100)) ] && [ "$elapsed" -lt 20000 ] \
    || fail "$what: Device Timeout after $elapsed ms, the limit being $wait_limit ms"
  pass "$what: Device Timeout after $elapsed ms (limit $wait_limit ms)"
done

# Answers not as asked: Device Fault at once, on one connection or two.
for kind in redirect301 redirect302 redirect303 redirect307 credentials forbidden upgrade \
  failing garbage; do
  server "$kind"
  for lpt1 in cups:queue unset; do
    what="a server answering '$kind', MORVEL_LPT1 $lpt1"
    lpt1_settings "$lpt1" "${!kind}"
    before=$(connections "$kind")
    start=$(now_ms)
    status=0
    env "${settings[@]}" timeout "$E2E_TIMEOUT" "$MORVEL" -o LPT1: budget \
      </dev/null >.e2e/out 2>.e2e/err || status=$?
    elapsed=$(($(now_ms) - start))
    made=$(($(connections "$kind") - before))
    expect_status 1 "$status" "$what"
    [ "$(cat .e2e/err)" = "morvel: LPT1:: Device Fault in PrintChannel.endLine" ] \
      || fail "$what: reported '$(cat .e2e/err)'"
    [ "$elapsed" -lt 5000 ] || fail "$what: Device Fault after $elapsed ms"
    [ "$made" -ge 1 ] && [ "$made" -le 2 ] || fail "$what: $made connections"
    pass "$what: Device Fault after $elapsed ms, $made connection(s)"
  done
  ! grep -qi '^authorization:' ".e2e/$kind.port.log" || fail "'$kind': credentials were sent"
done

# A request for credentials while the job runs in a terminal: no prompt on it, no wait.
start_pane "env -u MORVEL_LPT1 CUPS_SERVER=$credentials '$MORVEL' -o LPT1: budget; exit \$?"
expect_status 1 "$(wait_exit)" "a job in a terminal, credentials asked for"
! screen_has "assword" || fail "a prompt in the terminal: $(screen)"
screen_has "Device Fault in PrintChannel.endLine" || fail "no Device Fault: $(screen)"
pass "a request for credentials in a terminal: Device Fault, no prompt"

# SIGTERM while the job waits on the server.
for server_name in silent stalled; do
  for lpt1 in cups:queue unset; do
    what="SIGTERM, a $server_name server, MORVEL_LPT1 $lpt1"
    lpt1_settings "$lpt1" "${!server_name}"
    env "${settings[@]}" "$MORVEL" -o LPT1: budget </dev/null >.e2e/out 2>.e2e/err &
    pid=$!
    track_pid "$pid"
    wait_until "the job to wait on the server" waiting "$pid"
    signalled=$(now_ms)
    kill -TERM "$pid"
    wait_pid "$pid"
    elapsed=$(($(now_ms) - signalled))
    expect_status 143 "$pid_status" "$what"
    [ ! -s .e2e/err ] || fail "$what: reported $(cat .e2e/err)"
    [ "$elapsed" -lt 1500 ] || fail "$what: ended $elapsed ms after the signal"
    pass "$what: status 143 after $elapsed ms, nothing reported"
  done
done
