# The manual page, doc/morvel.1: no warning from mandoc's linter or from groff, rendered by man
# with every section a reader looks for, the program's version in its title line, and every
# environment variable that the program reads and every option that --help names described.
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/lib.sh" "$1"
page=$SOURCE/doc/morvel.1

status=0
mandoc -Tlint "$page" >.e2e/lint 2>&1 || status=$?
[ "$status" = 0 ] && [ ! -s .e2e/lint ] || fail "mandoc -Tlint (status $status): $(cat .e2e/lint)"
groff -man -ww -z "$page" >.e2e/groff 2>&1 || fail "groff failed: $(cat .e2e/groff)"
[ ! -s .e2e/groff ] || fail "groff warns: $(cat .e2e/groff)"
pass "mandoc -Tlint and groff -ww find nothing to warn about"

MANWIDTH=80 man -l "$page" >.e2e/rendered 2>.e2e/man.err || fail "man -l failed: $(cat .e2e/man.err)"
[ ! -s .e2e/man.err ] || fail "man -l warns: $(cat .e2e/man.err)"
grep -qx '       morvel - print TELSO! outline files as formatted documents' .e2e/rendered \
  || fail "no NAME line in: $(head -n 5 .e2e/rendered)"
for section in NAME SYNOPSIS DESCRIPTION "THE PRINT JOB" SETTINGS KEYS "BATCH MODE" OPTIONS \
  ENVIRONMENT FILES "EXIT STATUS" EXAMPLES BUGS; do
  grep -qx "$section" .e2e/rendered || fail "man -l shows no section $section"
done
width=$(LC_ALL=C.UTF-8 wc -L <.e2e/rendered)
[ "$width" -le 80 ] || fail "man -l with MANWIDTH=80 renders lines of $width columns"
pass "man -l renders every section within 80 columns"

version=$("$MORVEL" --version | sed -n '1s/^morvel (MORVEL) //p')
[ -n "$version" ] || fail "--version names no version"
title_version=$(sed -n 's/^\.TH MORVEL 1 [^ ]* "morvel \([^"]*\)".*/\1/p' "$page")
[ "$title_version" = "$version" ] || fail "the title line says '$title_version', the program $version"
pass "the title line carries the program's version, $version"

# The variables are the MORVEL_ names quoted in the program's source; a "?" stands for the drive
# letters A to Y, so the first and the last are looked for. README.md must name them too.
tr -s ' \n' ' ' <.e2e/rendered >.e2e/flat
variables=$(grep -rhoE '"MORVEL_[A-Z0-9_?]+"' "$SOURCE/src" | tr -d '"' | sort -u)
[ -n "$variables" ] || fail "no MORVEL_ variable found in the source"
for variable in $variables; do
  names=$variable
  if [[ $variable == *'?' ]]; then names="${variable%\?}A ${variable%\?}Y"; fi
  for name in $names; do
    grep -qF "$name" .e2e/flat || fail "the manual page does not describe $name"
    grep -qF "$name" "$SOURCE/README.md" || fail "README.md does not name $name"
  done
done
pass "every environment variable is described: $(echo $variables)"

"$MORVEL" --help >.e2e/help
options=$(grep -oE -- '(^|[^[:alnum:]-])--?[[:alpha:]][[:alnum:]-]*' .e2e/help \
  | sed 's/^[^-]*//' | sort -u)
[ -n "$options" ] || fail "--help names no option"
for option in $options; do
  grep -qE -- "(^|[^[:alnum:]-])$option([^[:alnum:]-]|\$)" .e2e/flat \
    || fail "the manual page does not describe $option, which --help names"
done
pass "every option that --help names is described: $(echo $options)"
