# The example outlines in examples/ (those git tracks): each is a DOS text file of heading lines only, named so that
# it can be typed without its extension, with a level-0 title, levels 0 to 4 and a heading that
# wraps; and each prints in every numbering style, to a disk file and to the screen (batch mode),
# without a condition: every word of every heading printed once, in order, behind a label of its
# style, and the program back at its start screen and ended by the empty answer with status 0.
EXAMPLES=$(cd "$(dirname "$0")/../../examples" && pwd) || exit 1
source "$(dirname "$0")/lib.sh" "$1"

TITLE="MORVEL v. 1.2 -- TELSO! Formatting Outline Printer"

# The examples are the files that git tracks there: the prints of a job run in examples/ are not.
git -C "$EXAMPLES" rev-parse --is-inside-work-tree >/dev/null 2>&1 \
  || fail "$EXAMPLES is not in a git checkout: the tracked examples are not known"
mapfile -t examples < <(git -C "$EXAMPLES" ls-files -- . | sed "s|^|$EXAMPLES/|")
[ ${#examples[@]} -ge 4 ] || fail "only ${#examples[@]} examples in $EXAMPLES"

# check_outline FILE: every line a heading line of the usual layout, ended by CR LF.
check_outline() {
  local file=$1 name
  name=$(basename "$file")
  [[ $name =~ ^[A-Z0-9_]{1,8}\.TLO$ ]] || fail "$name: not an 8 + 3 name with the extension .TLO"
  [ "$(last_bytes 2 "$file")" = 0d0a ] || fail "$name: the last line does not end in CR LF"
  # Split at line feeds, every line must end in a carriage return and hold no other.
  local problem
  problem=$(awk '
    function bad(what) { print "line " NR ": " what; failed = 1; exit }
    !/\r$/ { bad("no CR LF line end") }
    { sub(/\r$/, "") }
    /\r/ { bad("a carriage return inside the line") }
    !/^\.[^ ][^ ][^ ][^ ][^ ][ 0-9][0-9]  [^ ]/ { bad("not a heading line: " $0) }
    { level = substr($0, 7, 2) + 0 }
    level > 4 { bad("level " level) }
    NR == 1 && level != 0 { bad("the first heading is not a level-0 title") }
    { seen[level] = 1 }
    END {
      if (failed) exit
      for (l = 0; l <= 4; l++) if (!(l in seen)) { print "no heading of level " l; exit }
    }
  ' "$file")
  [ -z "$problem" ] || fail "$name: $problem"
}

# expected_words FILE NUMBERED: what the print shows, one token a line: "LABEL N" where a heading
# of level N gets its label, then the words of its text.
expected_words() {
  awk -v numbered="$2" '
    { sub(/\r$/, ""); level = substr($0, 7, 2) + 0; text = substr($0, 11) }
    numbered && level > 0 { print "LABEL " level }
    { n = split(text, words, " "); for (i = 1; i <= n; i++) print words[i] }
  ' "$1"
}

# check_words STYLE EXPECTED PRINTED WHAT: the printed text, split into words, is the expected
# stream, each LABEL being a label of STYLE for its level.
check_words() {
  local style=$1 problem
  problem=$(tr -s ' \r\n' '\n\n\n' <"$3" | sed '/^$/d' | awk -v style="$style" '
    NR == FNR { want[++wanted] = $0; next }
    {
      ++got
      if (got > wanted) { print "extra word \"" $0 "\""; failed = 1; exit }
      w = want[got]
      if (w !~ /^LABEL /) {
        if ($0 != w) { print "word " got " is \"" $0 "\", expected \"" w "\""; failed = 1; exit }
        next
      }
      level = substr(w, 7) + 0
      if (style == "section") {
        shape = "^[0-9]+"
        for (l = 2; l <= level; l++) shape = shape "\\.[0-9]+"
        shape = shape (level == 1 ? "\\.$" : "$")
      } else if (style == "numeric" || level % 2 == 0) {
        shape = "^[0-9]+:$"
      } else {
        shape = level == 1 ? "^[A-Z]:$" : "^[a-z]:$"
      }
      if ($0 !~ shape) {
        print "word " got " \"" $0 "\" is no " style " label of level " level
        failed = 1
        exit
      }
    }
    END { if (!failed && got < wanted) print "the print stops after " got " of " wanted " words" }
  ' "$2" -)
  [ -z "$problem" ] || fail "$4: $problem"
}

# check_ended WHAT: one job, no recovery and no report: the start screen shown twice (before and
# after the job) and the empty answer at the second one.
check_ended() {
  [ ! -s .e2e/batch.err ] || fail "$1: standard error: $(cat .e2e/batch.err)"
  [ "$(grep -cxF "$TITLE" .e2e/batch.out)" = 2 ] \
    || fail "$1: not exactly one job: $(cat .e2e/batch.out)"
  [ "$(tail -n 2 .e2e/batch.out | head -n 1)" = "  TLO File to Print <CR to end>? " ] \
    || fail "$1: the program did not end at the start screen: $(tail -n 5 .e2e/batch.out)"
}

styles=("alpha:y:A" "numeric:y:N" "section:y:S" "off:n:")
for file in "${examples[@]}"; do
  check_outline "$file"
  name=$(basename "$file" .TLO)
  typed=${name,,}
  cp "$file" .
  for entry in "${styles[@]}"; do
    IFS=: read -r style numbering letter <<<"$entry"
    numbered=1
    [ "$numbering" = y ] || numbered=0
    expected_words "$file" "$numbered" >.e2e/expected
    style_answer=()
    [ "$numbering" = n ] || style_answer=("$letter")

    rm -f out.txt
    status=$(batch "$typed" out.txt "" "" "" "$numbering" "${style_answer[@]}" "" "" "")
    expect_status 0 "$status" "$name, $style, to a disk file"
    check_ended "$name, $style, to a disk file"
    size=$(stat -c %s out.txt)
    [ $((size % 128)) = 0 ] || fail "$name, $style: the disk file is $size bytes, no whole records"
    # The text ends with the form feed, the end mark and zero filler.
    tr -d '\0' <out.txt >.e2e/trimmed
    [ "$(last_bytes 2 .e2e/trimmed)" = 0c1a ] || fail "$name, $style: no form feed and end mark"
    head -c -2 .e2e/trimmed >.e2e/printed
    check_words "$style" .e2e/expected .e2e/printed "$name, $style, disk file"
    if [ "$style" = off ]; then
      lines=$(grep -c '[^ \r]' .e2e/printed)
      headings=$(wc -l <"$file")
      [ "$lines" -gt "$headings" ] || fail "$name: no heading wraps onto a second line"
    fi

    status=$(batch "$typed" SCRN: "" "" "" "$numbering" "${style_answer[@]}" "" "" "")
    expect_status 0 "$status" "$name, $style, to SCRN:"
    check_ended "$name, $style, to SCRN:"
    sed -n "/^Printing $typed.TLO to SCRN:\$/,/^$TITLE\$/p" .e2e/batch.out | sed '1d;$d' >.e2e/shown
    check_words "$style" .e2e/expected .e2e/shown "$name, $style, SCRN:"
  done
  rm -f "$(basename "$file")"
  pass "$name prints in every numbering style to a disk file and to SCRN:"
done
