#!/usr/bin/env bash
# Editing a level with the real pointer: a copy of the program whose task
# "editorprobe" (tests/e2e/editor_probe.cpp) edits the gameplay test's level
# (tests/e2e/make_gameplay_level.py) with the editor's mouse controller, on a
# virtual display, and xdotool at a person's pace: draws a box, drags it with
# the moving tool and turns it with the wheel on the way, gathers it and the
# star with shift and turns both by the selection's rotation handle, drops
# the ball below the screen, draws a stroke on the background and erases it
# again with the right button. The probe reports where everything is (with
# the display points to aim at); snapshots of finished frames are kept as PNG
# pictures in the artefact folder with the reports, and checked.
#
#   editor_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

program="$1"
preload="$2"
probe="$3"
repo="$4"
artefacts="$5"

source "$repo/tests/e2e/e2e_lib.sh"
play_setup editor_play "$probe" "$@"
cp -R "$repo/data" "$run_dir/data"
mkdir -p "$run_dir/data/levels"
python3 "$repo/tests/e2e/make_gameplay_level.py" "$run_dir/data/levels/editing_test.xml" \
  "$run_dir/data/gfx/drawing_test_paper.png" "data/gfx/drawing_test_paper.png"


{
  play_task_lines QuillomatEditorPlay
  cat <<'SCRIPT'
starttask(editorprobe, Editor, 50)
Keys::Bind(r, "Editor::Report()")
Keys::Bind(m, "Editor::MovingTool(1)")
Keys::Bind(n, "Editor::MovingTool(0)")
Keys::Bind(s, "Editor::Shift(1)")
Keys::Bind(d, "Editor::Shift(0)")
Keys::Bind(b, "Editor::Background(1)")
Keys::Bind(escape, "quit()")
Editor::LoadLevel("data/levels/editing_test.xml")
SCRIPT
} > "$run_dir/autoexec.txt"


start_program 420

wait_window QuillomatEditorPlay > /dev/null || fail "the window did not appear"

# The probe's report, as lines of the log after this call.
report() { probe_report EditorProbe "report done" "$1"; }

# A display point from the last report: the line's "shows at" or the
# selection's "centre at"/"handle at" point.
point_of() {
  python3 - "$work/report_$1.txt" "$2" "$3" <<'FIND'
import re, sys
report, start, key = sys.argv[1:4]
for line in open(report):
    if line.startswith(start):
        m = re.search(re.escape(key) + r" (\S+) (\S+)", line)
        if m:
            print(round(float(m[1])), round(float(m[2])))
            sys.exit(0)
sys.exit(1)
FIND
}

