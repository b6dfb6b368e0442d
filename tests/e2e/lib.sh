# Helpers shared by the end-to-end tests. Source it with the path of the morvel binary as $1:
#   source "$(dirname "$0")/lib.sh" "$1"
# Each test gets a private temporary directory (its current directory), its own tmux server on a
# private socket with one 80 x 25 pane, and a CUPS server address that leads nowhere, so the
# machine's own printers are never used. Every wait is bounded; cleanup runs on any exit.
set -euo pipefail

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "usage: bash $0 /path/to/morvel" >&2
  exit 2
fi
MORVEL=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
FIXTURES=$(cd "$(dirname "${BASH_SOURCE[0]}")/fixtures" && pwd)
TEST_NAME=$(basename "$0" .sh)

# Seconds a wait may take before the test fails: far more than anything here takes on a loaded
# machine or under the sanitizers, so reaching it means the program is stuck. Waits end as soon
# as what they wait for has happened, so the bound costs nothing when all is well.
E2E_TIMEOUT=${E2E_TIMEOUT:-120}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/morvel-$TEST_NAME.XXXXXX")
socket_base="morvel-$TEST_NAME-$$"
socket="$socket_base-0"
export CUPS_SERVER="$tmp/no-cups.sock"
unset MORVEL_LPT1 MORVEL_LPT2 MORVEL_LPT3
cd "$tmp"
mkdir -p "$tmp/.e2e"
# A FIFO that nobody writes to, for pauses shorter than a process start (brief_pause).
mkfifo "$tmp/.e2e/never"
exec 7<>"$tmp/.e2e/never"

tm() { tmux -L "$socket" -f /dev/null "$@"; }

# end_server: ends this test's tmux server. A program still running in its pane is ended first
# with SIGHUP, as a terminal that goes away ends it, and waited for (bounded; then killed): its
# shell must outlive it, for a program left an orphan while it exits can be stopped and let go
# on again by the kernel, which the leak check of a sanitizer build at its exit cannot survive.
end_server() {
  local pane="" program="" i state
  pane=$(tm display -p -t e2e '#{pane_pid}' 2>/dev/null) || true
  if [ -n "$pane" ]; then
    read -r program _ 2>/dev/null <"/proc/$pane/task/$pane/children" || true
  fi
  if [ -n "$program" ]; then
    # One that a test has left stopped is let go on only after the signal, never while it
    # exits (the leak check stops it on its own then).
    process_state "$program"
    kill -HUP "$program" 2>/dev/null || true
    if [ "$state" = T ]; then kill -CONT "$program" 2>/dev/null || true; fi
    for ((i = 0; i < E2E_TIMEOUT * 20; i++)); do
      [ -e "/proc/$program" ] || break  # ended, and taken away by its shell
      sleep 0.05
    done
    kill -KILL "$program" 2>/dev/null || true
  fi
  tm kill-server >/dev/null 2>&1 || true
}

e2e_cleanup() {
  end_server
  cd /
  rm -rf "$tmp"
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL ($TEST_NAME): $*" >&2
  if tm has-session -t e2e >/dev/null 2>&1; then
    echo "--- screen:" >&2
    tm capture-pane -p -t e2e >&2 || true
    echo "---" >&2
  fi
  exit 1
}

pass() { echo "ok - $*"; }

# start_morvel [NAME=VALUE ...]: runs morvel in the pane, in the current directory, with the
# given environment, on a fresh tmux server. The pane stays after the program exits, with
# nothing written over its screen, and its exit status is the program's; a bell in the pane
# creates $tmp/.e2e/bell. The program runs as a child of the pane's shell, not as the pane's
# own process: tmux lets a pane's own process go on at once when it is stopped, and the fault
# tests stop the program to look at it (program_pid gives its process id).
start_morvel() {
  local cmd="cd '$PWD' && env"
  local assignment
  for assignment in "$@"; do cmd+=" '$assignment'"; done
  cmd+=" '$MORVEL'; exit \$?"
  start_pane "$cmd"
}

# start_pane COMMAND: runs the shell command line COMMAND in the pane, as start_morvel runs
# morvel. The pane has PANE_COLUMNS x PANE_ROWS cells (80 x 25 unless set) and keeps the size
# it is given by resize_pane.
start_pane() {
  rm -f "$tmp/.e2e/bell"
  end_server
  socket="$socket_base-$((${socket##*-} + 1))"
  tm start-server \; set -g remain-on-exit on \; set -g remain-on-exit-format "" \
    \; set -g status off \; set -g history-limit 0 \
    \; set-hook -g alert-bell "run-shell 'touch $tmp/.e2e/bell'" \
    \; new-session -d -x "${PANE_COLUMNS:-80}" -y "${PANE_ROWS:-25}" -s e2e "$1" \
    \; set -g window-size manual
}

