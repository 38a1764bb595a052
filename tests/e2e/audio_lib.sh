# Shared by the audio end-to-end tests (tests/e2e/audio_*.sh), which source it:
#
#   audio_*.sh <quillo binary> <mixer trace library> <repository root>
#
# A test writes its start script to "$run_dir/autoexec.txt", runs the real
# program with audio_run (or audio_run_until), and checks the log and the record of the program's
# calls into SDL_mixer (see audio_mixer_trace.cpp), one call per line:
# milliseconds, call, arguments.

set -euo pipefail

quillo="$1"
trace_lib="$2"
repo_root="$3"
test_name="$(basename "$0" .sh)"

source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
e2e_home
mkdir -p "$run_dir/data/sfx"
cp "$repo_root"/data/sfx/* "$run_dir/data/sfx/"

trace="$work/trace.txt"

fail() {
  echo "FAIL [$test_name]: $*"
  echo "--- log.txt ---"
  cat "$log" 2>/dev/null || echo "(no log.txt)"
  echo "--- mixer calls ---"
  cat "$trace" 2>/dev/null || echo "(none)"
  echo "--- stderr ---"
  cat "$work/stderr" 2>/dev/null || true
  exit 1
}

# A WAV file of silence, 16-bit mono at 22050 Hz.
write_silence() {
  local file="$1" ms="$2"
  local bytes=$((22050 * ms / 1000 * 2))
  le32() { printf "\\x%02x\\x%02x\\x%02x\\x%02x" $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }
  {
    printf 'RIFF'; printf "$(le32 $((36 + bytes)))"; printf 'WAVEfmt '
    printf "$(le32 16)"; printf '\x01\x00\x01\x00'; printf "$(le32 22050)"; printf "$(le32 44100)"
    printf '\x02\x00\x10\x00'; printf 'data'; printf "$(le32 "$bytes")"
    head -c "$bytes" /dev/zero
  } > "$file"
}

# audio_run: runs the program, which must end by itself with exit code 0.
audio_run() {
  local code
  set +e
  (cd "$run_dir" && AUDIO_TRACE="$trace" LD_PRELOAD="$trace_lib" timeout 60 "$quillo") > "$work/stdout" 2> "$work/stderr"
  code=$?
  set -e
  [ "$code" -eq 0 ] || fail "exit code $code, expected 0"
  [ -f "$log" ] || fail "no log.txt"
  [ -f "$trace" ] || fail "no mixer calls were recorded"
}

# audio_run_until <call>...: runs the program (the audio task keeps its frame
# loop going) until the record holds the mixer calls (extended regular
# expressions after the time, each after the previous one), then stops it.
# It must not end by itself before. A cap of 90 s of the clock, however slow
# each look at the record is on a loaded machine, stands in for a hang; it
# ends before the test's own time-out, so that a failure shows the calls that
# came.
audio_run_until() {
  (cd "$run_dir" && AUDIO_TRACE="$trace" LD_PRELOAD="$trace_lib" exec "$quillo") > "$work/stdout" 2> "$work/stderr" &
  runner=$!
  local deadline=$((SECONDS + 90)) came=0
  while kill -0 "$runner" 2> /dev/null && [ "$SECONDS" -lt "$deadline" ]; do
    if calls_recorded "$@" > /dev/null; then
      came=1
      break
    fi
    sleep 0.1
  done
  if [ "$came" -eq 0 ]; then
    if kill -0 "$runner" 2> /dev/null; then
      kill "$runner"
      wait "$runner" || true
      fail "the mixer calls did not come within 90 s: $(calls_recorded "$@")"
    fi
    local code=0
    wait "$runner" || code=$?
    calls_recorded "$@" || fail "the program ended (exit code $code) before the mixer calls came"
  fi
  kill "$runner" 2> /dev/null || true
  wait "$runner" 2> /dev/null || true
  runner=""
  [ -f "$log" ] || fail "no log.txt"
}

# Lines of log.txt (with their marks), each found after the previous one.
expect_log() {
  local missing
  missing="$(first_missing_line "$log" "$@")" || fail "log: missing (or out of order): '$missing'"
}

expect_log_prefix() {
  grep -qF -- "$1" <(cut -c1-"${#1}" "$log") || fail "log: no line beginning with '$1'"
}

reject_log() {
  if grep -qF -- "$1" "$log"; then fail "log: unexpected '$1'"; fi
}

# Answers 0 when the record holds mixer calls matching the extended regular
# expressions (after the time), each after the previous one; otherwise prints
# the first one missing and answers 1.
calls_recorded() {
  local from=0 want found
  [ -f "$trace" ] || { printf '%s\n' "$1"; return 1; }
  for want in "$@"; do
    found="$(tail -n +"$((from + 1))" "$trace" | cut -d' ' -f2- | grep -nE -- "^($want)\$" | head -n 1 | cut -d: -f1 || true)"
    if [ -z "$found" ]; then
      printf '%s (after line %s)\n' "$want" "$from"
      return 1
    fi
    from=$((from + found))
  done
}

expect_calls() {
  local missing
  missing="$(calls_recorded "$@")" || fail "mixer: no call $missing"
}

reject_calls() {
  if cut -d' ' -f2- "$trace" | grep -qE -- "^($1)\$"; then fail "mixer: unexpected call '$1'"; fi
}

# The time in ms of the first call matching the expression after the first
# call matching the anchor (or from the start when the anchor is empty).
call_time() {
  local anchor="$1" want="$2"
  awk -v anchor="$anchor" -v want="$want" '
    { call = $0; sub(/^[0-9]+ /, "", call) }
    anchor == "" || seen { if (call ~ "^(" want ")$") { print $1; exit } }
    anchor != "" && call ~ "^(" anchor ")$" { seen = 1 }' "$trace"
}
