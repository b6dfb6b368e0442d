# One job from the command line, `morvel [OPTION]... OUTLINE`, against the same answers given in
# batch mode: for each option set the target file and what the job prints to SCRN: are the same
# bytes, standard output carries nothing else, and a condition is one line on standard error,
# the batch run's report, with status 1. Then a signal in the middle of a job.
e2e_dir=$(cd "$(dirname "$0")" && pwd)
source "$e2e_dir/lib.sh" "$1"
source "$e2e_dir/fault_lib.sh"

cp "$FIXTURES/BUDGET.TLO" .
# Code page 437 letters, control codes the screen draws as glyphs (an escape among them) and a
# tab: standard output gets them as batch mode writes them, never as raw control bytes.
printf '.00001 1  Caf\202 \001 \033[2J and a\ttab\r\n.00002 2  \204 \344 \372\r\n' >GLYPHS.TLO
cp BUDGET.TLO "Résumé.TLO"
cp BUDGET.TLO NOTES.TLO
cp BUDGET.TLO 'x,.tlo'
mkdir sub.txt  # a target the host cannot create
export MORVEL_DRIVE_B="$tmp/no-such-directory"
unset MORVEL_DRIVE_A

# The SCRN: output of a batch run: what stands between the job screen's line and the next
# start screen's title.
screen_part() {
  perl -0777 -ne 'print $1 if /\nPrinting [^\n]* to SCRN:\n(.*)MORVEL v\. 1\.2 -- TELSO!/s' "$1"
}

# check STATUS TARGET REPORT -- ARGUMENT... -- LINE...: runs morvel with the ARGUMENTs, then in
# batch mode with the LINEs and an empty answer after them. TARGET is the disk file the job
# writes ("SCRN:" for the screen, "-" for none). Both runs must leave the same TARGET; the
# command line's standard output must be the batch run's SCRN: output (empty for any other
# target); with STATUS 1 the command line's standard error must be the one line
# "morvel: NAME: REPORT" (NAME given after REPORT: the file the failing step worked on), and
# REPORT the batch run's last report.
check() {
  local want=$1 target=$2 report=$3 name=""
  shift 3
  if [ "$1" != -- ]; then
    name=$1
    shift
  fi
  [ "$1" = -- ] || fail "check: no '--' before the arguments"
  shift
  local args=()
  while [ "$1" != -- ]; do args+=("$1"); shift; done
  shift
  local what="morvel ${args[*]}"

  [ "$target" = SCRN: ] || [ "$target" = - ] || rm -f "$target"
  local status=0
  timeout "$E2E_TIMEOUT" "$MORVEL" "${args[@]}" </dev/null >.e2e/one.out 2>.e2e/one.err \
    || status=$?
  expect_status "$want" "$status" "$what"
  rm -f .e2e/one.target .e2e/batch.target
  if [ -e "$target" ]; then mv "$target" .e2e/one.target; fi

  local batch_status
  batch_status=$(batch "$@" "")
  if [ -e "$target" ]; then mv "$target" .e2e/batch.target; fi

  case $target in
    SCRN:)
      screen_part .e2e/batch.out >.e2e/batch.screen
      [ -s .e2e/batch.screen ] || fail "$what: the batch run printed nothing to SCRN:"
      same_bytes .e2e/batch.screen .e2e/one.out "$what: the SCRN: output"
      if LC_ALL=C grep -q '[[:cntrl:]]' <(tr -d '\n' <.e2e/one.out); then
        fail "$what: a raw control byte on standard output"
      fi
      ;;
    -)
      [ ! -e .e2e/one.target ] || fail "$what: a target file was written"
      [ ! -e .e2e/batch.target ] || fail "$what: the batch run wrote a target file"
      [ ! -s .e2e/one.out ] || fail "$what: standard output: $(cat .e2e/one.out)"
      ;;
    *)
      [ -e .e2e/batch.target ] || fail "$what: the batch run wrote no $target"
      same_bytes .e2e/batch.target .e2e/one.target "$what: $target"
      [ ! -s .e2e/one.out ] || fail "$what: standard output: $(cat .e2e/one.out)"
      ;;
  esac

  if [ "$want" = 0 ]; then
    expect_status 0 "$batch_status" "$what, in batch mode"
    [ ! -s .e2e/one.err ] || fail "$what: standard error: $(cat .e2e/one.err)"
  else
    expect_status 1 "$batch_status" "$what, in batch mode"
    printf 'morvel: %s: %s\n' "$name" "$report" >.e2e/expected
    same_bytes .e2e/expected .e2e/one.err "$what: standard error"
    printf '%s\n' "$report" >.e2e/expected
    # The batch run's report: the line before the end sequence's empty line.
    tail -n 2 .e2e/batch.out | head -n 1 >.e2e/batch.report
    same_bytes .e2e/expected .e2e/batch.report "$what: the batch run's report"
  fi
  pass "$what"
}

d=("" "" "" "" "" "" "")  # seven empty answers after the target: every default kept

