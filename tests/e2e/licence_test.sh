# The licence: LICENSE and the Debian copyright file agree (scripts/check-licence), and the check
# refuses each way of their disagreeing, made on copies of the two files.
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/lib.sh" "$1"
check=$SOURCE/scripts/check-licence

"$check" "$SOURCE/packaging/copyright" "$SOURCE/LICENSE" >.e2e/check.out 2>&1 \
  || fail "LICENSE and packaging/copyright disagree: $(cat .e2e/check.out)"
pass "LICENSE and packaging/copyright agree"

# file<TAB>sed expression that makes the two disagree<TAB>what the check must say
faults=(
  "copyright	s/^Copyright: 2026 /Copyright: 2025 /	names '2025 The MORVEL developers'"
  "LICENSE	s/The MORVEL developers/MORVEL maintainers/	LICENSE '2026 MORVEL maintainers'"
  "LICENSE	/^Copyright (c)/d	has no line 'Copyright (c) YEAR HOLDER'"
  "copyright	0,/^License: Expat\$/s//License: MIT/	is 'MIT', not Expat"
  "copyright	s/^ in the Software without/ in any Software without/	licence text differs"
  "copyright	s/^ \\.\$/ /	licence text differs"
  "LICENSE	\$d	licence text differs"
  "copyright	1s/1\\.0/0.1/	not in the machine-readable format"
)
for entry in "${faults[@]}"; do
  IFS='	' read -r file expression message <<<"$entry"
  cp "$SOURCE/packaging/copyright" copyright
  cp "$SOURCE/LICENSE" LICENSE
  sed -i "$expression" "$file"
  ! cmp -s "$file" "$SOURCE/$([ "$file" = LICENSE ] && echo LICENSE || echo packaging/copyright)" \
    || fail "the case '$expression' changes nothing in $file"
  status=0
  "$check" copyright LICENSE >.e2e/check.out 2>&1 || status=$?
  [ "$status" = 1 ] || fail "'$expression' on $file: the check exited with $status"
  grep -qF -- "$message" .e2e/check.out || fail "'$expression' on $file: $(cat .e2e/check.out)"
done
pass "the check refuses ${#faults[@]} ways of disagreeing"
