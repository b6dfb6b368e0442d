# scripts/start's choice of LPT1:, seen through its dry run (which builds and starts nothing):
# with no MORVEL_LPT1 and no default CUPS destination (lpstat missing, failing, silent, or
# saying there is none) it points LPT1: at build/lpt1.txt of the source tree, by its absolute
# path, and says so in one line; a MORVEL_LPT1 of the user's or a default CUPS destination is
# left as it is, without a word. The lpstat it asks is a fake on PATH.
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/lib.sh" "$1"
start=$SOURCE/scripts/start
file=$SOURCE/build/lpt1.txt
notice="LPT1: prints to $file (no MORVEL_LPT1, no CUPS default)"

# A PATH of the few tools the dry run needs, and nothing else (no lpstat).
mkdir bin
for tool in bash dirname timeout sleep cat; do ln -s "$(command -v "$tool")" "bin/$tool"; done

# fake_lpstat KIND: an lpstat in bin/ that answers `lpstat -d` as KIND says.
fake_lpstat() {
  rm -f bin/lpstat
  case $1 in
    none) return ;;
    default) printf '#!/bin/sh\necho "system default destination: office"\n' >bin/lpstat ;;
    nodefault) printf '#!/bin/sh\necho "no system default destination"\n' >bin/lpstat ;;
    failing) printf '#!/bin/sh\necho "lpstat: Bad file descriptor" >&2\nexit 1\n' >bin/lpstat ;;
    silent) printf '#!/bin/sh\nexec sleep 600\n' >bin/lpstat ;;
  esac
  chmod +x bin/lpstat
}

mkdir outlines
# lpstat|MORVEL_LPT1 before ("-" unset, empty set)|after ("-" unset)|notice shown (y/n)
cases=(
  "none|-|$file|y"
  "nodefault|-|$file|y"
  "failing|-|$file|y"
  "silent|-|$file|y"
  "nodefault||$file|y"
  "default|-|-|n"
  "nodefault|/tmp/printer.txt|/tmp/printer.txt|n"
  "none|cups:|cups:|n"
  "default|cups:office|cups:office|n"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r lpstat before after shown <<<"$entry"
  fake_lpstat "$lpstat"
  environment=(env -i "PATH=$tmp/bin" "HOME=$tmp" "CUPS_SERVER=$CUPS_SERVER")
  [ "$before" = - ] || environment+=("MORVEL_LPT1=$before")
  status=0
  timeout "$E2E_TIMEOUT" "${environment[@]}" bash "$start" --dry-run outlines >.e2e/out 2>.e2e/err \
    || status=$?
  what="lpstat $lpstat, MORVEL_LPT1 '$before'"
  [ "$status" = 0 ] || fail "$what: exit status $status: $(cat .e2e/out .e2e/err)"
  [ ! -s .e2e/err ] || fail "$what: standard error: $(cat .e2e/err)"
  {
    [ "$shown" = n ] || echo "$notice"
    echo "directory: $tmp/outlines"
    if [ "$after" = - ]; then echo "MORVEL_LPT1 unset"; else echo "MORVEL_LPT1=$after"; fi
  } >.e2e/wanted
  diff .e2e/wanted .e2e/out >&2 || fail "$what: the dry run says otherwise (- wanted, + said)"
done
pass "LPT1: goes to build/lpt1.txt exactly when nothing else is behind it (${#cases[@]} cases)"

status=0
timeout "$E2E_TIMEOUT" bash "$start" --dry-run no-such-dir >.e2e/out 2>.e2e/err || status=$?
expect_status 2 "$status" "a directory that does not exist"
grep -qF "'no-such-dir' is not a directory" .e2e/err || fail "no message: $(cat .e2e/err)"
pass "a directory that does not exist is refused"

# A real start (of the program under test, without a build): the notice is said again after
# MORVEL ends, as its last line, so the start screen cannot scroll it away; the status is
# MORVEL's.
mkdir -p tree/scripts tree/build listed
cp "$FIXTURES/BUDGET.TLO" listed/
cp "$start" tree/scripts/start
ln -s "$MORVEL" tree/build/morvel
fake_lpstat none
status=0
timeout "$E2E_TIMEOUT" env -i "PATH=$tmp/bin" "HOME=$tmp" "CUPS_SERVER=$CUPS_SERVER" \
  bash tree/scripts/start --no-build listed </dev/null >.e2e/out 2>.e2e/err || status=$?
cat .e2e/err >&2
expect_status 0 "$status" "scripts/start --no-build"
notice="LPT1: prints to $tmp/tree/build/lpt1.txt (no MORVEL_LPT1, no CUPS default)"
[ "$(head -n 1 .e2e/out)" = "$notice" ] || fail "the first line: $(head -n 1 .e2e/out)"
[ "$(tail -n 1 .e2e/out)" = "$notice" ] || fail "the last line: $(tail -n 1 .e2e/out)"
grep -q "TLO File to Print" .e2e/out || fail "MORVEL did not start: $(cat .e2e/out .e2e/err)"
pass "scripts/start says where LPT1: prints before MORVEL starts and again after it ends"
