#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, with software OpenGL.
#
#   with_display.sh <display probe> <command> [arguments...]
#
# Xvfb picks a free display number itself and names it through -displayfd, so
# runs in parallel never race for a number. The probe is a program that
# answers 0 once it can open the display given as "--probe-display <display>"
# (display_probe.cpp; the OpenGL snapshot checker answers the same way); the
# command starts only after that. It runs with DISPLAY, E2E_DISPLAY (the same
# display, telling scripts that they already run on one) and
# LIBGL_ALWAYS_SOFTWARE=1, and with LP_NUM_THREADS=0 unless it is set: the
# software rasterizer then draws on the program's own thread instead of
# starting a thread per core in every program. A test run keeps many displays
# busy at once, and there the threads' hand-overs cost about as much processor
# time as the drawing itself: a program at the main menu took nearly twice
# the time with two threads as with none (the pictures are the same with any
# number of threads). Its exit code is the
# script's. A hang-up, interrupt or termination of the script terminates the
# command. The server is stopped by its process id however the script ends.
# Programs built with the sanitizers run with the options of
# sanitizer_options.sh, the probe too.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sanitizer_options.sh"

if [ $# -lt 2 ]; then
  echo "usage: with_display.sh <display probe> <command> [arguments...]" >&2
  exit 2
fi
probe="$1"
shift

state="$(mktemp -d)"
xserver=""
command_pid=""
stop_display() {
  if [ -n "$xserver" ]; then
    kill "$xserver" 2>/dev/null
    for _ in $(seq 1 50); do
      kill -0 "$xserver" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$xserver" 2>/dev/null
    wait "$xserver" 2>/dev/null
    xserver=""
  fi
  rm -rf "$state"
}
trap stop_display EXIT
# A command in the background ignores interrupts, so it gets a termination.
end_on_signal() {
  [ -z "$command_pid" ] || kill -TERM "$command_pid" 2> /dev/null
  exit "$1"
}
trap 'end_on_signal 129' HUP
trap 'end_on_signal 130' INT
trap 'end_on_signal 143' TERM

no_display() {
  echo "with_display.sh: $*" >&2
  cat "$state/xvfb.log" >&2 2>/dev/null
  exit 1
}

[ -x "$probe" ] || no_display "the display probe '$probe' is not a program"
command -v Xvfb > /dev/null || no_display "Xvfb is not installed"

# Without -noreset the server resets when its last client (the probe)
# disconnects and refuses the next one for a moment.
mkfifo "$state/displayfd"
# E2E_XVFB_ARGS adds server options of a test's own (word-split on purpose).
# shellcheck disable=SC2086
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset ${E2E_XVFB_ARGS:-} \
  3> "$state/displayfd" > "$state/xvfb.log" 2>&1 &
xserver=$!
number=""
read -r -t 30 number < "$state/displayfd"
[[ "$number" =~ ^[0-9]+$ ]] || no_display "Xvfb named no display within 30 s"
export DISPLAY=":$number"

answered=""
for _ in $(seq 1 300); do
  "$probe" --probe-display "$DISPLAY" 2> /dev/null && { answered=1; break; }
  kill -0 "$xserver" 2> /dev/null || no_display "Xvfb on $DISPLAY ended"
  sleep 0.1
done
[ -n "$answered" ] || no_display "the display $DISPLAY did not answer within 30 s"

export E2E_DISPLAY="$DISPLAY"
export LIBGL_ALWAYS_SOFTWARE=1
export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"
# In the background, so that a signal to this script is handled at once.
"$@" &
command_pid=$!
wait "$command_pid"
status=$?
command_pid=""
if [ "$status" -ne 0 ] && [ -s "$state/xvfb.log" ]; then
  echo "--- virtual display $DISPLAY (command ended with $status) ---" >&2
  cat "$state/xvfb.log" >&2
fi
exit "$status"
