# A long command-line job under an address space limit (prlimit --as, as `ulimit -v` sets it):
# what the program takes only for speed (threads, larger blocks, chunks) it does without, and the
# job goes on to the same bytes; memory that cannot be had at all is condition 7, "Out of
# memory", reported as every condition is (one line on standard error, status 1), the target
# closed properly. Never an exception's text, never a cut record.
e2e_dir=$(cd "$(dirname "$0")" && pwd)
source "$e2e_dir/lib.sh" "$1"
source "$e2e_dir/fault_lib.sh"

command -v prlimit >/dev/null || { echo "SKIP ($TEST_NAME): no prlimit here"; exit 0; }
# A build that maps its memory as a sanitizer does cannot start under a limit at all.
if ! prlimit --as=$((64 << 20)) "$MORVEL" --version >/dev/null 2>&1; then
  echo "SKIP ($TEST_NAME): this build does not start in 64 MB of address space"
  exit 0
fi

write_long_outline BIG.TLO 300000
expect_status 0 "$(batch big full.txt "" "" "" "" "" "" "")" "the job without a limit"
body_of full.txt .e2e/full.body

# The least address space in which the program starts at all (below it the loader, or the C++
# runtime that cannot even raise an exception, refuses); the job is tried from a little above.
least=0
for ((kb = 4096; kb <= 65536; kb += 256)); do
  if prlimit --as=$((kb << 10)) "$MORVEL" --version >/dev/null 2>&1; then
    least=$kb
    break
  fi
done
[ "$least" -gt 0 ] || fail "the program does not start in 64 MB of address space"

finished=0 reported=0
for kb in $((least + 512)) $((least + 1024)) $((least + 2048)) 12288 16384 20480 24576 28672 \
  34816 40960 49152; do
  [ "$kb" -gt "$least" ] || continue
  mb="$((kb / 1024)).$((kb % 1024 * 10 / 1024))"
  rm -f out.txt
  status=0
  prlimit --as=$((kb << 10)) "$MORVEL" -o out.txt big >.e2e/out 2>.e2e/err || status=$?
  [ ! -s .e2e/out ] || fail "$mb MB: output on standard output"
  if [ "$status" = 0 ]; then
    [ ! -s .e2e/err ] || fail "$mb MB: standard error: $(cat .e2e/err)"
    cmp -s out.txt full.txt || fail "$mb MB: the job did not print the bytes it prints alone"
    finished=$((finished + 1))
    continue
  fi
  expect_status 1 "$status" "$mb MB"
  [ "$(wc -l <.e2e/err)" = 1 ] && grep -Eq '^morvel: ([^:]+: )?Out of memory in [A-Za-z]+(\.[A-Za-z]+)?$' .e2e/err ||
    fail "$mb MB: the report is not condition 7's: $(cat .e2e/err)"
  if [ -e out.txt ]; then
    size=$(stat -c %s out.txt)
    [ $((size % 128)) = 0 ] || fail "$mb MB: $size bytes, not whole records"
    body_of out.txt .e2e/body
    cmp -s -n "$(stat -c %s .e2e/body)" .e2e/body .e2e/full.body ||
      fail "$mb MB: the target is not the job's start"
  fi
  reported=$((reported + 1))
done
[ "$finished" -gt 0 ] || fail "no limit let the job finish"
pass "address space limits from $((least / 1024)) to 48 MB: $finished jobs finished, $reported reported Out of memory"
