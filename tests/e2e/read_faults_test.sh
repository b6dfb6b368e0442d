# A long outline with a byte that no read may cover (as a file system that answers each request
# as one fails a whole request for a sector it cannot read): the job ends after the same bytes,
# with the same report, whether it prints on one thread (to standard output, -o -, which takes
# no chunks) or in chunks on several threads (a disk file written behind), wherever the byte lies.
e2e_dir=$(cd "$(dirname "$0")" && pwd)
source "$e2e_dir/lib.sh" "$1"
source "$e2e_dir/fault_lib.sh"

FAILING_READS=${3:-}
if [ -z "$FAILING_READS" ] || [ ! -f "$FAILING_READS" ]; then
  echo "usage: bash $0 MORVEL PAUSE_LIBRARY /path/to/libmorvel_failing_reads.so" >&2
  exit 2
fi

write_long_outline BIG.TLO 300000
inode=$(stat -c %i BIG.TLO)
outline_bytes=$(stat -c %s BIG.TLO)
for bad in 100 65536 $((3 << 20)) $((9 << 20)) $((20 << 20)) $((outline_bytes - 5)); do
  failing=("LD_PRELOAD=$FAILING_READS" "MORVEL_E2E_BAD_INODE=$inode" "MORVEL_E2E_BAD_BYTE=$bad"
    "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
  status=0
  env "${failing[@]}" "$MORVEL" -o - big >.e2e/one.out 2>.e2e/one.err || status=$?
  expect_status 1 "$status" "byte $bad, on one thread"
  grep -Eq '^morvel: big\.TLO: Disk Media Error in ' .e2e/one.err ||
    fail "byte $bad, on one thread: $(cat .e2e/one.err)"
  rm -f chunked.txt
  status=0
  env "${failing[@]}" "$MORVEL" -o chunked.txt big >.e2e/chunked.out 2>.e2e/chunked.err || status=$?
  expect_status 1 "$status" "byte $bad, in chunks"
  same_bytes .e2e/one.err .e2e/chunked.err "byte $bad: the report in chunks"
  if grep -q 'in OutlineReader.open$' .e2e/one.err; then
    # The outline's first record cannot be read: no target is opened.
    [ ! -e chunked.txt ] && [ ! -s .e2e/one.out ] || fail "byte $bad: a target after a failed open"
    pass "a read error at byte $bad: the open fails on both paths"
    continue
  fi
  [ $(($(stat -c %s chunked.txt) % 128)) = 0 ] || fail "byte $bad, in chunks: not whole records"
  body_of chunked.txt .e2e/chunked.body
  same_bytes .e2e/one.out .e2e/chunked.body "byte $bad: the bytes printed in chunks"
  pass "a read error at byte $bad: $(stat -c %s .e2e/one.out) bytes and \"$(cat .e2e/one.err)\" on both paths"
done
