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
  ENVIRONMENT FILES "EXIT STATUS" EXAMPLES BUGS AUTHORS "REPORTING BUGS" "SEE ALSO"; do
  grep -qx "$section" .e2e/rendered || fail "man -l shows no section $section"
done
width=$(LC_ALL=C.UTF-8 wc -L <.e2e/rendered)
[ "$width" -le 80 ] || fail "man -l with MANWIDTH=80 renders lines of $width columns"
pass "man -l renders every section within 80 columns"

# SEE ALSO names the tools a reader uses beside it.
see_also=$(sed -n '/^SEE ALSO$/,$p' .e2e/rendered | tr -s ' \n' ' ' | sed 's/‐ //g')
for tool in fmt fold pr iconv less unix2dos lp lpstat; do
  grep -qE "(^| )$tool\(1\)" <<<"$see_also" || fail "SEE ALSO does not name $tool(1): $see_also"
done
pass "SEE ALSO names fmt, fold, pr, iconv, less, unix2dos, lp and lpstat"

# One size of terminal in every document: 40 x 12 at least.
for document in README.md doc/README.user doc/morvel.1; do
  grep -q "40 x 12" "$SOURCE/$document" || fail "$document does not say 40 x 12"
  if grep -Eq "40 x 24|40 columns and 24 rows" "$SOURCE/$document"; then
    fail "$document still asks for 24 rows"
  fi
done
pass "README.md, doc/README.user and the manual all ask for 40 x 12"

# The user's README names its pipelines by what they do, not by a count the list no longer
# keeps; the README names the log of scripts/start's build.
if grep -q "the first pipeline" "$SOURCE/doc/README.user"; then
  fail "doc/README.user counts its pipelines"
fi
grep -qF "build/start.log" "$SOURCE/README.md" || fail "README.md does not name build/start.log"
pass "the READMEs say what their commands do and where the start's build log is"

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
