# What a print target may replace, from the command line:
# - a name part of blanks would make a hidden host name (" .env"): refused with 52, .env kept;
# - a FIFO, a socket or a character device of the target's name is refused as a directory is,
#   and stays;
# - 300 pairs of runs replacing one target at the same time all succeed, and the file left holds
#   one whole job.
e2e_dir=$(cd "$(dirname "$0")" && pwd)
source "$e2e_dir/lib.sh" "$1"

cp "$FIXTURES/BUDGET.TLO" .
printf '.00001 1  another outline\r\n.00002 2  its second heading\r\n' >OTHER.TLO

printf 'SECRET=1\n' >.env
status=0
"$MORVEL" -o '" .env"' budget </dev/null >.e2e/out 2>.e2e/err || status=$?
expect_status 1 "$status" "the target \" .env\""
grep -q "^morvel:  \.env: Bad file number in " .e2e/err || fail "the target \" .env\": $(cat .e2e/err)"
[ "$(cat .env)" = SECRET=1 ] || fail "the hidden .env was replaced"
pass "a name part of blanks: refused with 52, .env untouched"

mkfifo fifo.txt
perl -MIO::Socket::UNIX -e 'IO::Socket::UNIX->new(Local => "sock.txt", Listen => 1) or die "$!"'
kinds=("fifo.txt p")
[ -S sock.txt ] && kinds+=("sock.txt s")
if mknod dev.txt c 1 3 2>/dev/null; then kinds+=("dev.txt c"); fi
for entry in "${kinds[@]}"; do
  read -r name type <<<"$entry"
  status=0
  timeout "$E2E_TIMEOUT" "$MORVEL" -o "$name" budget </dev/null >.e2e/out 2>.e2e/err || status=$?
  expect_status 1 "$status" "the target $name"
  grep -q "^morvel: $name: Too many files in " .e2e/err || fail "the target $name: $(cat .e2e/err)"
  [ "$(find . -maxdepth 1 -name "$name" -type "$type" | wc -l)" = 1 ] || fail "$name was replaced"
  pass "the target $name: refused as a directory is, left as it was"
done

"$MORVEL" -o budget.txt budget </dev/null >/dev/null 2>&1 || fail "the budget job"
"$MORVEL" -o other.txt other </dev/null >/dev/null 2>&1 || fail "the other job"
failures=0
for ((round = 0; round < 30; round++)); do
  pids=()
  for ((pair = 0; pair < 10; pair++)); do
    "$MORVEL" -o out.txt budget </dev/null >/dev/null 2>>.e2e/race.err & pids+=($!)
    "$MORVEL" -o out.txt other </dev/null >/dev/null 2>>.e2e/race.err & pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failures=$((failures + 1)); done
  if cmp -s out.txt budget.txt || cmp -s out.txt other.txt; then :; else
    fail "round $round: out.txt holds neither job whole"
  fi
done
[ "$failures" = 0 ] || fail "$failures of 600 runs failed: $(sort .e2e/race.err | uniq -c)"
[ -z "$(find . -maxdepth 1 -name '.morvel-*')" ] || fail "a new file was left beside the target"
pass "300 pairs replacing one target at once: all succeeded, one whole job left"
