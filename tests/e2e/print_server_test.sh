# A print server that misbehaves, on loopback: one that takes the connection and never answers,
# and one whose backlog is full (the connect is never accepted, as behind a firewall).
# - No answer within 30 s is Device Timeout, reported once the limit has passed (bounded by
#   60 s here) for a named queue;
# - SIGTERM while the program waits on either server ends it at once with status 143 and nothing
#   reported, for a named queue and for the default destination (MORVEL_LPT1 unset). The rule is
#   a tenth of a second; the bound of 1.5 s only tells a wait cut short from one that ran into
#   a limit of its own. The times are printed.
e2e_dir=$(cd "$(dirname "$0")" && pwd)
source "$e2e_dir/lib.sh" "$1"
source "$e2e_dir/fault_lib.sh"

cp "$FIXTURES/BUDGET.TLO" .
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# server KIND PORTFILE: a listener on 127.0.0.1 that writes its port to PORTFILE. "silent"
# accepts every connection and reads nothing; "stalled" listens with a backlog of 0 and holds
# the one slot with a connection of its own.
server() {
  perl -MIO::Socket::INET -e '
    my ($kind, $file) = @ARGV;
    my $l = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => 0, Listen => 0,
                                  ReuseAddr => 1) or die "listen: $!";
    my @held;
    push @held, IO::Socket::INET->new(PeerAddr => "127.0.0.1", PeerPort => $l->sockport)
      if $kind eq "stalled";
    open my $out, ">", "$file.new" or die; print $out $l->sockport, "\n"; close $out;
    rename "$file.new", $file;
    if ($kind eq "silent") { while (my $c = $l->accept) { push @held, $c } }
    sleep 1000;
  ' "$1" "$2" &
  track_pid $!
  wait_until "the $1 server" test -s "$2"
}
server silent .e2e/silent.port
server stalled .e2e/stalled.port
silent=127.0.0.1:$(cat .e2e/silent.port)
stalled=127.0.0.1:$(cat .e2e/stalled.port)

# waiting PID: the program sleeps in a poll (of the connect or of a wait for an answer).
waiting() { [[ $(cat "/proc/$1/wchan" 2>/dev/null) == *poll* ]]; }

# A named queue on the silent server: Device Timeout after the limit.
start=$(now_ms)
status=0
CUPS_SERVER=$silent MORVEL_LPT1=cups:queue timeout "$E2E_TIMEOUT" "$MORVEL" -o LPT1: budget \
  </dev/null >.e2e/out 2>.e2e/err || status=$?
elapsed=$(($(now_ms) - start))
expect_status 1 "$status" "a silent server"
grep -q "^morvel: LPT1:: Device Timeout in " .e2e/err || fail "a silent server: $(cat .e2e/err)"
[ "$elapsed" -ge 29000 ] && [ "$elapsed" -lt 60000 ] \
  || fail "a silent server: Device Timeout after $elapsed ms"
pass "a silent server: Device Timeout after $elapsed ms"

# SIGTERM while the job waits on the server.
for server_name in silent stalled; do
  for lpt1 in cups:queue unset; do
    what="SIGTERM, a $server_name server, MORVEL_LPT1 $lpt1"
    if [ "$lpt1" = unset ]; then settings=(-u MORVEL_LPT1); else settings=("MORVEL_LPT1=$lpt1"); fi
    settings+=("CUPS_SERVER=${!server_name}")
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