# resize_pane COLUMNS ROWS: gives the pane a new size, as a user resizing the terminal would.
resize_pane() { tm resize-window -t e2e -x "$1" -y "$2"; }

# program_pid: the process id of the program in the pane, once its shell has started it.
program_pid() {
  local pane child=""
  pane=$(tm display -p -t e2e '#{pane_pid}')
  wait_until "the program to start in the pane" pane_has_child "$pane"
  echo "$child"
}
pane_has_child() {
  child=""
  read -r child _ 2>/dev/null <"/proc/$1/task/$1/children" || true
  [ -n "$child" ]
}

# brief_pause: waits about a millisecond, without starting a process.
brief_pause() { read -r -t 0.001 -u 7 _ || true; }

# process_state PID: sets state to the state letter of PID (R, S, T, Z ...), "" once it is gone.
process_state() {
  local stat=""
  state=""
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 0
  stat=${stat##*) }  # past the command name, which may hold blanks
  state=${stat%% *}
}

# waiting_for_key: the program in the pane sleeps, as it does in the read of a key once its
# question stands on the screen (at_prompt): a signal sent now arrives during that read, not
# in the moment before the read begins, in which the program would not see it until a key.
waiting_for_key() {
  local state
  process_state "$(program_pid)"
  [ "$state" = S ]
}

# stop_process PID: stops PID and waits until it stands still.
stop_process() {
  local deadline=$((SECONDS + E2E_TIMEOUT)) state
  kill -STOP "$1"
  process_state "$1"
  while [ "$state" != T ]; do
    [ $SECONDS -lt $deadline ] || fail "process $1 did not stop"
    brief_pause
    process_state "$1"
  done
}

# screen: the 25 rows of the pane (trailing blanks dropped by tmux).
screen() { tm capture-pane -p -t e2e; }

# row N: row N (1 to 25) of the pane.
row() { screen | sed -n "${1}p"; }

# cursor: "row column" of the cursor, counted from 1.
cursor() {
  local x y
  read -r x y < <(tm display -p -t e2e '#{cursor_x} #{cursor_y}')
  echo "$((y + 1)) $((x + 1))"
}

# keep NAME: saves what the pane shows (rows and cursor) as the screen NAME.
keep() {
  screen >".e2e/$1.rows"
  cursor >".e2e/$1.cursor"
}

# expect_shows NAME WHAT: waits until `pane_shows NAME` (which the test defines: what "the pane
# shows the saved screen" means there) holds; else shows both screens and fails with WHAT.
expect_shows() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until pane_shows "$1"; do
    if [ $SECONDS -ge $deadline ]; then
      echo "--- expected (cursor $(cat ".e2e/$1.cursor")):" >&2
      cat ".e2e/$1.rows" >&2
      echo "--- got (cursor $(cursor)):" >&2
      fail "$2: the screen is not the one saved as $1"
    fi
    sleep 0.05
  done
}

# keys TEXT...: types each TEXT literally.
keys() {
  local text
  for text in "$@"; do tm send-keys -t e2e -l -- "$text"; done
}

# press KEY...: presses named keys (Enter, Escape, C-c, BSpace ...).
press() { tm send-keys -t e2e "$@"; }

# type_ahead KEY...: presses the named keys while the program is stopped, so that all of them
# wait in the terminal before it reads the first. tmux has passed keys on to the terminal by
# the time it answers a later command (display), and only then does the program go on.
type_ahead() {
  local pid
  pid=$(program_pid)
  stop_process "$pid"
  press "$@"
  tm display -p -t e2e '#{pane_pid}' >/dev/null
  kill -CONT "$pid"
}

# at_prompt [TEXT]: the cursor stands right after a "? " prompt on a row that holds TEXT. The
# cursor and the rows come from one look at the pane, so a screen that changes meanwhile cannot
# mix the cursor of one screen with the rows of the next.
at_prompt() {
  local snapshot x y r c line
  snapshot=$(tm display -p -t e2e '#{cursor_x} #{cursor_y}' \; capture-pane -p -t e2e)
  read -r x y <<<"${snapshot%%$'\n'*}"
  r=$((y + 1))
  c=$((x + 1))
  line=$(sed -n "$((r + 1))p" <<<"$snapshot")
  printf -v line '%-80s' "$line"
  local before=${line:0:c-1}
  [[ $before == *"? " ]] && [[ $before == *"$1"* ]]
}