# The defaults, to a file and to the screen; the example of the manual.
check 0 out.txt "" -- -o out.txt budget -- budget out.txt "${d[@]}"
check 0 SCRN: "" -- --output=SCRN: budget -- budget SCRN: "${d[@]}"
check 0 SCRN: "" -- -oSCRN: --out=SCRN: glyphs -- glyphs SCRN: "${d[@]}"
# Numbering styles; without numbering the style question is not asked, and --style is unused.
check 0 SCRN: "" -- budget -o SCRN: --style=S -- budget SCRN: "" "" "" "" S "" ""
check 0 out.txt "" -- budget -o out.txt --style=N -- budget out.txt "" "" "" "" N "" ""
check 0 out.txt "" -- budget -o out.txt --style=a --numbering=Y \
  -- budget out.txt "" "" "" Y a "" ""
check 0 SCRN: "" -- --numbering=n --style=S --margin=2 -o SCRN: budget \
  -- budget SCRN: "" "" "" n 2 ""
check 0 out.txt "" -- --numbering=N --margin=0 -o out.txt budget \
  -- budget out.txt "" "" "" N 0 ""
check 0 out.txt "" -- --numbering=' "y" ' --style='"S"' -o out.txt budget \
  -- budget out.txt "" "" "" ' "y" ' '"S"' "" ""
# The width rule: an answer of 256 or more is used as typed; a narrow and a zero width.
check 0 out.txt "" -- --width=300 -o out.txt budget -- budget out.txt "" "" "" "" "" "" 300
check 0 SCRN: "" -- --width=20 -o SCRN: budget -- budget SCRN: "" "" "" "" "" "" 20
check 0 out.txt "" -- --width=0 --margin='-0' -o out.txt budget \
  -- budget out.txt "" "" "" "" "" '-0' 0
# The number rule's odd numbers.
check 0 out.txt "" -- --indent='&H10' --spacing=' 2 ' --separation=0.4 --margin=1E1 \
  --width=2.5E1 -o out.txt budget -- budget out.txt '&H10' ' 2 ' 0.4 "" "" 1E1 2.5E1
check 0 SCRN: "" -- --indent='&o7' --spacing=0 --separation=2 --margin='"4"' -o SCRN: budget \
  -- budget SCRN: '&o7' 0 2 "" "" '"4"' ""
check 0 out.txt "" -- --indent=-1 --spacing=3 --separation=-5 --margin=12.5 -o out.txt budget \
  -- budget out.txt -1 3 -5 "" "" 12.5 ""
# The name rules: letter case, a dropped extension, the default target LPT1: (absent here).
check 0 OUT.TXT "" -- -o OUT.TXT BUDGET.xyz -- BUDGET.xyz OUT.TXT "${d[@]}"
check 1 - "Device Unavailable in PrintChannel.open" LPT1: -- budget -- budget "" "${d[@]}"
# OUTLINE is split as the typed answer is: quotes, blanks, a comma in quotes.
check 0 out.txt "" -- -o out.txt '"NOTES"' -- '"NOTES"' out.txt "${d[@]}"
check 0 SCRN: "" -- -o SCRN: ' notes' -- ' notes' SCRN: "${d[@]}"
check 0 out.txt "" -- -o out.txt '"x,.tlo"' -- '"x,.tlo"' out.txt "${d[@]}"
check 0 out.txt "" -- -o out.txt '  "Notes."  ' -- '  "Notes."  ' out.txt "${d[@]}"
# UTF-8 arguments are read as batch mode reads UTF-8 lines.
check 0 SCRN: "" -- -o SCRN: Résumé -- Résumé SCRN: "${d[@]}"
check 0 résumé.txt "" -- --output=résumé.txt RéSUMé.tlo -- RéSUMé.tlo résumé.txt "${d[@]}"
check 1 - "File not found in OutlineReader.open" Résumé€.TLO -- -o out.txt Résumé€ \
  -- Résumé€ Résumé€

# Conditions: the same report as the batch run, at once, with nothing written.
check 1 - "Bad file number in PrintChannel.open" PRN: -- -o PRN: budget -- budget PRN: "${d[@]}"
check 1 - "File already open in PrintChannel.open" budget.tlo -- -o budget.tlo budget \
  -- budget budget.tlo "${d[@]}"
check 1 - "Disk not Ready in PrintChannel.open" A:out.txt -- -o A:out.txt budget \
  -- budget A:out.txt "${d[@]}"
check 1 - "Disk not Ready in PrintChannel.open" B:out.txt -- -o B:out.txt budget \
  -- budget B:out.txt "${d[@]}"
check 1 - "Too many files in PrintChannel.open" sub.txt -- -o sub.txt budget -- budget sub.txt "${d[@]}"
# A missing outline is tried once; the batch run recovers from the first and reports the second.
check 1 - "File not found in OutlineReader.open" missing.TLO -- -o out.txt missing \
  -- missing missing
same_bytes "$FIXTURES/BUDGET.TLO" BUDGET.TLO "the outline after the conditions"

