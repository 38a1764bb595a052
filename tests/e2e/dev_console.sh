#!/usr/bin/env bash
# The developer console with real X11 input: a start script opens it through
# the debug task; a line typed with real key events runs on the main console
# and its answer shows; a line longer than the input stays on the input's one
# line; the title bar drags the window, the maximize button fills the screen
# with it and the close button closes it. Snapshots of finished frames are
# checked at the window's rectangles.
#
#   dev_console.sh <quillo> <snapshot preload> <display probe> <repo>
set -uo pipefail

quillo="$1"
preload="$2"
probe="$3"
repo="$4"

source "$repo/tests/e2e/e2e_lib.sh"
need_tools xdotool python3
on_own_display "$probe" "$@"

runner=""
on_exit() {
  [ -n "$runner" ] && kill "$runner" 2>/dev/null
  # DEV_CONSOLE_KEEP=<folder> keeps the snapshots for a look.
  [ -n "${DEV_CONSOLE_KEEP:-}" ] && cp "$work"/run/shot_*.rgba "$DEV_CONSOLE_KEEP"/ 2>/dev/null
}
e2e_home
cp -R "$repo/data" "$work/run/data"

fail() { e2e_fail dev_console "$*"; }

cat > "$work/run/autoexec.txt" <<'SCRIPT'
taskload(opengl)
starttask(window, Window, 1000, 1024, 768, 0, 0, 0, "QuillomatDevConsole")
starttask(event, Event, 10)
starttask(keyboard, Keyboard, 20)
starttask(mouse, Mouse, 30)
starttask(ui, UI, 40)
starttask(gfx, Gfx, 900)
starttask(debug, Debug, 60)
Debug::ToggleConsole()
SCRIPT

export VORN_SNAPSHOT_PREFIX="$work/run/shot_"
export VORN_SNAPSHOT_REQUEST="$work/snapshot_request"

# The console echoes each line it runs into the log.
logged() { grep -qxF -- "$1" "$log" 2>/dev/null; }

cd "$work/run"
LD_PRELOAD="$preload" timeout 300 "$quillo" > "$work/output" 2>&1 &
runner=$!

window="$(wait_window QuillomatDevConsole)" || fail "the window did not appear"
# The start script has run (it opens the console) once a frame is drawn.
snapshot first
sleep 1

# Click into the input line, type a line and run it.
xdotool mousemove --window "$window" 100 198
sleep 0.3
xdotool click 1
sleep 0.3
hand_type "not(0)"
xdotool key --window "$window" Return
wait_until 900 logged "( ) 1" || fail "the typed line gave no answer"
# A held key repeats from about 650 ms on, at most once per frame and more
# than 25 ms apart.
sleep 0.3
xdotool keydown x
sleep 2.0
xdotool keyup x
xdotool key Return
wait_until 900 grep -qsE "^\( \) x+$" "$log" || fail "the held key's line did not run"
sleep 0.5
hand_type "abc"
sleep 0.5
snapshot typed

# A command longer than the input: it scrolls along on its one line.
hand_type " then a long line of text that runs far past the right end of the input"
sleep 0.5
snapshot long

# Drag the title bar by (100, 100).
xdotool mousemove --window "$window" 200 20 mousedown 1
for step in 20 40 60 80 100; do
  xdotool mousemove --window "$window" $(( 200 + step )) $(( 20 + step ))
  sleep 0.05
done
xdotool mouseup 1
sleep 0.5
snapshot dragged

# The maximize button of the moved window: the console fills the screen and
# draws its whole log again.
xdotool mousemove --window "$window" 470 122
sleep 0.3
xdotool click 1
sleep 0.5
snapshot maximized

# The close button of the maximized window.
xdotool mousemove --window "$window" 1009 12
sleep 0.3
xdotool click 1
sleep 0.5
snapshot closed

