# Signals ignored when the program starts stay ignored: `nohup morvel ... &` survives the
# hang-up and a shell's background job survives SIGQUIT; each finishes its job whole.
e2e_dir=$(cd "$(dirname "$0")" && pwd)
source "$e2e_dir/lib.sh" "$1"
source "$e2e_dir/fault_lib.sh"

write_long_outline BIG.TLO 20000
"$MORVEL" -o whole.txt --numbering=n BIG.TLO </dev/null >/dev/null 2>&1 \
  || fail "the job without a signal failed"

# run_ignoring SIGNAL LAUNCHER...: the job, started by LAUNCHER, gets SIGNAL in its middle.
run_ignoring() {
  local signal=$1
  shift
  rm -f out.txt
  "$@" env "${pause_env[@]}" "$MORVEL" -o out.txt --numbering=n BIG.TLO \
    </dev/null >.e2e/out 2>.e2e/err &
  local pid=$!
  track_pid "$pid"
  wait_for_pause
  # The launcher has become the program (nohup and env exec it).
  kill "-$signal" "$pid"
  resume
  wait_pid "$pid"
  expect_status 0 "$pid_status" "$* with SIG$signal"
  cmp -s out.txt whole.txt || fail "$*: SIG$signal cut the job short"
  pass "$* survives SIG$signal"
}

run_ignoring HUP nohup
# A background job of a shell without job control starts with SIGINT and SIGQUIT ignored.
rm -f out.txt
sh -c 'exec "$@" </dev/null >.e2e/out 2>.e2e/err & echo $! >.e2e/pid; wait' sh \
  env "${pause_env[@]}" "$MORVEL" -o out.txt --numbering=n BIG.TLO &
shell_pid=$!
track_pid "$shell_pid"
wait_for_pause
kill -QUIT "$(cat .e2e/pid)"
resume
wait_pid "$shell_pid"
expect_status 0 "$pid_status" "a background job with SIGQUIT"
cmp -s out.txt whole.txt || fail "SIGQUIT cut the background job short"
pass "a shell's background job survives SIGQUIT"