# In a terminal too nothing is asked and no screen is drawn: the job's SCRN: output is all the
# terminal shows, and the terminal is left as it was.
timeout "$E2E_TIMEOUT" "$MORVEL" -o SCRN: --numbering=n budget >.e2e/one.out </dev/null
tr -d '\r' <.e2e/one.out | sed 's/ *$//' >.e2e/expected
echo >>.e2e/expected  # the last line has no line end of its own
socket="$socket_base-90"
tm start-server \; set -g remain-on-exit on \; set -g remain-on-exit-format "" \
  \; set -g status off \; new-session -d -x 80 -y 25 -s e2e \
  "cd '$tmp' && exec '$MORVEL' -o SCRN: --numbering=n budget 2>'$tmp/.e2e/err'"
expect_status 0 "$(wait_exit)" "a command-line job in a terminal"
# (The screen is taken whole first: head, stopping early, must not cut tmux's client short.)
screen >.e2e/screen
head -n "$(wc -l <.e2e/expected)" .e2e/screen >.e2e/pane
same_bytes .e2e/expected .e2e/pane "the terminal after a command-line job"
[ -z "$(screen | tail -n +"$(($(wc -l <.e2e/expected) + 1))" | tr -d ' \n')" ] \
  || fail "more than the job's output in the terminal"
[ "$(tm display -p -t e2e '#{alternate_on}')" = 0 ] || fail "the terminal is left in full-screen mode"
[ ! -s .e2e/err ] || fail "standard error: $(cat .e2e/err)"
tm kill-server
pass "a command-line job in a terminal shows only its SCRN: output"

# SIGTERM, SIGHUP and SIGINT in the middle of a job: 128 + N, and the target closed properly: whole
# records, the first headings exactly as the whole job prints them, the end mark, no form feed.
# The program pauses once the first block of its output has reached the file and is given the
# signal there, so the signal always lands mid-job.
write_long_outline BIG.TLO
expect_status 0 "$(batch big full.txt "${d[@]}")" "the complete long job"
body_of full.txt .e2e/full.body
# Ctrl-C has no question to break to on the command line: it ends the job as SIGTERM does.
for signal in TERM HUP INT; do
  want=$((128 + $(kill -l "$signal")))
  rm -f part.txt
  # (A shell's background job starts with SIGINT ignored; perl gives it the default back, as
  # a job in a terminal has it.)
  perl -e '$SIG{INT} = "DEFAULT"; exec @ARGV or die "exec: $!"' \
    env "${pause_env[@]}" "$MORVEL" -o part.txt big </dev/null >.e2e/one.out 2>.e2e/one.err &
  pid=$!
  track_pid "$pid"
  interrupt "$pid" "$signal"
  wait_pid "$pid"
  expect_status "$want" "$pid_status" "SIG$signal during a command-line job"
  size=$(stat -c %s part.txt)
  [ $((size % 128)) = 0 ] || fail "SIG$signal: $size bytes, not whole records"
  body_of part.txt .e2e/body
  body=$(stat -c %s .e2e/body)
  [ "$body" -gt 0 ] && [ "$body" -lt "$(($(stat -c %s .e2e/full.body) - 1))" ] \
    || fail "SIG$signal: $body bytes printed, not part of the job"
  [ "$(tr -cd '\014\032' <.e2e/body | wc -c)" = 0 ] || fail "SIG$signal: a form feed or a second mark"
  cmp -s -n "$body" .e2e/body .e2e/full.body || fail "SIG$signal: the text differs from the job's"
  [ ! -s .e2e/one.out ] && [ ! -s .e2e/one.err ] || fail "SIG$signal: output on a standard stream"
  pass "SIG$signal during a command-line job: status $want, $body bytes printed and closed"
done

# A Ctrl-C in the first milliseconds of a command-line job, while it is still starting: never
# forgotten (130, never 0), and a target it reached is closed with whole records.
early=0
program=$(readlink -f "$MORVEL")
for n in $(seq 0 79); do
  rm -f early.txt
  # In a subshell that execs, so that SIGINT is not ignored as in a plain background command;
  # the signal goes once the program runs (the shell in between may take one as its own).
  (exec "$MORVEL" -o early.txt big </dev/null >/dev/null 2>.e2e/early.err) &
  pid=$!
  track_pid "$pid"
  while [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" != "$program" ] && [ -e "/proc/$pid" ]; do :; done
  [ $((n % 4)) = 0 ] || sleep "0.00$((n % 8))"
  kill -INT "$pid" 2>/dev/null || true
  wait_pid "$pid"
  expect_status 130 "$pid_status" "SIGINT $n at the start of a command-line job"
  [ ! -e early.txt ] || [ $(($(stat -c %s early.txt) % 128)) = 0 ] ||
    fail "SIGINT $n at the start: the target is not whole records"
  [ ! -e early.txt ] || early=$((early + 1))
  [ ! -s .e2e/early.err ] || fail "SIGINT $n at the start: $(cat .e2e/early.err)"
done
pass "80 SIGINTs at the start of a command-line job: 130 every time ($early after the target)"
