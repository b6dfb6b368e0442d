# A paste is never held up by tones: 10 kB pasted into an answer (through a tmux buffer) types
# the first 255 characters and refuses the rest with the error tone without waiting for it, so
# an Esc after the paste acts at once and the next question follows; a Ctrl-C after a second
# paste ends the program with "*Break*". (Waiting out each refusal's tone of about 110 ms would
# take some eighteen minutes.)
source "$(dirname "$0")/lib.sh" "$1"

file_question="  TLO File to Print <CR to end>"
cp "$FIXTURES/BUDGET.TLO" .

# 10,240 characters of a pattern that shows where the entry was cut.
pattern=0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ
: >.e2e/paste
while [ "$(stat -c %s .e2e/paste)" -lt 10240 ]; do printf '%s' "$pattern" >>.e2e/paste; done
head -c 10240 .e2e/paste >.e2e/paste.10k
typed=$(head -c 255 .e2e/paste.10k)

# entry_shows ROW PROMPT TEXT: the rows from ROW on hold PROMPT, then TEXT, wrapped at 80.
entry_shows() {
  local shown
  shown=$(screen | sed -n "$1,\$p" | tr -d '\n')
  [ "${shown:0:${#2}+${#3}}" = "$2$3" ] && [ "${shown:${#2}+${#3}:1}" != "${3:0:1}" ]
}

paste_buffer() {
  tm load-buffer -b paste .e2e/paste.10k
  tm paste-buffer -b paste -t e2e
}

start_morvel
wait_until "the file question" at_prompt "$file_question"
bell_reset
paste_buffer
wait_until "the first 255 pasted characters in the entry" entry_shows 8 "$file_question? " "$typed"
press Escape
wait_until "Esc after the paste to clear the entry" at_prompt "$file_question"
expect_row 9 ""
bell_rang || fail "no error tone for the refused characters"
pass "10 kB pasted: 255 characters taken, the rest refused, Esc after it acted"

keys budget
press Enter
wait_until "the next question after the paste" at_prompt "  Print to "
paste_buffer
press C-c
wait_for_text "*Break*"
expect_status 0 "$(wait_exit)" "Ctrl-C after a paste"
pass "Ctrl-C after a second paste ends the program with *Break*"
