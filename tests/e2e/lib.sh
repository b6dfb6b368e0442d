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

# Seconds a wait may take before the test fails; sanitizer builds are slow.
E2E_TIMEOUT=${E2E_TIMEOUT:-30}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/morvel-$TEST_NAME.XXXXXX")
socket_base="morvel-$TEST_NAME-$$"
socket="$socket_base-0"
export CUPS_SERVER="$tmp/no-cups.sock"
unset MORVEL_LPT1 MORVEL_LPT2 MORVEL_LPT3
cd "$tmp"
mkdir -p "$tmp/.e2e"

tm() { tmux -L "$socket" -f /dev/null "$@"; }

e2e_cleanup() {
  tm kill-server >/dev/null 2>&1 || true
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
# nothing written over its screen; a bell in the pane creates $tmp/.e2e/bell.
start_morvel() {
  local cmd="cd '$PWD' && exec env"
  local assignment
  for assignment in "$@"; do cmd+=" '$assignment'"; done
  cmd+=" '$MORVEL'"
  start_pane "$cmd"
}

# start_pane COMMAND: runs the shell command line COMMAND in the pane, as start_morvel runs
# morvel. The pane has PANE_COLUMNS x PANE_ROWS cells (80 x 25 unless set) and keeps the size
# it is given by resize_pane.
start_pane() {
  rm -f "$tmp/.e2e/bell"
  tm kill-server >/dev/null 2>&1 || true
  socket="$socket_base-$((${socket##*-} + 1))"
  tm start-server \; set -g remain-on-exit on \; set -g remain-on-exit-format "" \
    \; set -g status off \; set -g history-limit 0 \
    \; set-hook -g alert-bell "run-shell 'touch $tmp/.e2e/bell'" \
    \; new-session -d -x "${PANE_COLUMNS:-80}" -y "${PANE_ROWS:-25}" -s e2e "$1" \
    \; set -g window-size manual
}

# resize_pane COLUMNS ROWS: gives the pane a new size, as a user resizing the terminal would.
resize_pane() { tm resize-window -t e2e -x "$1" -y "$2"; }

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

# keys TEXT...: types each TEXT literally.
keys() {
  local text
  for text in "$@"; do tm send-keys -t e2e -l -- "$text"; done
}

# press KEY...: presses named keys (Enter, Escape, C-c, BSpace ...).
press() { tm send-keys -t e2e "$@"; }

# at_prompt [TEXT]: the cursor stands right after a "? " prompt on a row that holds TEXT.
at_prompt() {
  local r c line
  read -r r c < <(cursor)
  line=$(row "$r")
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

# dialog ANSWER...: answers the settings questions in order, one ANSWER (possibly empty) each,
# as many as given; the style question is left out when the numbering answer turns numbering off.
DIALOG_QUESTIONS=("  Print to " "  Indent" "  Line Spacing of" "  Lowest level for separation is"
  "  Numbering (" "  A)lpha, N)um or S)pec (" "  Print Left Margin of" "  Line Width of")
dialog() {
  local numbering_on=1 i
  for i in 0 1 2 3 4 5 6 7; do
    [ $# -gt 0 ] || return 0
    if [ "$i" = 5 ] && [ "$numbering_on" = 0 ]; then continue; fi
    reply "${DIALOG_QUESTIONS[i]}" "$1"
    if [ "$i" = 4 ] && [ -n "$1" ] && [ "$1" != y ] && [ "$1" != Y ]; then numbering_on=0; fi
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

screen_has() { screen | grep -qF -- "$1"; }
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
  timeout "$E2E_TIMEOUT" "$MORVEL" <"$tmp/.e2e/batch.in" >"$tmp/.e2e/batch.out" \
    2>"$tmp/.e2e/batch.err" || status=$?
  echo "$status"
}
