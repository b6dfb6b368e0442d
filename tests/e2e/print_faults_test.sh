# Faults of whole jobs on real devices and disks: /dev/full as the printer, a printer path that
# cannot be opened, print targets that lead back to the outline, a disk that fills up and a
# read-only disk. Each ends the program with its report and status 1, and nothing is lost or
# overwritten that should not be.
source "$(dirname "$0")/lib.sh" "$1"

cp "$FIXTURES/BUDGET.TLO" .
budget_job=(budget "" "" "" "" "" "" "" "")

# expect_report NAME STATUS PATTERN: status 1 and a report line matching PATTERN (a regex).
expect_report() {
  expect_status 1 "$2" "$1"
  grep -Eq "^$3\$" .e2e/batch.out || fail "$1: no report '$3' in: $(cat .e2e/batch.out)"
  pass "$1: '$3' and status 1"
}

status=$(MORVEL_LPT1=/dev/full batch "${budget_job[@]}")
expect_report "/dev/full as the printer" "$status" "Out of Paper in PrintChannel\.endLine"

status=$(MORVEL_LPT1="$tmp/no/such/directory/printer" batch "${budget_job[@]}")
expect_report "a printer path that cannot be opened" "$status" \
  "Device Unavailable in PrintChannel\.open"

# Another name for the outline, through a hard link or a symbolic link, in any case.
ln BUDGET.TLO twin.txt
ln -s BUDGET.TLO link.txt
for target in twin.txt LINK.TXT Budget.Tlo; do
  status=$(batch budget "$target" "" "" "" "" "" "" "")
  expect_report "printing onto the outline as $target" "$status" \
    "File already open in PrintChannel\.open"
done
same_bytes "$FIXTURES/BUDGET.TLO" BUDGET.TLO "the outline after the refused targets"
[ -L link.txt ] || fail "the symbolic link was replaced"

# The disks below are tmpfs mounts in a private mount namespace, gone when the job is over.
for i in $(seq 1 1500); do
  printf '.00001 1  Heading %d of an outline far too long for a small disk\r\n' "$i"
done >BIG.TLO
# Numbering off: 1500 level-1 headings are more than the alpha labels can count.
big_job=(big A:OUT.TXT "" "" "" n "" "")
status=$(MORVEL_DRIVE_A="$tmp" batch big ref.out "" "" "" n "" "")
expect_status 0 "$status" "the big outline to an ordinary disk"
[ "$(stat -c %s ref.out)" -gt 32768 ] || fail "the big outline is too small to fill the disk"

mkdir small
# on_small_disk MOUNT_OPTIONS SETUP ANSWER...: runs a batch job with drive A a fresh tmpfs,
# after the shell commands SETUP; the drive's files are copied to .e2e/small afterwards.
on_small_disk() {
  local options=$1 setup=$2
  shift 2
  printf '%s\n' "$@" >.e2e/batch.in
  rm -rf .e2e/small
  local got=0
  unshare -m --propagation private bash -c "
    mount -t tmpfs -o '$options' tmpfs '$tmp/small' || exit 77
    cd '$tmp/small' && $setup && cd '$tmp' || exit 78
    status=0
    MORVEL_DRIVE_A='$tmp/small' timeout '$E2E_TIMEOUT' '$MORVEL' <.e2e/batch.in \
      >.e2e/batch.out 2>.e2e/batch.err || status=\$?
    cp -a '$tmp/small' .e2e/small
    exit \$status" || got=$?
  echo "$got"
}

if ! unshare -m --propagation private true 2>/dev/null; then
  echo "SKIP ($TEST_NAME): no private mount namespace here; the disk faults were not tried"
  exit 0
fi
status=$(on_small_disk size=16k true "${big_job[@]}")
if [ "$status" = 77 ]; then
  echo "SKIP ($TEST_NAME): cannot mount a tmpfs here; the disk faults were not tried"
  exit 0
fi
expect_report "a disk that fills up" "$status" "Disk full in PrintChannel\.writeText"
[ -e .e2e/small/OUT.TXT ] || fail "no file on the full disk"
size=$(stat -c %s .e2e/small/OUT.TXT)
[ "$size" -gt 0 ] && [ $((size % 128)) = 0 ] || fail "the full disk's file has $size bytes"
cmp -s -n "$size" ref.out .e2e/small/OUT.TXT || fail "the full disk's file is not the job's start"
pass "the file on the full disk holds $size bytes of whole records"

status=$(on_small_disk size=64k "printf old >OLD.TXT && mount -o remount,ro '$tmp/small'" \
  big A:old.txt "" "" "" n "" "")
expect_report "a read-only disk" "$status" "Disk Write Protect in PrintChannel\.open"
[ "$(cat .e2e/small/OLD.TXT)" = old ] || fail "the file on the read-only disk changed"
