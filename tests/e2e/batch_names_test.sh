# The names of a Linux directory in batch mode:
# - an answer line of UTF-8 is taken as the code page 437 bytes its characters give, as when
#   typed at a terminal, and any other line byte for byte;
# - files whose names no 8 + 3 name reaches are listed as short aliases, which open them;
# - a print target typed like an alias is a new file of that name, the long-named file untouched.
source "$(dirname "$0")/lib.sh" "$1"

defaults=("" "" "" "" "" "" "")  # the settings after the print target
cp "$FIXTURES/BUDGET.TLO" "Résumé.TLO"
disk_file "$FIXTURES/BUDGET.expected" .e2e/budget.disk

status=$(batch "Résumé" "résumé.txt" "${defaults[@]}" "")
expect_status 0 "$status" "the job from a UTF-8 line"
grep -qx "Résumé  .TLO " .e2e/batch.out || fail "the listing: $(cat .e2e/batch.out)"
grep -qx "  TLO File to Print <CR to end>? Résumé" .e2e/batch.out \
  || fail "the answer is not echoed as typed: $(cat .e2e/batch.out)"
grep -q "Printing Résumé.TLO to résumé.txt" .e2e/batch.out || fail "no job screen: $(cat .e2e/batch.out)"
same_bytes .e2e/budget.disk "résumé.txt" "the print of Résumé.TLO"
rm "résumé.txt"
pass "a UTF-8 line names the file that typing it names"

# The code page's own bytes still name it; a line with a character the code page lacks is taken
# byte for byte (and then names no file).
printf 'R\202sum\202\nout.txt\n\n\n\n\n\n\n\n' >.e2e/batch.in
timeout "$E2E_TIMEOUT" "$MORVEL" <.e2e/batch.in >.e2e/batch.out 2>.e2e/batch.err || fail "the job from code page bytes"
same_bytes .e2e/budget.disk out.txt "the print from code page bytes"
rm out.txt
status=$(batch "Résumé€" "")
expect_status 0 "$status" "a line that is not all code page characters"
grep -qx "  TLO File to Print <CR to end>? R├⌐sum├⌐Γé¼" .e2e/batch.out \
  || fail "the line was not taken byte for byte: $(cat .e2e/batch.out)"
pass "code page bytes are taken as they are, and so is a line the code page cannot hold"

# A directory of long and short names.
rm "Résumé.TLO"
printf '.00001 1  Second plan\r\n' >"project plan 2.tlo"
cp "$FIXTURES/BUDGET.TLO" projectplan.tlo
cp "project plan 2.tlo" .e2e/plan2
printf '.00001 1  Notes\r\n' >notes.tlo
printf '.00001 1  Archive\r\n' >archive.tlo.bak
status=$(batch)
expect_status 0 "$status" "the start screen"
listing=$(sed -n 3p .e2e/batch.out)
for entry in "PROJEC~1.TLO" "PROJEC~2.TLO" "notes   .tlo" "ARCHIV~1.BAK"; do
  [[ $listing == *"$entry"* ]] || fail "no '$entry' in the listing '$listing'"
done
[ ${#listing} = $((4 * 13)) ] || fail "the listing is not four entries: '$listing'"
pass "long names are listed as their aliases"

status=$(batch "projec~2" out.txt "${defaults[@]}" "")
expect_status 0 "$status" "the job from an alias"
grep -q "Printing projec~2.TLO to out.txt" .e2e/batch.out || fail "no job screen: $(cat .e2e/batch.out)"
same_bytes .e2e/budget.disk out.txt "the print of projectplan.tlo through its alias"
rm out.txt
pass "an alias typed in lower case opens its file"

status=$(batch notes "projec~1.tlo" "${defaults[@]}" "")
expect_status 0 "$status" "the job to a target named like an alias"
same_bytes .e2e/plan2 "project plan 2.tlo" "the long-named file after a job to its alias"
[ -f "projec~1.tlo" ] || fail "no new file projec~1.tlo: $(ls)"
grep -q "Notes" "projec~1.tlo" || fail "projec~1.tlo does not hold the job"
status=$(batch)
listing=$(sed -n 3p .e2e/batch.out)
for entry in "projec~1.tlo" "PROJEC~2.TLO" "PROJEC~3.TLO"; do
  [[ $listing == *"$entry"* ]] || fail "no '$entry' in the listing '$listing' after the job"
done
pass "a target typed like an alias is a new file of that name"
