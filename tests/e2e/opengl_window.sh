#!/usr/bin/env bash
# Runs the real quillo with the OpenGL back end on a virtual display of its
# own (with_display.sh, awaited with the checker's display probe) and software
# OpenGL, and checks what it showed and how it ended.
#
#   opengl_window.sh <quillo> <snapshot preload> <snapshot checker> <repo> <case>
#
# Cases:
#   close    the gfxtest task runs; snapshots of three frames must show its
#            pattern and turning sprite; then the window's close button ends
#            the program cleanly
#   sigterm  the same start, ended by SIGTERM instead
#   destroy  the same start; then the window is destroyed from outside
#            (xdotool windowclose, as a window manager's forced close or a
#            dying desktop does): the program ends as cleanly as after a
#            close request
#   destroy_d3d  the same with the Direct3D back end (taskload(d3d))
#   autoexec the repository's own start script opens a live window that
#            draws frames until it is closed
set -uo pipefail

quillo="$1"
preload="$2"
checker="$3"
repo="$4"
case_name="$5"

source "$repo/tests/e2e/e2e_lib.sh"
on_own_display "$checker" "$@"
runner=""
on_exit() { [ -z "$runner" ] || kill "$runner" 2>/dev/null; }
e2e_home
cp -R "$repo/data" "$work/run/data"

fail() { e2e_fail "$case_name" "$*"; }

if [ "$case_name" = autoexec ]; then
  cp "$repo/autoexec.txt" "$work/run/autoexec.txt"
else
  cat > "$work/run/autoexec.txt" <<'SCRIPT'
taskload(opengl)
starttask(window, Window, 1000, 1024, 768)
starttask(event, Event, 10)
starttask(gfx, Gfx, 900)
starttask(gfxtest, GfxTest, 50)
SCRIPT
fi

export VORN_SNAPSHOT_PREFIX="$work/run/frame"
export VORN_SNAPSHOT_FRAMES="20,27,34"
case "$case_name" in
  close|autoexec) export VORN_SNAPSHOT_CLOSE_AFTER=40 ;;
  sigterm|destroy|destroy_d3d) ;;
  *) fail "unknown case" ;;
esac

cd "$work/run"
if [ "$case_name" = destroy_d3d ]; then
  sed -i 's/^taskload(opengl)$/taskload(d3d)/' "$work/run/autoexec.txt"
fi

if [ "$case_name" != close ] && [ "$case_name" != autoexec ]; then
  LD_PRELOAD="$preload" "$quillo" > "$work/output" 2>&1 &
  runner=$!
  # Wait for a few drawn frames, then end the program the way a system does,
  # or take its window away.
  wait_until 600 test -f "$work/run/frame34.rgba" || fail "no frame was drawn"
  if [ "$case_name" = sigterm ]; then
    kill -TERM "$runner"
  else
    need_tools xdotool
    window="$(xdotool search --onlyvisible --name . | tail -n 1)"
    [ -n "$window" ] || fail "no window to destroy"
    xdotool windowclose "$window" || fail "xdotool could not destroy the window $window"
    for _ in $(seq 1 300); do
      kill -0 "$runner" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$runner" 2>/dev/null && fail "the program still runs 30 s after its window was destroyed"
  fi
  wait "$runner"
  code=$?
  runner=""
else
  LD_PRELOAD="$preload" timeout 60 "$quillo" > "$work/output" 2>&1
  code=$?
fi

[ -f "$log" ] || fail "no log was written"
grep -q "^( ) GfxShutDown complete" "$log" || fail "the graphics task did not shut down"
grep -q "^(d) CTextureManager died gracefully" "$log" || fail "textures were left behind"
grep -q "^<!> " "$log" && fail "the log has error lines"

if [ "$case_name" != sigterm ] && [ "$case_name" != close ] && [ "$case_name" != autoexec ]; then
  grep -qxF "( ) The program ends: the window was destroyed" "$log" || fail "the program did not end for its destroyed window"
fi
if [ "$case_name" = sigterm ]; then
  [ "$code" -eq 0 ] || [ "$code" -eq 143 ] || fail "exit code $code after SIGTERM"
else
  [ "$code" -eq 0 ] || fail "exit code $code"
fi

if [ "$case_name" = autoexec ]; then
  grep -q "^( ) Creating OpenGL device \[OK\]" "$log" || fail "no OpenGL device"
  [ -f "$work/run/frame34.rgba" ] || fail "no live frames were drawn"
  exit 0
fi

"$checker" "$work/run/frame20.rgba" "$work/run/frame27.rgba" "$work/run/frame34.rgba" || fail "the snapshots do not show the test task's picture"
echo "PASS [$case_name]"
