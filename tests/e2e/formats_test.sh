# Outlines of other programs on the command line: every example outline written in each format
# and read back gives the .TLO it was, byte for byte, and prints the same bytes; the warning
# line for characters without a byte; faults reported naming the line; an OPML file whose
# entity lies outside it refused without a read of that file (a FIFO, which a read would wait
# on for ever); targets of --to as the name rules and the outline allow.
EXAMPLES=$(cd "$(dirname "$0")/../../examples" && pwd) || exit 1
source "$(dirname "$0")/lib.sh" "$1"

mapfile -t examples < <(git -C "$EXAMPLES" ls-files -- '*.TLO' | sed "s|^|$EXAMPLES/|")
[ ${#examples[@]} -ge 4 ] || fail "only ${#examples[@]} examples in $EXAMPLES"

# run STATUS COMMAND...: runs morvel with the arguments, standard output in .e2e/out and
# standard error in .e2e/err, and fails unless it exits with STATUS.
run() {
  local want=$1 status=0
  shift
  timeout 60 "$MORVEL" "$@" >.e2e/out 2>.e2e/err || status=$?
  [ "$status" = "$want" ] || fail "morvel $* exited with $status, not $want: $(cat .e2e/err)"
}

# Each format by its extension (a name of more than 8 + 3 being the host file of that name),
# but text, which has none and is named by --from.
declare -A file_of=([text]=X.TXT [markdown]=notes.markdown [org]=X.org [opml]=Plan.opml)
declare -A from_of=([text]="-f text" [markdown]="" [org]="" [opml]="")

for example in "${examples[@]}"; do
  cp "$example" .
  name=$(basename "$example")
  run 0 -o - "$name"
  cp .e2e/out .e2e/printed
  for format in text markdown org opml; do
    file=${file_of[$format]}
    run 0 -t "$format" "$name"
    [ ! -s .e2e/err ] || fail "$name to $format: standard error: $(cat .e2e/err)"
    cp .e2e/out "$file"
    # shellcheck disable=SC2086
    run 0 ${from_of[$format]} -t tlo "$file" -o BACK.TLO
    cmp -s "$name" BACK.TLO || fail "$name through $format is not the same .TLO: $(cmp "$name" BACK.TLO)"
    # shellcheck disable=SC2086
    run 0 ${from_of[$format]} -o - "$file"
    cmp -s .e2e/printed .e2e/out || fail "$name as $format prints other bytes than the .TLO"
  done
done
pass "${#examples[@]} examples through text, markdown, org and opml: the same .TLO, the same print"

# --to writes UTF-8: the glyphs of the code page's letters.
printf '.00001 1  Caf\202\r\n' >CAFE.TLO
run 0 -t markdown cafe
[ "$(cat .e2e/out)" = "# Café" ] || fail "-t markdown cafe wrote: $(cat .e2e/out)"
pass "--to writes the code page's letters as UTF-8"

# One warning line for what has no byte; the print goes on.
printf '# Caf\xc3\xa9 \xe2\x82\xac \xe2\x98\xba\n\n- \xe4\xb8\xad\n' >GLYPHS.MD
run 0 -t tlo glyphs.md
[ "$(cat .e2e/out)" = "$(printf '.00001 1  Caf\202 ? ?\r\n.00002 2  ?\r')" ] \
  || fail "glyphs.md as a .TLO: $(od -c .e2e/out)"
[ "$(cat .e2e/err)" = 'morvel: glyphs.md: 3 characters without a code page 437 byte read as "?"' ] \
  || fail "the warning: $(cat .e2e/err)"
pass "characters without a byte are '?', counted in one warning line"

# A file that is not UTF-8, a level past 99: conditions naming the line.
printf '* One\n* T\xffo\n' >BAD.ORG
run 1 -o - bad.org
grep -qx 'morvel: bad.org: Disk Media Error in OrgReader.nextHeading, line 2: not UTF-8' .e2e/err \
  || fail "not UTF-8: $(cat .e2e/err)"
printf '<opml><body>\n<outline text="A">\n</body></opml>\n' >broken.opml
run 1 -o - broken.opml
grep -qx 'morvel: broken.opml: Disk Media Error in OpmlReader.read, line 3: mismatched tag' .e2e/err \
  || fail "broken OPML: $(cat .e2e/err)"
pass "a file not UTF-8 and broken XML are conditions naming the line"

# An external entity is never read: its file is a FIFO nobody writes, which a read would wait
# on until the time-out.
mkfifo secret
printf '<!DOCTYPE opml [<!ENTITY x SYSTEM "secret">]>\n<opml><body><outline text="&x;"/></body></opml>\n' >entity.opml
run 1 -o - entity.opml
grep -qx 'morvel: entity.opml: Disk Media Error in OpmlReader.read, line 1: declares an entity, which is never expanded' .e2e/err \
  || fail "the entity: $(cat .e2e/err)"
[ ! -s .e2e/out ] || fail "something was printed: $(cat .e2e/out)"
pass "a DOCTYPE declaring an external entity is refused, the entity's file never opened"

# Targets of --to: a disk file replaced, never the outline, never a device.
run 0 -t org cafe -o CAFE.ORG
[ "$(cat CAFE.ORG)" = "* Café" ] || fail "CAFE.ORG: $(cat CAFE.ORG)"
run 1 -t tlo cafe -o CAFE.TLO
grep -qx 'morvel: CAFE.TLO: File already open in OutlineWriter.open' .e2e/err || fail "the outline as target: $(cat .e2e/err)"
[ "$(od -An -tx1 CAFE.TLO | tr -d ' \n')" = 2e303030303120312020436166820d0a ] \
  || fail "the outline was touched: $(od -c CAFE.TLO)"
run 1 -t text cafe -o LPT1:
grep -qx 'morvel: LPT1:: Bad file mode in OutlineWriter.open' .e2e/err || fail "a device as target: $(cat .e2e/err)"
run 2 -t text --width=40 cafe
grep -q -- '--width' .e2e/err || fail "--width with --to: $(cat .e2e/err)"
pass "--to writes a disk file, refuses the outline itself and devices, takes no print settings"

# Several outlines with --to are one document of the format, their headings in order; a target
# by a host path.
mkdir out
run 0 -t opml PLAN.TLO AGENDA.TLO -o out/both.opml
[ "$(grep -c '<opml' out/both.opml)" = 1 ] || fail "not one OPML document: $(head -n 3 out/both.opml)"
run 0 -t tlo out/both.opml
cut -c7- .e2e/out >.e2e/both
cat PLAN.TLO AGENDA.TLO | cut -c7- >.e2e/expected
cmp -s .e2e/expected .e2e/both || fail "the two outlines did not come back in order: $(diff .e2e/expected .e2e/both | head)"
pass "several outlines with --to: one document, every heading in order"

# The README's commands.
cp PLAN.TLO plan.TLO 2>/dev/null || true
run 0 -t opml plan
cp .e2e/out plan.opml
run 0 -t tlo plan.opml -o NOTES.TLO
cmp -s PLAN.TLO NOTES.TLO || fail "plan through plan.opml is not plan"
run 0 -t markdown plan -o notes.md
run 0 --width=60 -o - notes.md
cp .e2e/out .e2e/md.printed
run 0 --width=60 -o - plan
cmp -s .e2e/out .e2e/md.printed || fail "notes.md does not print as plan does"
pass "the README's commands: -t opml, -t tlo -o NOTES.TLO, --width=60 notes.md"
