#!/usr/bin/env bash
# Runs the real quillo program on one end-to-end case and checks what it left.
#
#   run_quillo.sh <quillo binary> <case folder> [<display probe>]
#
# A case folder holds:
#   script.txt  the start script, copied to autoexec.txt in a fresh working
#               folder
#   repo_script optional, instead of script.txt: names a file of the
#               repository (relative to its root) to use as autoexec.txt
#   append.txt  optional: lines added to the end of the start script (for
#               example a quit after the repository's own script)
#   files/      optional: further files copied into the working folder
#   expect.txt  optional: log lines (with their marks, e.g. "( ) " or "<!> ")
#               that log.txt must contain, in this order; other lines may come
#               between them
#   exact.txt   optional: runs of log lines separated by lines of "...": each
#               run must stand in log.txt unbroken and exactly, after the
#               run before it (log_runs.py)
#   check.sh    optional: a further check, run with bash in the working folder
#               after the program ended, given the path of log.txt; it fails
#               the case by answering non-zero
#   reject.txt  optional: lines log.txt must not contain
#   last.txt    optional: an extended regular expression that the last line
#               of log.txt must match
#   args        optional: the command-line arguments, one per line
#   crlf        optional: when present the script gets Windows line ends
#   display     optional: when present the program runs on a virtual display
#               of its own (with_display.sh, with the display probe), for
#               cases that open a window
#   no_display  optional: when present the program runs with no display at
#               all (DISPLAY unset, SDL held to its X11 driver)
#   exitcode    optional: the expected exit code (default 0)
set -euo pipefail

quillo="$1"
case_dir="$2"
probe="${3:+$(realpath "$3")}"
case_name="$(basename "$case_dir")"
repo_root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$(dirname "$0")/e2e_lib.sh"

# A home of its own, so the real user's files are never touched.
e2e_home

if [ -d "$case_dir/files" ]; then
  cp -R "$case_dir/files/." "$run_dir/"
fi
if [ -f "$case_dir/repo_script" ]; then
  cp "$repo_root/$(cat "$case_dir/repo_script")" "$run_dir/autoexec.txt"
elif [ -f "$case_dir/script.txt" ]; then
  if [ -f "$case_dir/crlf" ]; then
    sed 's/$/\r/' "$case_dir/script.txt" > "$run_dir/autoexec.txt"
  else
    cp "$case_dir/script.txt" "$run_dir/autoexec.txt"
  fi
fi

if [ -f "$case_dir/append.txt" ]; then
  printf '\n' >> "$run_dir/autoexec.txt"
  cat "$case_dir/append.txt" >> "$run_dir/autoexec.txt"
fi

args=()
if [ -f "$case_dir/args" ]; then
  while IFS= read -r line || [ -n "$line" ]; do
    args+=("$line")
  done < "$case_dir/args"
fi

expected_code=0
[ -f "$case_dir/exitcode" ] && expected_code="$(cat "$case_dir/exitcode")"

# A program that does not end on its own is a failure, not a stuck test run.
runner=()
if [ -f "$case_dir/display" ]; then
  [ -n "$probe" ] || { echo "FAIL [$case_name]: the case needs a display, but no display probe was given"; exit 1; }
  runner=(bash "$e2e_dir/with_display.sh" "$probe")
elif [ -f "$case_dir/no_display" ]; then
  runner=(env -u DISPLAY SDL_VIDEODRIVER=x11)
fi
set +e
(cd "$run_dir" && timeout 60 "${runner[@]}" "$quillo" "${args[@]}") > "$work/stdout" 2> "$work/stderr"
code=$?
set -e

fail() {
  echo "FAIL [$case_name]: $*"
  echo "--- log.txt ---"
  cat "$log" 2>/dev/null || echo "(no log.txt)"
  echo "--- stderr ---"
  cat "$work/stderr"
  exit 1
}

[ "$code" -eq 124 ] && fail "the program did not end within 60 s"
[ "$code" -eq "$expected_code" ] || fail "exit code $code, expected $expected_code"
[ -f "$log" ] || fail "no log.txt in $XDG_DATA_HOME/Quillomat/"

# Every run starts its log afresh with the header.
head -n 1 "$log" | grep -qxF "( ) --------------------------------------------------------------" \
  || fail "log.txt does not begin with the header"

# Expected lines in order: each must be found after the previous one.
if [ -f "$case_dir/expect.txt" ]; then
  expected=()
  while IFS= read -r want || [ -n "$want" ]; do
    if [ -n "$want" ]; then expected+=("$want"); fi
  done < "$case_dir/expect.txt"
  missing="$(first_missing_line "$log" "${expected[@]}")" || fail "missing (or out of order): '$missing'"
fi

if [ -f "$case_dir/exact.txt" ]; then
  broken="$(python3 "$e2e_dir/log_runs.py" "$log" "$case_dir/exact.txt")" || fail "$broken"
fi

if [ -f "$case_dir/check.sh" ]; then
  checked="$(cd "$run_dir" && bash "$case_dir/check.sh" "$log" 2>&1)" || fail "$checked"
fi

if [ -f "$case_dir/reject.txt" ]; then
  while IFS= read -r unwanted || [ -n "$unwanted" ]; do
    [ -z "$unwanted" ] && continue
    if grep -qxF -- "$unwanted" "$log"; then
      fail "unexpected line: '$unwanted'"
    fi
  done < "$case_dir/reject.txt"
fi

if [ -f "$case_dir/last.txt" ]; then
  tail -n 1 "$log" | grep -qE -- "$(cat "$case_dir/last.txt")" \
    || fail "the last line of log.txt does not match '$(cat "$case_dir/last.txt")'"
fi

echo "PASS [$case_name]"