# The pointer walks through the points in steps of a few pixels with the
# button held: a drag or a stroke as a hand makes it. Extra xdotool commands
# after "--" run at the middle of the way (the wheel during a drag).
drag() {
  local button="$1"
  shift
  local coords=() middle=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do coords+=("$1"); shift; done
  [ $# -gt 0 ] && { shift; middle=("$@"); }
  local points
  points="$(python3 - "${coords[@]}" <<'PATH'
import math, sys
v = list(map(float, sys.argv[1:]))
pts = list(zip(v[0::2], v[1::2]))
out = [pts[0]]
for (ax, ay), (bx, by) in zip(pts, pts[1:]):
    n = max(1, int(math.hypot(bx - ax, by - ay) / 6))
    out += [(ax + (bx - ax) * i / n, ay + (by - ay) * i / n) for i in range(1, n + 1)]
print(" ".join(f"{round(x)},{round(y)}" for x, y in out))
PATH
)"
  local list=($points) chain=() i=0 half
  half=$(( ${#list[@]} / 2 ))
  local first="${list[0]}"
  chain+=(mousemove --window "$window" "${first%,*}" "${first#*,}" sleep 0.15 mousedown "$button" sleep 0.1)
  for p in "${list[@]:1}"; do
    chain+=(mousemove --window "$window" "${p%,*}" "${p#*,}" sleep 0.02)
    i=$((i + 1))
    if [ "$i" -eq "$half" ] && [ ${#middle[@]} -gt 0 ]; then
      chain+=(sleep 0.2 "${middle[@]}" sleep 0.2)
    fi
  done
  chain+=(sleep 0.15 mouseup "$button")
  xdotool "${chain[@]}"
  sleep 0.4
}

click_at() {
  xdotool mousemove --window "$window" "$1" "$2" sleep 0.2 click 1
  sleep 0.4
}

key() {
  xdotool key --window "$window" "$1"
  sleep 0.3
}

wait_log "EditorProbe - level loaded" || fail "the level did not load"
window="$(wait_window QuillomatEditorPlay)"
[ -n "$window" ] || fail "no window to send input to"
sleep 1
snapshot level
report start

# A box drawn in the air: a body of the level that stays where it is drawn.
drag 1 560 150 680 150 680 220 560 220 560 154
report box
# The level's bodies have names; the one drawn here has none.
[ "$(grep -c '^body ""' "$work/report_box.txt")" -eq 1 ] || fail "the box was not made"
box='body ""'
snapshot box_drawn

# The moving tool: the box is dragged down towards the star, 150 pixels
# left and 320 down, and turned by three notches of the wheel on the way.
key m
read -r bx by < <(point_of box "$box" "shows at") || fail "no box point"
turns="$(log_count "EditorProbe - turned by the wheel")"
drag 1 "$bx" "$by" "$((bx - 75))" "$((by + 160))" "$((bx - 150))" "$((by + 320))" -- click 4 sleep 0.3 click 4 sleep 0.3 click 4
wait_more "EditorProbe - turned by the wheel" "$((turns + 2))" || fail "the wheel did not turn the box"
report moved
snapshot box_moved

# Shift gathers the star to the box; the selection turns by its handle a
# quarter turn round its centre.
read -r bx by < <(point_of moved "$box" "shows at") || fail "no box point"
click_at "$bx" "$by"
key s
read -r sx sy < <(point_of moved "star" "shows at") || fail "no star point"
click_at "$sx" "$sy"
key d
report gathered
snapshot gathered
read -r cx cy < <(point_of gathered "selection" "centre at") || fail "no selection"
read -r hx hy < <(point_of gathered "selection" "handle at") || fail "no handle"
arc="$(python3 -c "
import math
cx, cy, hx, hy = $cx, $cy, $hx, $hy
r = math.hypot(hx - cx, hy - cy)
a0 = math.atan2(hy - cy, hx - cx)
print(' '.join(f'{cx + r * math.cos(a0 + math.pi / 2 * i / 12):.0f} {cy + r * math.sin(a0 + math.pi / 2 * i / 12):.0f}' for i in range(13)))")"
drag 1 $arc
report turned
snapshot turned

# Without the moving tool the ball is grabbed and dropped below the bottom
# of the level's screen: it is deleted.
key n
read -r ballx bally < <(point_of turned 'body "da_ball"' "shows at") || fail "no ball point"
drag 1 "$ballx" "$bally" "$ballx" 700 "$ballx" 766
report dropped
snapshot dropped

# A stroke on the background, then a right stroke across it erases it there.
key b
drag 1 520 430 600 410 680 430 760 410
report drawn
snapshot background_drawn
drag 3 640 370 640 470
xdotool mousemove --window "$window" 900 160
sleep 0.4
report erased
snapshot background_erased

xdotool key --window "$window" Escape
program_end
grep -q "^<!> " "$log" && fail "the log has error lines"
cp "$work"/report_*.txt "$artefacts"/

python3 - "$run_dir" "$work" "$artefacts" <<'CHECK' || fail "the editing did not go as expected"
import math
import re
import sys

from snapshots import pixel, read_snapshot, save_png

folder, work, artefacts = sys.argv[1:4]
box = ""
PAPER = (236, 230, 214)
errors = []


def expect(ok, what):
    if not ok:
        errors.append(what)


def report(name):
    bodies, stars, selection, drawings, undo = {}, [], None, [], None
    for line in open(f"{work}/report_{name}.txt"):
        m = re.match(r'body "([^"]*)" at (\S+) (\S+) turned (\S+) shows at (\S+) (\S+)', line)
        if m:
            bodies[m[1]] = tuple(float(v) for v in m.groups()[1:])
        m = re.match(r"star at (\S+) (\S+)", line)
        if m:
            stars.append((float(m[1]), float(m[2])))
        m = re.match(r"selection of (\d+) centre at (\S+) (\S+) handle at (\S+) (\S+) handle sprite (\d)", line)
        if m:
            selection = (int(m[1]),) + tuple(float(v) for v in m.groups()[1:5]) + (int(m[6]),)
        m = re.match(r"background drawing of (\d+) points, (\d+) stamps at (\d+) places", line)
        if m:
            drawings.append(tuple(int(v) for v in m.groups()))
    return bodies, stars, selection, drawings


shots = ["level", "box_drawn", "box_moved", "gathered", "turned", "dropped", "background_drawn", "background_erased"]
loaded = {}
for name in shots:
    loaded[name] = read_snapshot(f"{folder}/shot_{name}.rgba")
    save_png(loaded[name], f"{artefacts}/{name}.png")

start = report("start")[0]
drawn = report("box")[0]
expect(box in drawn and box not in start, "the box is a new body")
expect(not any("removeable" in name for name in drawn), "bodies drawn in the editor are the level's")

moved = report("moved")[0]
if box in drawn and box in moved:
    x0, y0, a0 = drawn[box][:3]
    x1, y1, a1 = moved[box][:3]
    # The display pixels at the editor's zoom, 32 screen pixels a unit.
    expect(abs((x1 - x0) + 150 / 0.85 / 32) < 0.6, f"the box moved left by about 5.5 units: {x0} -> {x1}")
    expect(abs((y1 - y0) - 320 / 0.85 / 32) < 0.6, f"the box moved down by about 11.8 units: {y0} -> {y1}")
    expect(abs((a1 - a0) - 0.3) < 0.02, f"three notches turned the box by 0.3: {a0} -> {a1}")

bodies, stars, selection, _ = report("gathered")
expect(selection is not None and selection[0] == 2, f"the box and the star are selected: {selection}")
expect(selection is not None and selection[5] == 1, "the selection shows its rotation handle")

turned_bodies, turned_stars, _, _ = report("turned")
if box in bodies and box in turned_bodies:
    expect(abs((turned_bodies[box][2] - bodies[box][2]) - math.pi / 2) < 0.25,
           f"the handle turned the box a quarter: {bodies[box][2]} -> {turned_bodies[box][2]}")
expect(stars != turned_stars, f"the star went round with the box: {stars} -> {turned_stars}")

dropped = report("dropped")[0]
expect("da_ball" in report("turned")[0] and "da_ball" not in dropped, "the ball dropped below the screen is gone")

_, _, _, before = report("drawn")
_, _, _, after = report("erased")
expect(len(before) == 1 and len(after) == 1, f"one background drawing: {before} {after}")
if before and after:
    points, stamps, places = after[0]
    expect(places < stamps, f"erasing took stamps off the drawing: {after[0]}")

    def inked(shot, left, top, width, height):
        return sum(sum(abs(a - b) for a, b in zip(pixel(shot, x, y), PAPER)) > 150
                   for y in range(top, top + height) for x in range(left, left + width))

    drawn_ink = inked(loaded["background_drawn"], 636, 395, 8, 50)
    erased_ink = inked(loaded["background_erased"], 636, 395, 8, 50)
    kept_ink = inked(loaded["background_erased"], 540, 400, 40, 40)
    expect(drawn_ink > 20, f"the stroke shows where it was drawn: {drawn_ink}")
    expect(erased_ink < drawn_ink / 4, f"the right stroke erased it there: {drawn_ink} -> {erased_ink}")
    expect(kept_ink > 40, f"away from the eraser the stroke stays: {kept_ink}")

if errors:
    print("failed checks:\n  " + "\n  ".join(errors))
    sys.exit(1)
CHECK
echo "PASS [editor_play]: snapshots in $artefacts"
