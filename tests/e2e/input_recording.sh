#!/usr/bin/env bash
# Records real X11 mouse input under a virtual display, driven with xdotool,
# then plays the recording back while recording again: both recordings must
# hold the same events at the same times, and the random generator must give
# the same first number after seeding in both runs. On the way, key bindings
# made in the start script run from real key presses: once per press however
# long the key is held, on the release for BindOnUp, and for a combination.
#
#   input_recording.sh <program> [<display probe>]
#
# The display probe (see with_display.sh) defaults to vorn_display_probe
# beside the program, where the build puts both.
set -euo pipefail

program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
probe="${2:-$(dirname "$program")/vorn_display_probe}"
source "$(dirname "$0")/e2e_lib.sh"
need_tools Xvfb xdotool
[ -x "$probe" ] || { echo "FAIL: no display probe at $probe"; exit 1; }
# Each auto-repeat of the held space bar reaches the program as a release and
# a press that must be told apart from real ones; on a loaded machine that
# can fail now and then. A slower repeat still repeats while the key is held
# (at 0.5, 0.8 and 1.1 s) but offers a few chances to miss, not a dozen.
export E2E_XVFB_ARGS="-ardelay 500 -arinterval 300"
on_own_display "$probe" "$@"

app_pid=""
on_exit() { [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null; }
e2e_home

fail() {
  echo "FAIL: $*"
  for f in "$work"/log_*.txt "$log" "$user_folder"/recordings/rec*.txt "$work"/stderr_*; do
    [ -f "$f" ] && { echo "--- $f ---"; cat "$f"; }
  done
  exit 1
}

caption="QuillomatInputRecording"
start_lines() {
  cat <<SCRIPT
taskload(opengl)
starttask(window, Window, 1, 1024, 768, 24, 0, 0, "$caption")
starttask(event, Event, 2)
starttask(keyboard, Keys, 3)
starttask(inputprobe, Probe, 4)
Probe::FrameTime(16)
SCRIPT
}

# The program must end by itself within the given seconds.
wait_for_program() {
  local seconds="$1" name="$2"
  for _ in $(seq 1 $((seconds * 10))); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$app_pid" 2>/dev/null; then
    fail "$name: the program did not end within $seconds s"
  fi
  wait "$app_pid" || fail "$name: the program failed with exit code $?"
  app_pid=""
}

# Run 1: record what xdotool does in the window; Escape ends the run through
# a key binding.
{
  start_lines
  echo 'Keys::Bind(escape, "quit()")'
  echo 'Keys::Bind(space, "Probe::Note(down)")'
  echo 'Keys::BindOnUp(space, "Probe::Note(up)")'
  echo 'Keys::Bind("left_ctrl s", "Probe::Note(save)")'
  echo 'Probe::Record("rec1.txt")'
} > "$work/run/autoexec.txt"
xdotool mousemove 1270 1010
(cd "$work/run" && exec "$program") > "$work/stdout_1" 2> "$work/stderr_1" &
app_pid=$!
# The window is looked for once the start script has run to its end: a
# window found while the video mode is still being set may be replaced.
runner="$app_pid"
wait_until 600 grep -qF "InputProbe - first draw after recording" "$log" || fail "run 1: the recording did not start"
window="$(wait_window "$caption")" || fail "run 1: the window did not appear"
sleep 0.5
xdotool mousemove --window "$window" 100 200
sleep 0.3
xdotool click 1
sleep 0.3
xdotool mousemove --window "$window" 300 400
sleep 0.2
xdotool mousemove --window "$window" 512 384
sleep 0.2
xdotool click 3
sleep 0.3
# Keys go to the window under the pointer. The space bar is held longer than
# the X server's auto-repeat delay.
xdotool keydown space
sleep 1.2
xdotool keyup space
sleep 0.2
xdotool key s
sleep 0.2
xdotool key ctrl+s
sleep 0.3
xdotool mousemove 1270 1010
sleep 0.2
xdotool key --window "$window" Escape
wait_for_program 30 "run 1"
cp "$log" "$work/log_1.txt"

notes="$(grep -E '^\( \) InputProbe - note: ' "$work/log_1.txt" | sed 's/.*note: //' | tr '\n' ' ')"
[ "$notes" == "down up save " ] || fail "run 1: the key bindings ran '$notes', expected 'down up save '"

rec1="$user_folder/recordings/rec1.txt"
[ -f "$rec1" ] || fail "run 1 wrote no recording"
events1="$(tail -n +2 "$rec1")"

# The real input arrived in window pixels, which map one to one onto the
# 1024 x 768 virtual screen of a 1024 x 768 window.
expected=("mm 100 200" "md 1" "mu 1" "mm 300 400" "mm 512 384" "md 4" "mu 4")
remaining="$events1"
for want in "${expected[@]}"; do
  rest="$(printf '%s\n' "$remaining" | grep -n -m 1 -E "^[0-9]+ $want\$" | cut -d: -f1 || true)"
  [ -n "$rest" ] || fail "run 1: the recording lacks '$want' in its place"
  remaining="$(printf '%s\n' "$remaining" | tail -n +"$((rest + 1))")"
done

# Run 2: play run 1 back, recording the playback; the pointer stays outside
# the window, so only replayed events arrive.
{ start_lines; echo 'Probe::Play("rec1.txt")'; echo 'Probe::Record("rec2.txt")'; echo 'Probe::QuitWhenPlayed()'; } > "$work/run/autoexec.txt"
xdotool mousemove 1270 1010
(cd "$work/run" && exec "$program") > "$work/stdout_2" 2> "$work/stderr_2" &
app_pid=$!
wait_for_program 60 "run 2"
cp "$log" "$work/log_2.txt"

grep -qxF "( ) InputProbe - playback finished" "$work/log_2.txt" || fail "run 2: the playback did not finish"
rec2="$user_folder/recordings/rec2.txt"
[ -f "$rec2" ] || fail "run 2 wrote no recording"
events2="$(tail -n +2 "$rec2")"
[ "$events1" == "$events2" ] || fail "the playback differs from the recording:
$(diff <(printf '%s\n' "$events1") <(printf '%s\n' "$events2") || true)"

draw1="$(grep -F "InputProbe - first draw after recording:" "$work/log_1.txt" | head -n 1 | sed 's/.*: //')"
draw2="$(grep -F "InputProbe - first draw after playback:" "$work/log_2.txt" | head -n 1 | sed 's/.*: //')"
[ -n "$draw1" ] && [ "$draw1" == "$draw2" ] || fail "the random generator was seeded differently ('$draw1' and '$draw2')"

echo "PASS [input_recording]: $(printf '%s\n' "$events1" | wc -l) events replayed at their recorded times"
