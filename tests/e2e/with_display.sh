#!/usr/bin/env bash
# Runs a command on a virtual display of its own with software OpenGL.
#
#   with_display.sh <display probe> <command> [arguments...]
#
# The probe is a program that answers 0 when it can open the display given
# as "--probe-display <display>"; the server is started on a random free
# number, proven to answer, and stopped again afterwards.
set -uo pipefail

probe="$1"
shift
log="$(mktemp)"
xserver=""
cleanup() {
  [ -n "$xserver" ] && kill "$xserver" 2>/dev/null
  rm -f "$log"
}
trap cleanup EXIT

unset DISPLAY
for _ in $(seq 1 8); do
  number=$(( 200 + RANDOM % 700 ))
  [ -e "/tmp/.X${number}-lock" ] && continue
  # Without -noreset the server restarts when the probe disconnects and
  # refuses the next client for a moment.
  Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp -noreset > "$log" 2>&1 &
  xserver=$!
  for _ in $(seq 1 50); do
    "$probe" --probe-display ":$number" 2>/dev/null && { export DISPLAY=":$number"; break 2; }
    kill -0 "$xserver" 2>/dev/null || break
    sleep 0.1
  done
  kill "$xserver" 2>/dev/null
  wait "$xserver" 2>/dev/null
  xserver=""
done
if [ -z "$xserver" ]; then
  echo "no virtual display"; cat "$log"
  exit 1
fi

export LIBGL_ALWAYS_SOFTWARE=1
"$@"