# reply QUESTION ANSWER: waits until QUESTION is asked (its prompt at the cursor), then types
# ANSWER (possibly empty) and Enter.
reply() {
  wait_until "the question '$1'" at_prompt "$1"
  if [ -n "$2" ]; then keys "$2"; fi
  press Enter
}

# The settings questions in the program's order, from the program's own table (the style
# question only when NUMBERING, answered as typed, turns numbering on; without it, the default).
# MORVEL_QUESTIONS is the test-support tool built beside the tests.
QUESTIONS_TOOL=${MORVEL_QUESTIONS:-$(dirname "$MORVEL")/tests/morvel_questions}
dialog_questions() { "$QUESTIONS_TOOL" "$@" || fail "cannot list the questions with $QUESTIONS_TOOL"; }
mapfile -t DIALOG_QUESTIONS < <(dialog_questions)
[ ${#DIALOG_QUESTIONS[@]} -gt 0 ] || fail "no questions from $QUESTIONS_TOOL"

# dialog ANSWER...: answers the settings questions in order, one ANSWER (possibly empty) each,
# as many as given; the style question is left out when the numbering answer turns numbering off.
dialog() {
  local questions question
  if [ $# -ge 5 ]; then
    mapfile -t questions < <(dialog_questions "$5")
  else
    questions=("${DIALOG_QUESTIONS[@]}")
  fi
  for question in "${questions[@]}"; do
    [ $# -gt 0 ] || return 0
    reply "$question" "$1"
    shift
  done
}

# wait_until DESCRIPTION COMMAND [ARGS...]: retries COMMAND until it succeeds or the time is up.
wait_until() {
  local what=$1
  shift
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for: $what"
    sleep 0.05
  done
}

# screen_has TEXT: TEXT stands somewhere on the screen. (Never `screen | grep -q`: under
# pipefail a grep that stops reading early fails the pipeline when tmux's client, still
# writing, gets SIGPIPE.)
screen_has() {
  local shown
  shown=$(screen)
  [[ $shown == *"$1"* ]]
}
# wait_for_text TEXT: waits until TEXT stands somewhere on the screen.
wait_for_text() { wait_until "'$1' on the screen" screen_has "$1"; }

# pane_dead: true once the program has exited. tmux 3.3a sometimes leaves the child a zombie
# until its server gets a SIGCHLD, so one is sent to this test's own server.
pane_dead() {
  local pid
  pid=$(tm display -p -t e2e '#{pid}' 2>/dev/null) || return 1
  kill -CHLD "$pid" 2>/dev/null || true
  [ "$(tm display -p -t e2e '#{pane_dead}' 2>/dev/null)" = 1 ]
}

# wait_exit: waits for the program to end and prints its exit status.
wait_exit() {
  wait_until "the program to exit" pane_dead
  local status=""
  local deadline=$((SECONDS + E2E_TIMEOUT))
  while [ -z "$status" ]; do
    pane_dead >/dev/null || true
    status=$(tm display -p -t e2e '#{pane_dead_status}')
    [ -n "$status" ] || [ $SECONDS -lt $deadline ] || fail "no exit status"
    [ -n "$status" ] || sleep 0.05
  done
  echo "$status"
}

# expect_status WANT GOT WHAT
expect_status() { [ "$2" = "$1" ] || fail "$3: exit status $2, expected $1"; }

# bell_rang: true once a bell has reached the pane since start_morvel (or since bell_reset).
bell_rang() { [ -e "$tmp/.e2e/bell" ]; }
bell_reset() { rm -f "$tmp/.e2e/bell"; }

# expect_row N TEXT: row N reads exactly TEXT (trailing blanks aside).
expect_row() {
  local got
  got=$(row "$1")
  [ "$got" = "$2" ] || fail "row $1 is '$got', expected '$2'"
}

# same_bytes EXPECTED ACTUAL WHAT: byte for byte, with a hex dump of both on failure.
same_bytes() {
  if ! cmp -s "$1" "$2"; then
    # (head ends the dump early: od's broken pipe is no failure of the test)
    echo "--- expected ($1, $(stat -c %s "$1") bytes):" >&2
    { od -An -c "$1" | head -40 >&2; } || true
    if [ -e "$2" ]; then
      echo "--- got ($2, $(stat -c %s "$2") bytes):" >&2
      { od -An -c "$2" | head -40 >&2; } || true
      cmp "$1" "$2" >&2 || true
    else
      echo "--- got ($2): (missing)" >&2
    fi
    fail "$3 differs"
  fi
}

# last_bytes N FILE: the last N bytes of FILE in hex, without blanks ("0d0a").
last_bytes() { tail -c "$1" "$2" | od -An -tx1 | tr -d ' \n'; }

# disk_file EXPECTED_TEXT_FILE OUT: what a disk print target holds for that text: the bytes, the
# end mark 26 and zero filler up to a multiple of 128.
disk_file() {
  cp "$1" "$2"
  printf '\032' >>"$2"
  local size
  size=$(stat -c %s "$2")
  local pad=$(((128 - size % 128) % 128))
  if [ $pad -gt 0 ]; then head -c $pad /dev/zero >>"$2"; fi
}

# batch ANSWERS...: runs morvel in batch mode with one answer per input line (no input at all
# without ANSWERs); its standard output goes to $tmp/.e2e/batch.out, its standard error to
# $tmp/.e2e/batch.err; prints the exit status.
batch() {
  if [ $# -gt 0 ]; then printf '%s\n' "$@" >"$tmp/.e2e/batch.in"; else : >"$tmp/.e2e/batch.in"; fi
  local status=0
  timeout "$E2E_TIMEOUT" "$MORVEL" <"$tmp/.e2e/batch.in" >"$tmp/.e2e/batch.out" 3<&- 7<&- 9<&- \
    2>"$tmp/.e2e/batch.err" || status=$?
  echo "$status"
}

# A printer port on a FIFO that the test reads at its own pace. A job to it gets no further than
# the pipe holds (64 KiB) beyond what the test has read, so whatever the test does between two
# of its reads falls in the middle of the job, however fast the machine is. The program opens
# its ports at start without waiting, and a FIFO that nobody holds open for reading would be no
# port: printer_fifo PATH makes the FIFO, holds it open for reading and writing on descriptor 9
# and opens descriptor 3 on it for the test's own reads. The program must not inherit either.
# The test must not leave a job waiting on a full pipe for long: a write that has not gone out
# after 30 seconds is the printer's time-out.
printer_fifo() {
  printer_path=$1
  rm -f "$1"
  mkfifo "$1"
  exec 9<>"$1" 3<"$1"
}

# printer_release: closes the test's writing end, so that reading meets the end of the data
# when the program has ended. Only once the program holds its own end: after it has printed.
printer_release() { exec 9>&-; }

# printer_take N OUT: appends the next N bytes the port receives to OUT, waiting for them.
printer_take() {
  local before=0
  [ -e "$2" ] && before=$(stat -c %s "$2")
  timeout "$E2E_TIMEOUT" head -c "$1" <&3 >>"$2" || fail "timed out waiting for $1 printer bytes"
  [ "$(stat -c %s "$2")" = $((before + $1)) ] || fail "the printer got less than $1 bytes"
}

# printer_take_ready OUT: appends to OUT what the port holds right now, at most 4096 bytes,
# without waiting for more (nothing when it holds nothing).
printer_take_ready() {
  dd if="$printer_path" iflag=nonblock bs=4096 count=1 status=none >>"$1" 2>/dev/null || true
}

# printer_drain OUT: appends everything else the port receives, up to the program's end, to
# OUT, and closes the test's reading end (after printer_release).
printer_drain() {
  timeout "$E2E_TIMEOUT" cat <&3 >>"$1" || fail "the printer's bytes did not end"
  exec 3<&-
}

# belled_job: BIG.TLO, 2,100 headings at levels 1 to 3 whose every heading from the 100th on
# ends in a beep (byte 7, which draws nothing; a beep waits for the one before, so a job printing
# it to the screen stands still most of the time), and .e2e/transcript, what batch mode prints
# of the same outline without the beeps to SCRN: (trailing blanks cut), as the screen shows it.
belled_job() {
  _belled_outline() {
    awk -v bell="$1" 'BEGIN {
      for (i = 1; i <= 2100; i++) {
        level = i % 60 == 1 ? 1 : i % 10 == 1 ? 2 : 3
        printf ".%05d %d  Heading %d alpha beta%s\r\n", i, level, i, (i >= 100 ? bell : "")
      }
    }'
  }
  _belled_outline "" >BIG.TLO
  printf '%s\n' big SCRN: "" "" "" "" "" "" "" >.e2e/answers
  timeout "$E2E_TIMEOUT" "$MORVEL" <.e2e/answers | sed 's/ *$//' >.e2e/transcript || true
  grep -q "Heading 2100 " .e2e/transcript || fail "batch mode did not print the job"
  _belled_outline $'\a' >BIG.TLO
}
