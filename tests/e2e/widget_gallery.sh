#!/usr/bin/env bash
# Every widget the engine draws from its own pictures, under a virtual display
# with real X11 pointer input: a window on light paper holds a button, an
# unchecked and a checked box, a knob slider, a filling-bar slider and a
# one-line text input holding a line longer than itself (tests/e2e/
# widget_gallery.cpp). The real pointer rests on the checked box, clicks the
# unchecked one and leaves the window. Snapshots of finished frames are kept
# as PNG pictures in the artefact folder and checked: no magenta anywhere,
# each box showing its state (the checked one also under and after the
# pointer), the input's field drawn with its text on one line.
#
#   widget_gallery.sh <gallery program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script widget_gallery "$@"
cp -R "$repo/data" "$run_dir/data"

cat > "$run_dir/autoexec.txt" <<'SCRIPT'
taskload(opengl)
starttask(window, Window, 1000, 1024, 768, 0, 0, 0, "QuillomatWidgetGallery")
starttask(event, Event, 10)
starttask(keyboard, Keyboard, 20)
starttask(mouse, Mouse, 30)
starttask(ui, UI, 40)
starttask(gfx, Gfx, 900)
starttask(widgetgallery, Gallery, 50)
SCRIPT

start_program 300

window="$(wait_window QuillomatWidgetGallery)" || fail "the window did not appear"
wait_until 900 grep -qsxF "( ) Widget gallery open" "$log" || fail "the gallery did not open"
# Under load its pictures may reach the screen a few frames after it opens.
settled_snapshot start

# Widget places (tests/e2e/widget_gallery.cpp): the checked box is centred
# at (292, 94), the unchecked one at (252, 94), the button at (144, 94).
xdotool mousemove --window "$window" 150 150
sleep 0.2
for x in 270 282 292; do
  xdotool mousemove --window "$window" $x 94
  sleep 0.1
done
# The pointer rests on the checked box while the hovered frame is drawn.
sleep 0.5
snapshot hovered

xdotool mousemove --window "$window" 252 94
sleep 0.2
xdotool click 1
sleep 0.2
xdotool mousemove --window "$window" 144 94
sleep 0.2
xdotool mousemove --window "$window" 700 600
wait_until 900 grep -qsxF "( ) Widget gallery: first box checked" "$log" || fail "the click did not check the first box"
sleep 0.5
snapshot after

# The system's way to end a program: it ends cleanly.
kill -TERM "$runner"
program_end "after SIGTERM"
[ -f "$log" ] || fail "no log was written"
grep -q "^( ) Widget gallery open$" "$log" || fail "the gallery did not open"
grep -q "^( ) Widget gallery: first box checked$" "$log" || fail "the click did not check the first box"
grep -q "second box" "$log" && fail "the checked box changed though it was never clicked"
grep -q "^<!> " "$log" && fail "the log has error lines"

python3 - "$run_dir" "$artefacts" <<'CHECK' || fail "the snapshots do not show the widgets as expected"
import sys

from snapshots import pixel, pixels, read_snapshot, save_png

folder, artefacts = sys.argv[1:3]

def load(name):
    return read_snapshot(f"{folder}/shot_{name}.rgba")

def magenta(c):
    # Also a colour key half blended into the paper or the black screen.
    return min(c[0], c[2]) - c[1] > 50

def tick(c):
    return c[1] > c[0] + 30 and c[1] > c[2] + 30

def bright(c):
    return min(c) > 150

errors = []
def expect(ok, what):
    if not ok:
        errors.append(what)

# The boxes' cells with the room the tick runs into.
unchecked_box = (240, 82, 24, 24)
checked_box = (280, 82, 24, 24)
window = (58, 40, 460, 260)
field = (60, 278, 456, 20)

for name in ("start", "hovered", "after"):
    shot = load(name)
    save_png(shot, f"{artefacts}/gallery_{name}.png")
    w, h, _ = shot
    keyed = [(x, y) for y in range(h) for x in range(w) if magenta(pixel(shot, x, y))]
    expect(not keyed, f"{name}: {len(keyed)} magenta pixels, the first at {keyed[:1]}")
    expect(sum(map(tick, pixels(shot, *checked_box))) > 25, f"{name}: the checked box shows its tick")
    if name != "after":
        expect(sum(map(tick, pixels(shot, *unchecked_box))) == 0, f"{name}: the unchecked box shows no tick")
    else:
        expect(sum(map(tick, pixels(shot, *unchecked_box))) > 25, f"{name}: the clicked box shows its tick")
    # The window on light paper, black around it.
    expect(min(pixel(shot, 400, 200)) > 200, f"{name}: light paper inside the window")
    expect(max(pixel(shot, 40, 200)) < 12 and max(pixel(shot, 300, 320)) < 12, f"{name}: nothing outside the window")
    # The input's field: dark, lit along its bottom edge, its text on one
    # line reaching the field's right end, nothing of it below the window.
    fx, fy, fw, fh = field
    expect(max(pixel(shot, fx + fw - 4, fy + 10)) < 50, f"{name}: the input's dark field at its right end")
    expect(max(pixel(shot, fx + fw // 2, fy + fh - 1)) > max(pixel(shot, fx + fw // 2, fy + 1)) + 40, f"{name}: the field's lit bottom edge")
    expect(sum(map(bright, pixels(shot, fx + 3, fy + 3, 60, 15))) > 20, f"{name}: text at the field's start")
    expect(sum(map(bright, pixels(shot, fx + fw - 70, fy + 3, 60, 15))) > 20, f"{name}: text up to the field's end")
    expect(sum(map(bright, pixels(shot, fx, window[1] + window[3] + 1, fw, 30))) == 0, f"{name}: no text below the window")

if errors:
    print("failed checks: " + "; ".join(errors))
    sys.exit(1)
CHECK
echo "PASS [widget_gallery]: snapshots in $artefacts"
