# Batch mode (answers from standard input): the start screen as plain text, the end of input as
# the empty answer, and every condition that ends the program shown as its report with status 1.
source "$(dirname "$0")/lib.sh" "$1"

cp "$FIXTURES/BUDGET.TLO" .

status=$(batch)
expect_status 0 "$status" "the end of input"
printf '%s\n' "MORVEL v. 1.2 -- TELSO! Formatting Outline Printer" "" "BUDGET  .TLO " "" \
  "  TLO File to Print <CR to end>? " "" >.e2e/expected
same_bytes .e2e/expected .e2e/batch.out "the start screen in batch mode"
pass "the end of input ends the program with status 0"

# report_case NAME WANT_REPORT ANSWER...: the program ends with status 1 and the report.
report_case() {
  local name=$1 want=$2
  shift 2
  local got
  got=$(batch "$@")
  expect_status 1 "$got" "$name"
  grep -q "^$want in ." .e2e/batch.out \
    || fail "$name: no report '$want in ...' in: $(cat .e2e/batch.out)"
  # The report follows an empty line and is followed by the end sequence's line end.
  tail -n 3 .e2e/batch.out | head -n 1 | grep -qx '' || fail "$name: no line end before the report"
  tail -n 1 .e2e/batch.out | grep -qx '' || fail "$name: no line end after the report"
  pass "$name: '$want' and status 1"
}

report_case "a second missing outline" "File not found" missing nothere
report_case "a device the name rules refuse" "Bad file number" budget "PRN:" "" "" "" "" "" "" ""
report_case "a number out of range" "Overflow" budget "" 1E6
report_case "a device that cannot be written" "Bad file mode" budget "KYBD:" "" "" "" "" "" "" ""
report_case "printing the outline onto itself" "File already open" budget budget.tlo \
  "" "" "" "" "" "" ""
same_bytes "$FIXTURES/BUDGET.TLO" BUDGET.TLO "the outline after printing onto itself"
[ "$(ls)" = BUDGET.TLO ] || fail "files left behind: $(ls)"

# A printer port whose path reaches the open outline, by its own name or through a link, is
# refused as the outline itself is, before a byte is written.
mkdir .e2e/links
ln -s "$PWD/BUDGET.TLO" .e2e/links/symbolic
ln BUDGET.TLO .e2e/links/hard
for port in "$PWD/BUDGET.TLO" .e2e/links/symbolic .e2e/links/hard; do
  MORVEL_LPT1=$port report_case "a printer port on the outline ($port)" "File already open" \
    budget LPT1: "" "" "" "" "" "" ""
  grep -q "^File already open in PrintChannel.open$" .e2e/batch.out \
    || fail "the printer port on the outline: not refused when the port is opened"
  same_bytes "$FIXTURES/BUDGET.TLO" BUDGET.TLO "the outline after printing onto it as a port"
done
rm -r .e2e/links

# A recoverable condition, then a completed job: the next cycle has its recovery again.
status=$(batch missing budget out.txt "" "" "" "" "" "" "" missing budget "" "" "" "" "" "" "" "")
expect_status 1 "$status" "a recovery in each of two cycles, then a report"
disk_file "$FIXTURES/BUDGET.expected" .e2e/expected
same_bytes .e2e/expected out.txt "the job after a recovery"
[ "$(grep -c '^  TLO File to Print <CR to end>? missing$' .e2e/batch.out)" = 2 ] \
  || fail "the second cycle did not recover from its missing outline"
pass "a completed job gives the next cycle its recovery again"
