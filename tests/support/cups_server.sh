#!/usr/bin/env bash
# A private CUPS server for tests, living entirely inside one directory.
#   cups_server.sh start DIR              starts cupsd on a free loopback port; prints the port
#   cups_server.sh add-queue DIR NAME OUT adds queue NAME whose jobs are appended to the file OUT
#   cups_server.sh stop DIR               stops that cupsd by its process id
# Clients reach the server with CUPS_SERVER=127.0.0.1:$(cat DIR/port).
# The capture backend appends each job's title (its third argument) as one line to OUT.titles.
# It looks for OUT.fail: its first line goes to the scheduler as the backend's
# message (for instance "STATE: +media-empty-error") and its second line is the exit status
# (4 stops the queue). Needs root (cupsd drops to User lp) and the cups-daemon package.
set -euo pipefail

command=${1:?command}
dir=${2:?directory}

free_port() {
  local port
  for port in $(shuf -i 20000-60000 -n 50); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

# Waits, for at most two minutes (far more than cupsd takes on a loaded machine), for cupsd to
# answer.
wait_until_up() {
  local deadline=$((SECONDS + 120))
  while [ $SECONDS -lt $deadline ]; do
    if grep -q 'is running' <<<"$(lpstat -h "127.0.0.1:$(cat "$dir/port")" -r 2>/dev/null)"; then
      return 0
    fi
    if ! kill -0 "$(cat "$dir/pid")" 2>/dev/null; then
      echo "cupsd exited; its log:" >&2
      cat "$dir/log/error_log" >&2 || true
      return 1
    fi
    sleep 0.1
  done
  echo "cupsd did not answer" >&2
  return 1
}

case $command in
  start)
    command -v cupsd >/dev/null || { echo "cupsd is not installed" >&2; exit 77; }
    [ "$(id -u)" -eq 0 ] || { echo "a private cupsd needs root here" >&2; exit 77; }
    mkdir -p "$dir"/{conf,spool/tmp,cache,state,log,serverbin/backend}
    chmod 755 "$dir"
    chown -R lp:lp "$dir"/spool "$dir"/cache "$dir"/state "$dir"/log
    chmod 1777 "$dir"/spool/tmp
    for entry in /usr/lib/cups/*; do
      [ "$(basename "$entry")" = backend ] || ln -sfn "$entry" "$dir/serverbin/"
    done
    cat >"$dir/serverbin/backend/capture" <<'EOF'
#!/bin/sh
# capture:/path appends each job's document to /path, and its title to /path.titles.
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Capture file"'; exit 0; fi
out=${DEVICE_URI#capture:}
printf '%s\n' "$3" >>"$out.titles"
if [ $# -ge 6 ]; then cat "$6" >>"$out"; else cat >>"$out"; fi
if [ -f "$out.fail" ]; then
  sed -n 1p "$out.fail" >&2
  exit "$(sed -n 2p "$out.fail")"
fi
exit 0
EOF
    # Not world-executable: the scheduler runs such a backend as root, so it can write anywhere.
    chmod 700 "$dir/serverbin/backend/capture"
    port=$(free_port)
    echo "$port" >"$dir/port"
    cat >"$dir/conf/cupsd.conf" <<EOF
Listen 127.0.0.1:$port
WebInterface No
Browsing No
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF
    cat >"$dir/conf/cups-files.conf" <<EOF
User lp
Group lp
ServerRoot $dir/conf
ServerBin $dir/serverbin
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/spool/tmp
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
EOF
    cupsd -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" \
      </dev/null >"$dir/log/stdout" 2>&1 &
    echo $! >"$dir/pid"
    wait_until_up
    echo "$port"
    ;;
  add-queue)
    name=${3:?queue name}
    out=${4:?capture file}
    lpadmin -h "127.0.0.1:$(cat "$dir/port")" -p "$name" -v "capture:$out" -E 2>/dev/null
    ;;
  stop)
    if [ -f "$dir/pid" ]; then
      pid=$(cat "$dir/pid")
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
      kill -9 "$pid" 2>/dev/null || true
      rm -f "$dir/pid"
    fi
    ;;
  *)
    echo "unknown command $command" >&2
    exit 2
    ;;
esac
