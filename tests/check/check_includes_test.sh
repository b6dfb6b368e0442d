#!/usr/bin/env bash
# scripts/check-includes against copies of src/, each with one fault planted: every fault must
# fail the check with a line naming the file and the line it stands on; the copy without a fault
# passes.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
check=$here/scripts/check-includes
work=$(mktemp -d "${TMPDIR:-/tmp}/morvel-check-includes.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A source of the folder, whichever its files are today.
first() { (cd "$here/src" && find "$1" -name "*.$2" | sort | head -n 1); }
outline_cc=$(first outline cc)
base_h=$(first base h)
console_cc=$(first console cc)
output_cc=$(first output cc)
control_cc=$(first control cc)
control_h=$(first control h)
formats_cc=$(first formats cc)
host_files_cc=$(first host/files cc)
host_streams_h=$(first host/streams h)

# Each case: a name, the file to change (relative to src/), the line put after its first line
# (or, for a new file, its content), and what the check must print for it.
cases=(
  "upward include|$outline_cc|#include \"console/console.h\"|outline/ includes \"console/console.h\"; console/ stands after outline/"
  "upward include in a header|$base_h|#include \"host/signals/signals.h\"|base/ includes \"host/signals/signals.h\"; host/ stands after base/"
  "host header above the host|$output_cc|#include \"host/signals/signals.h\"|output/ includes \"host/signals/signals.h\"; only host/ and main.cc include host/"
  "host header in a header of the control|$control_h|#include \"host/streams/standard_error.h\"|control/ includes \"host/streams/standard_error.h\"; only host/ and main.cc include host/"
  "angle include of a project header|$outline_cc|#include <host/signals/signals.h>|includes <host/signals/signals.h>, a header of the program"
  "POSIX header outside host|$outline_cc|#include <unistd.h>|includes <unistd.h>, a header of the host"
  "POSIX sys header outside host|$control_cc|#include <sys/stat.h>|includes <sys/stat.h>, a header of the host"
  "ncurses outside host|$console_cc|#include <ncursesw/curses.h>|includes <ncursesw/curses.h>, a header of the host"
  "CUPS outside host|$output_cc|#include <cups/cups.h>|includes <cups/cups.h>, a header of the host"
  "a parser outside formats|$outline_cc|#include <cmark.h>|includes <cmark.h>, a header of the host"
  "a host header in formats|$formats_cc|#include <unistd.h>|includes <unistd.h>, a header of the host"
  "ncurses outside the terminal's rooms|$host_files_cc|#include <ncursesw/curses.h>|includes <ncursesw/curses.h>; within host/ only host/terminal/ includes it"
  "CUPS outside the printers' rooms|$host_streams_h|#include <cups/cups.h>|includes <cups/cups.h>; within host/ only host/printers/ includes it"
  "C header outside host|$outline_cc|#include <string.h>|includes <string.h>, a header of the host"
  "standard header that reaches the host|$console_cc|#include <filesystem>|includes <filesystem>, which reaches the host"
  "header not ending in .h|$outline_cc|#include \"outline/extra.hpp\"|includes \"outline/extra.hpp\"; a header of the program ends in .h"
  "include without its folder|$outline_cc|#include \"file_name.h\"|includes \"file_name.h\", which is in no folder of the order"
  "relative include|$outline_cc|#include \"../control/one_job.h\"|includes \"../control/one_job.h\", which is in no folder of the order"
  "main.cc includes a host header|main.cc|#include <fcntl.h>|includes <fcntl.h>, a header of the host"
  "new: a .hpp header|outline/extra.hpp|#pragma once|outline/extra.hpp: the program's files are .h headers and .cc sources"
  "new: a folder out of the order|extra/thing.cc|int thing;|extra/thing.cc: folder 'extra' has no place in the order"
  "new: a source beside main.cc|thing.cc|int thing;|thing.cc: a file of the program stands in a folder of the order"
)

copy() {
  rm -rf "$work/src"
  cp -r "$here/src" "$work/src"
}

failures=0
copy
if ! "$check" "$work/src" >"$work/out" 2>&1; then
  echo "FAIL the sources as they are do not pass:" >&2
  cat "$work/out" >&2
  failures=1
fi

for entry in "${cases[@]}"; do
  IFS='|' read -r name file text expected <<<"$entry"
  copy
  target=$work/src/$file
  if [[ $name == new:* ]]; then
    mkdir -p "$(dirname "$target")"
    printf '%s\n' "$text" >"$target"
    line=""
  else
    sed -i "1a $(sed 's/[\\&]/\\&/g' <<<"$text")" "$target"
    line=:2
  fi
  status=0
  "$check" "$work/src" >"$work/out" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    echo "FAIL $name: the check passed" >&2
    failures=1
  elif ! grep -qF "src/$file$line: " "$work/out" || ! grep -qF -- "$expected" "$work/out"; then
    echo "FAIL $name: expected src/$file$line: ... $expected; the check printed:" >&2
    cat "$work/out" >&2
    failures=1
  else
    echo "ok   $name"
  fi
done

# A listed exception whose include has gone must be struck from the list.
entry=$(sed -n '/^exceptions=(/,/^)/s/^ *"\([^"]*\)".*/\1/p' "$check" | head -n 1)
if [ -z "$entry" ]; then
  echo "ok   no exceptions listed"
else
  copy
  header=${entry#* }
  sed -i "/#include $header/d" "$work/src/${entry% *}"
  status=0
  "$check" "$work/src" >"$work/out" 2>&1 || status=$?
  if [ "$status" -eq 0 ] || ! grep -qF "the exception '$entry' is no longer needed" "$work/out"; then
    echo "FAIL the exception '$entry', no longer needed, is not reported:" >&2
    cat "$work/out" >&2
    failures=1
  else
    echo "ok   an exception no longer needed"
  fi
fi
exit "$failures"
