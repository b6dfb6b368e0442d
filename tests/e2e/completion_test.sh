# The bash completion, completion/morvel.bash, loaded into bash with Debian's bash-completion as
# an interactive shell has it: each line of the table is completed where its cursor stands at the
# end, in a directory of outlines (in any case), other files and directories, and must offer
# exactly the words given (in any order), "=" options leaving the cursor after the "=". Names and
# devices match whatever the case of their ASCII letters, as morvel matches them; directories are
# offered with a "/" to go on into (the cursor staying after it), and a path is completed as it
# stands; a long name is offered as it is, for the command line takes it so.
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/lib.sh" "$1"

helpers=/usr/share/bash-completion/bash_completion
[ -r "$helpers" ] || fail "$helpers is missing (Debian's bash-completion package)"

mkdir dir && cd dir
touch AGENDA.TLO plan.tlo Trip.Tlo Ideas.Org notes.txt LPT.DOC .HIDDEN.TLO '*' ProjectPlanning.TLO
mkdir BOOKS.TLO OLD OLD/sub
touch OLD/Minutes.TLO OLD/minutes.txt OLD/Other.tlo

# line<TAB>the words offered, sorted and joined by blanks ("-" for none)<TAB>nospace or "-"
cases=(
  "morvel 	AGENDA.TLO BOOKS.TLO/ Ideas.Org OLD/ ProjectPlanning.TLO Trip.Tlo plan.tlo	nospace"
  "morvel Pro	ProjectPlanning.TLO	-"
  "morvel O	OLD/	nospace"
  "morvel OLD/	OLD/Minutes.TLO OLD/Other.tlo OLD/sub/	nospace"
  "morvel OLD/M	OLD/Minutes.TLO	-"
  "morvel ./p	./plan.tlo	-"
  "morvel -o OLD/m	OLD/minutes.txt	-"
  "morvel -o OLD/	OLD/Minutes.TLO OLD/Other.tlo OLD/minutes.txt OLD/sub/	nospace"
  "morvel p	ProjectPlanning.TLO plan.tlo	-"
  "morvel -o x.txt A	AGENDA.TLO	-"
  "morvel --numbering=n T	Trip.Tlo	-"
  "morvel -o 	* AGENDA.TLO BOOKS.TLO/ Ideas.Org LPT.DOC LPT1: LPT2: LPT3: OLD/ ProjectPlanning.TLO SCRN: Trip.Tlo notes.txt plan.tlo	nospace"
  "morvel -o L	LPT.DOC LPT1: LPT2: LPT3:	-"
  "morvel -o LPT2	LPT2:	-"
  "morvel -o S	SCRN:	-"
  "morvel -o lpt3	LPT3:	-"
  "morvel -o lpt3:	-	-"
  "morvel -o LPT3:	-	-"
  "morvel a	AGENDA.TLO	-"
  "morvel PL	plan.tlo	-"
  "morvel -o N	notes.txt	-"
  "morvel --output=	* AGENDA.TLO BOOKS.TLO/ Ideas.Org LPT.DOC LPT1: LPT2: LPT3: OLD/ ProjectPlanning.TLO SCRN: Trip.Tlo notes.txt plan.tlo	nospace"
  "morvel --output=LPT	LPT.DOC LPT1: LPT2: LPT3:	-"
  "morvel --output n	notes.txt	-"
  "morvel --numbering=	n y	-"
  "morvel --numbering 	n y	-"
  "morvel --style=	A N S	-"
  "morvel --style N	N	-"
  "morvel --style=s	S	-"
  "morvel --numbering Y	y	-"
  "morvel --indent 	-	-"
  "morvel --width=	-	-"
  "morvel --num	--numbering=	nospace"
  "morvel --s	--separation= --spacing= --style=	nospace"
  "morvel --o	--output=	nospace"
  "morvel --h	--help	-"
  "morvel --v	--version	-"
  "morvel -	--from= --help --indent= --margin= --numbering= --output= --separation= --spacing= --style= --to= --version --width= -V -f -h -o -t	-"
  "morvel --t	--to=	nospace"
  "morvel -t 	markdown opml org text tlo	-"
  "morvel --to=m	markdown	-"
  "morvel --from=	markdown opml org text	-"
  "morvel -f O	opml org	-"
  "morvel -t tlo I	Ideas.Org	-"
  "morvel -V 	-	-"
)

# The harness splits each line into words as bash does for completion (at blanks, and with "="
# and ":" words of their own, as COMP_WORDBREAKS has them), calls the function that the
# completion registered for morvel, and prints what it offered.
cat >"$tmp/.e2e/harness" <<'HARNESS'
source "$1"
source "$2"
shift 2
compopt() { [ "$*" != "-o nospace" ] || nospace=nospace; }
function=$(complete -p morvel | sed -n 's/.*-F \([^ ]*\) morvel$/\1/p')
[ -n "$function" ] || { echo "no completion function registered for morvel"; exit 1; }
for line in "$@"; do
  set -f  # the words of a line are no patterns
  COMP_WORDS=()
  for word in $line; do
    while [[ $word =~ ^([^=:]*)([=:]+)(.*)$ ]]; do
      [ -z "${BASH_REMATCH[1]}" ] || COMP_WORDS+=("${BASH_REMATCH[1]}")
      COMP_WORDS+=("${BASH_REMATCH[2]}")
      word=${BASH_REMATCH[3]}
    done
    [ -z "$word" ] || COMP_WORDS+=("$word")
  done
  set +f
  [[ $line != *" " ]] || COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  nospace=-
  "$function" morvel "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  offered=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | LC_ALL=C sort | paste -sd ' ')
  printf '%s\t%s\t%s\n' "$line" "${offered:--}" "$nospace"
done
HARNESS

lines=()
for entry in "${cases[@]}"; do lines+=("${entry%%	*}"); done
status=0
timeout 60 bash --norc --noprofile "$tmp/.e2e/harness" "$helpers" "$SOURCE/completion/morvel.bash" \
  "${lines[@]}" >"$tmp/.e2e/offered" 2>"$tmp/.e2e/harness.err" || status=$?
[ "$status" = 0 ] || fail "the harness exited with $status: $(cat "$tmp/.e2e/offered" "$tmp/.e2e/harness.err")"
[ ! -s "$tmp/.e2e/harness.err" ] || fail "the completion wrote to standard error: $(cat "$tmp/.e2e/harness.err")"
printf '%s\n' "${cases[@]}" >"$tmp/.e2e/wanted"
diff "$tmp/.e2e/wanted" "$tmp/.e2e/offered" >&2 \
  || fail "completions differ (- wanted, + offered; line, words, nospace)"
pass "${#cases[@]} command lines complete to the options, their values and the outlines"
