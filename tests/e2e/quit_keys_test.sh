# The quit key and the flow-control keys are switched off while MORVEL runs: Ctrl-\, Ctrl-S and
# Ctrl-Q typed into an answer are the characters 28, 19 and 17 (shown as their glyphs), and the
# screen goes on changing after Ctrl-S. SIGQUIT from kill, in the middle of a job printing to a
# disk file, ends the program as SIGTERM does: status 131, the file whole with its end mark, the
# terminal left in the modes it had before (compared with stty) and out of full-screen mode.
e2e_dir=$(cd "$(dirname "$0")" && pwd)
source "$e2e_dir/lib.sh" "$1"
source "$e2e_dir/fault_lib.sh"

file_question="  TLO File to Print <CR to end>"
cp "$FIXTURES/BUDGET.TLO" .

# The pane's shell notes the terminal's modes before and after the program, and its status.
start_pane "cd '$PWD' && stty -g >.e2e/modes.before; '$MORVEL'; echo \$? >.e2e/status; \
stty -g >.e2e/modes.after"
wait_until "the file question" at_prompt "$file_question"
keys "a"
press 'C-\' C-s C-q
keys "b"
wait_until "the typed keys to show" screen_has "$file_question? a∟‼◄b"
[ "$(cursor)" = "8 39" ] || fail "cursor at $(cursor) after five keys, expected 8 39"
pass "Ctrl-\\, Ctrl-S and Ctrl-Q are typed as their glyphs, and the screen goes on"

# Esc clears the entry; the empty answer then ends the program.
press Escape
wait_until "the entry to be cleared" at_prompt "$file_question"
expect_row 8 "$file_question?"
press Enter
wait_until "the shell to note the modes" test -s .e2e/modes.after  # written last
expect_status 0 "$(cat .e2e/status)" "the empty answer"
same_bytes .e2e/modes.before .e2e/modes.after "the terminal's modes after the program"
pass "the program ended with status 0 and the terminal's modes as they were"

# SIGQUIT in the middle of a job.
write_long_outline BIG.TLO
answers=(big full.txt "" "" "" "" "" "" "")
expect_status 0 "$(batch "${answers[@]}")" "the complete job"
body_of full.txt .e2e/full.body

rm -f .e2e/status .e2e/modes.before .e2e/modes.after
paused="env"
for assignment in "${pause_env[@]}"; do paused+=" '$assignment'"; done
start_pane "cd '$PWD' && stty -g >.e2e/modes.before; $paused '$MORVEL'; echo \$? >.e2e/status; \
stty -g >.e2e/modes.after"
reply "$file_question" big
dialog quit.txt "" "" "" "" "" "" ""
shell=$(tm display -p -t e2e '#{pane_pid}')
pid=$(pgrep -P "$shell")
[ -n "$pid" ] || fail "no program under the pane's shell"
# (interrupt waits until the job has paused after its first block)
interrupt "$pid" QUIT
wait_until "the shell to note the status" test -s .e2e/modes.after
expect_status 131 "$(cat .e2e/status)" "SIGQUIT in a terminal"
same_bytes .e2e/modes.before .e2e/modes.after "the terminal's modes after SIGQUIT"
[ "$(tm display -p -t e2e '#{alternate_on}')" = 0 ] || fail "SIGQUIT: still in the alternate screen"
[ "$(tm display -p -t e2e '#{keypad_flag}')" = 0 ] || fail "SIGQUIT: keypad mode left on"
size=$(stat -c %s quit.txt)
[ $((size % 128)) = 0 ] || fail "SIGQUIT: $size bytes, not whole records"
body_of quit.txt .e2e/body
body=$(stat -c %s .e2e/body)
cmp -s -n "$body" .e2e/body .e2e/full.body || fail "SIGQUIT: the text differs from the full job's"
[ "$(last_bytes 2 .e2e/body)" = 0d0a ] || fail "SIGQUIT: the last line is cut"
[ "$body" -lt "$(stat -c %s .e2e/full.body)" ] || fail "SIGQUIT: the job had already ended"
pass "SIGQUIT mid-job: status 131, $body bytes printed and closed, the terminal restored"