# The system's way to end a program: it ends cleanly.
kill -TERM "$runner"
program_end "after SIGTERM"
[ -f "$log" ] || fail "no log was written"
grep -q "^( ) not(0)$" "$log" || fail "the typed line was not run with echo"
grep -q "^( ) 1$" "$log" || fail "the answer of the line is not in the log"
grep -q "^<!> " "$log" && fail "the log has error lines"
held=$(grep -E "^\( \) x+$" "$log" | head -1 | tr -d '( )' | wc -c)
held=$(( held - 1 ))
# About (2000 - 650) / 32 repeats after the press itself, never more than one
# per 25 ms; fewer on a loaded machine, whose frames come further apart.
[ "$held" -ge 3 ] && [ "$held" -le 56 ] || fail "a key held for two seconds gave $held characters"

python3 - "$work/run" <<'CHECK' || fail "the snapshots do not show the console as expected"
import sys

from snapshots import pixel, read_snapshot

folder = sys.argv[1]

def load(name):
    return read_snapshot(f"{folder}/shot_{name}.rgba")

def is_black(c):
    return max(c) < 12

def is_title(c):
    return c[2] > c[0] + 30 and c[2] > 90

def is_panel(c):
    return not is_black(c) and max(c) < 140

def bright_in(shot, left, top, width, height):
    return sum(1 for y in range(top, top + height) for x in range(left, left + width) if min(pixel(shot, x, y)) > 150)

errors = []
def expect(ok, what):
    if not ok:
        errors.append(what)

shot = load("typed")
# The window at (10, 10, 400, 200): title bar, panel, nothing outside.
expect(is_title(pixel(shot, 200, 20)), "title bar at (200, 20)")
expect(is_panel(pixel(shot, 405, 100)), "panel at the right edge (405, 100)")
expect(is_black(pixel(shot, 5, 100)) and is_black(pixel(shot, 415, 100)) and is_black(pixel(shot, 200, 215)), "nothing outside the window")
expect(not is_black(pixel(shot, 11, 11)) and not is_black(pixel(shot, 408, 208)), "the window's corners")
# The console widget shows text; the input holds the typed "abc".
expect(bright_in(shot, 12, 32, 396, 156) > 200, "text in the console widget")
expect(bright_in(shot, 12, 188, 60, 20) > 15, "typed text in the input line")

def cursor_in(shot, left, top, width, height):
    return sum(1 for y in range(top, top + height) for x in range(left, left + width) if pixel(shot, x, y)[0] > 200 and pixel(shot, x, y)[2] < 160)

shot = load("long")
# The input (12, 190, 396, 20) holds the line's end on its one line, its
# cursor inside it; nothing of the line is below the window.
expect(bright_in(shot, 340, 188, 66, 20) > 15, "the long line's end at the input's right end")
expect(cursor_in(shot, 300, 190, 110, 20) > 10, "the cursor inside the input")
expect(bright_in(shot, 0, 212, 1024, 60) == 0, "nothing below the window")

shot = load("dragged")
expect(is_title(pixel(shot, 300, 120)), "moved title bar at (300, 120)")
expect(is_black(pixel(shot, 60, 100)), "the old place is empty")
expect(bright_in(shot, 112, 288, 60, 20) > 15, "typed text moved with the window")

shot = load("maximized")
# The window fills the screen: title bar along the top, the log over the
# width, the input with the long line along the bottom.
expect(is_title(pixel(shot, 512, 12)) and is_title(pixel(shot, 900, 12)), "maximized title bar along the top")
expect(bright_in(shot, 2, 24, 1020, 700) > 1000, "the log in the maximized console")
expect(bright_in(shot, 2, 746, 1020, 20) > 15, "the input along the bottom")
expect(not is_black(pixel(shot, 1020, 400)), "the panel at the screen's right edge")

shot = load("closed")
expect(is_black(pixel(shot, 300, 120)) and is_black(pixel(shot, 300, 250)), "the window is closed")

if errors:
    print("failed checks: " + ", ".join(errors))
    sys.exit(1)
CHECK
echo "PASS [dev_console]: a key held for a second gave $held characters"
