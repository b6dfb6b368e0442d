# The outline changes under a job that is printing it (batch mode):
# - unlinked: the open file goes on being read, and the job prints the whole outline;
# - truncated to 0 bytes: reading then meets the end of the file and the job ends there with its
#   form feed: it prints exactly what a job of the records read so far prints, and a disk target
#   is a properly closed file that keeps every byte it already held.
# Either way the program ends (no hang) and says so by its status.
#
# The change falls in the middle of the job by construction, not by timing. On a printer port
# that is a FIFO the test reads, the job cannot get more than a pipe's worth ahead of the test,
# which makes the change once it has read the first bytes. A job to a disk file pauses once the
# first block of its output has reached the file (pause_env), and the change is made then.
e2e_dir=$(cd "$(dirname "$0")" && pwd)
source "$e2e_dir/lib.sh" "$1"
source "$e2e_dir/fault_lib.sh"

defaults=("" "" "" "" "" "" "")  # indent, spacing, separation, numbering, style, margin, width

# cut_job_matches GOT TARGET: GOT holds exactly what a job of the first c bytes of .e2e/outline
# to TARGET (LPT1: or a disk file name) holds, for some whole number of 128-byte records c: the
# records the job had read when reading met the end. The records in question lie in the last
# two lines that GOT shows the start of. Sets cut_at to c.
cut_job_matches() {
  local got=$1 target=$2 last from to c status
  last=$(LC_ALL=C grep -ao 'Heading [0-9]* ' "$got" | tail -n 1 | cut -d' ' -f2 || true)
  [ -n "$last" ] || fail "$got shows no heading"
  read -r from to < <(LC_ALL=C awk -v n="$last" '{ size = length($0) + 1 }
    NR - 1 == n { from = at } NR - 1 == n + 1 { to = at + size; exit } { at += size }
    END { print from, to }' .e2e/outline)
  cut_at=""
  rm -rf .e2e/cut
  mkdir .e2e/cut
  for ((c = (from / 128 + 1) * 128; c <= to; c += 128)); do
    head -c "$c" .e2e/outline >.e2e/cut/BIG.TLO
    rm -f .e2e/cut/lpt1 .e2e/cut/cut.out
    if [ "$target" = LPT1: ]; then
      status=$(cd .e2e/cut && MORVEL_LPT1="$tmp/.e2e/cut/lpt1" batch big "" "${defaults[@]}")
      expect_status 0 "$status" "the job of the outline's first $c bytes"
      if cmp -s "$got" .e2e/cut/lpt1; then cut_at=$c; fi
    else
      status=$(cd .e2e/cut && batch big cut.out "${defaults[@]}")
      expect_status 0 "$status" "the job of the outline's first $c bytes"
      if cmp -s "$got" .e2e/cut/cut.out; then cut_at=$c; fi
    fi
  done
  [ -n "$cut_at" ]
}

# --- On a printer port that is a FIFO.
write_long_outline .e2e/outline 60000
cp .e2e/outline BIG.TLO
status=$(MORVEL_LPT1="$tmp/full.lpt" batch big "" "${defaults[@]}")
expect_status 0 "$status" "the complete job on the printer"
[ "$(last_bytes 1 full.lpt)" = 0c ] || fail "the complete job on the printer has no form feed"
full_lpt=$(stat -c %s full.lpt)

# printer_change_during_job OUT COMMAND...: runs a job of a fresh copy of the outline to LPT1, a
# FIFO; runs COMMAND once the first 4096 bytes have been read, then ends the program with the
# empty answer at the next start screen. OUT gets every byte the printer received; sets
# pid_status.
printer_change_during_job() {
  local out=$1
  shift
  cp .e2e/outline BIG.TLO
  rm -f "$out"
  printer_fifo "$tmp/.e2e/lpt1"
  start_batch "MORVEL_LPT1=$tmp/.e2e/lpt1"
  answer big "" "${defaults[@]}"
  printer_take 4096 "$out"
  "$@"
  printer_release
  answer ""
  printer_drain "$out"
  wait_pid "$batch_pid"
  exec 8>&-
}

printer_change_during_job unlinked.lpt rm BIG.TLO
expect_status 0 "$pid_status" "the unlinked outline on the printer"
same_bytes full.lpt unlinked.lpt "the printer's bytes of the unlinked outline"
pass "an outline unlinked while it prints on a printer is printed whole"

printer_change_during_job cut.lpt truncate -s 0 BIG.TLO
what="the outline truncated while it prints on a printer"
expect_status 0 "$pid_status" "$what"
grep -q "TLO File to Print <CR to end>? $" .e2e/batch.out || fail "$what: no start screen after the job"
size=$(stat -c %s cut.lpt)
[ "$size" -lt "$full_lpt" ] || fail "$what: the whole outline was printed"
cmp -s -n 4096 cut.lpt full.lpt || fail "$what: the bytes printed before the change differ"
[ "$(last_bytes 1 cut.lpt)" = 0c ] || fail "$what: the job did not end with its form feed"
[ "$(tr -cd '\014' <cut.lpt | wc -c)" = 1 ] || fail "$what: more than one form feed"
cut_job_matches cut.lpt LPT1: || fail "$what: the $size bytes are not those of a job of the records read"
pass "$what ends the job there: $size of $full_lpt bytes, those of the first $cut_at bytes of the outline"

# --- On a disk file.
cp .e2e/outline BIG.TLO
expect_status 0 "$(batch big full.txt "${defaults[@]}")" "the complete job to a disk file"
body_of full.txt .e2e/full.body

# disk_change_during_job TARGET COMMAND...: runs a job of a fresh copy of the outline to the
# disk file TARGET, runs COMMAND while the job is paused after its first block, then ends the
# program with the empty answer at the next start screen. Sets pid_status, and held to the size
# TARGET had when COMMAND ran.
disk_change_during_job() {
  local target=$1
  shift
  cp .e2e/outline BIG.TLO
  rm -f "$target"
  start_batch "${pause_env[@]}"
  answer big "$target" "${defaults[@]}"
  wait_for_pause
  held=$(stat -c %s "$target")
  "$@"
  resume
  end_batch
}

disk_change_during_job unlinked.txt rm BIG.TLO
expect_status 0 "$pid_status" "the unlinked outline on a disk file"
same_bytes full.txt unlinked.txt "the print of the unlinked outline"
pass "an outline unlinked while it prints to a disk file is printed whole"

disk_change_during_job cut.txt truncate -s 0 BIG.TLO
what="the outline truncated while it prints to a disk file"
expect_status 0 "$pid_status" "$what"
size=$(stat -c %s cut.txt)
[ $((size % 128)) = 0 ] || fail "$what: $size bytes, not whole records"
cmp -s -n "$held" cut.txt full.txt || fail "$what: bytes written before the change are lost"
body_of cut.txt .e2e/body
body=$(stat -c %s .e2e/body)
[ "$body" -ge "$held" ] || fail "$what: the file shrank from $held to $body bytes"
[ "$(tail -c 1 .e2e/body | od -An -tx1 | tr -d ' ')" = 0c ] || fail "$what: the job did not end with its form feed"
[ "$(tr -cd '\014\032' <.e2e/body | wc -c)" = 1 ] || fail "$what: more than one form feed"
[ "$body" -lt "$(stat -c %s .e2e/full.body)" ] || fail "$what: the whole outline was printed"
grep -q "TLO File to Print <CR to end>? $" .e2e/batch.out || fail "$what: no start screen after the job"
cut_job_matches cut.txt cut.out || fail "$what: the file is not that of a job of the records read"
pass "$what ends the job there: $body of $(stat -c %s .e2e/full.body) bytes, closed, status 0"
