# libcups is loaded only when a CUPS printer is needed: a job to a disk file or to a path port
# never loads it, even with CUPS ports configured; the first use of LPT1 without MORVEL_LPT1, or
# of a cups: port, does. The dynamic linker's own log tells which libraries the program loaded.
source "$(dirname "$0")/lib.sh" "$1"

cp "$FIXTURES/BUDGET.TLO" .

# logged ANSWERS...: a batch run (as batch) with the linker's log of loaded files in .e2e/ld.*.
logged() {
  rm -f .e2e/ld.*
  LD_DEBUG=files LD_DEBUG_OUTPUT="$tmp/.e2e/ld" batch "$@"
}
# (grep reads the logs itself: `cat | grep -q` under pipefail fails when grep stops early.)
loaded() { grep -qs "file=$1 " .e2e/ld.*; }
expect_report() {
  grep -q "^$2\$" .e2e/batch.out || fail "$1: no report '$2' in: $(cat .e2e/batch.out)"
}

status=$(MORVEL_LPT2=cups:office MORVEL_LPT3=cups: logged budget budget.out "" "" "" "" "" "" "")
expect_status 0 "$status" "a job to a disk file"
loaded libc.so.6 || fail "the linker's log does not show the libraries loaded: $(cat .e2e/ld.* 2>&1 | head)"
! loaded libcups.so.2 || fail "a job to a disk file loaded libcups"
pass "a job to a disk file does not load libcups, with or without CUPS ports"

status=$(MORVEL_LPT1="$tmp/lpt1.out" logged budget "" "" "" "" "" "" "" "")
expect_status 0 "$status" "a job to a path port"
[ -s lpt1.out ] || fail "nothing printed on the path port"
! loaded libcups.so.2 || fail "a job to a path port loaded libcups"
pass "a job to a path port does not load libcups"

# No server: LPT1 has no default destination to be, and a CUPS port times out.
status=$(logged budget "" "" "" "" "" "" "" "")
expect_status 1 "$status" "a job to LPT1 without MORVEL_LPT1 and without a server"
expect_report "LPT1 without a server" "Device Unavailable in PrintChannel\.open"
loaded libcups.so.2 || fail "asking for LPT1 did not load libcups"
pass "the first use of LPT1 loads libcups to look for the default destination"

status=$(MORVEL_LPT2=cups:office logged budget LPT2: "" "" "" "" "" "" "")
expect_status 1 "$status" "a job to cups:office without a server"
expect_report "cups:office without a server" "Device Timeout in PrintChannel\.endLine"
loaded libcups.so.2 || fail "a job to a CUPS port did not load libcups"
pass "a job to a CUPS port loads libcups"
