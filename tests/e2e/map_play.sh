#!/usr/bin/env bash
# The island map's moving parts with the real pointer: a copy of the program
# whose task "mapprobe" (tests/e2e/map_probe.cpp) shows a picture twice the
# screen each way through the mouse-move camera, levels joined by hand-drawn
# lines (wandering between open levels, hatched towards closed ones), the map
# ball and a map hint (tests/e2e/make_map_probe_data.py writes them all), on
# a virtual display driven by xdotool. The hint page comes up and ends on its
# event; the pointer rests at the left edge and the view scrolls; clicks on
# levels roll the ball along its routes, to a closed level next to an open
# one, and find no route to a level behind closed ones. Snapshots of
# finished frames are kept as PNG pictures in the artefact folder with the
# probe's reports, and checked.
#
#   map_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

program="$1"
preload="$2"
probe="$3"
repo="$4"
artefacts="$5"

source "$repo/tests/e2e/e2e_lib.sh"
play_setup map_play "$probe" "$@"
mkdir -p "$run_dir/data"
cp -R "$repo/data/gfx" "$run_dir/data/gfx"
python3 "$repo/tests/e2e/make_map_probe_data.py" "$run_dir/data"


{
  play_task_lines QuillomatMapPlay
  cat <<'SCRIPT'
starttask(mapprobe, Game, 50)
Keys::Bind(r, "Game::Report()")
Keys::Bind(h, "Game::HintEvent(1)")
Keys::Bind(escape, "quit()")
SCRIPT
} > "$run_dir/autoexec.txt"


start_program 200

wait_window QuillomatMapPlay > /dev/null || fail "the window did not appear"

# The probe's report (camera, ball, levels on the display) as report_<name>.txt.
report() { probe_report MapProbe "report done" "$1"; }

# Where level $2 shows on the display in report $1, as "x y".
level_at() {
  sed -n "s/^level $2 shown at \([-0-9.]*\) \([-0-9.]*\).*/\1 \2/p" "$work/report_$1.txt" | head -n 1
}

# Moves the pointer onto level $2 of report $1, as a hand does, and clicks.
click_level() {
  local at x y
  at="$(level_at "$1" "$2")"
  [ -n "$at" ] || fail "level $2 is not in report $1"
  x="$(printf '%.0f' "${at% *}")"
  y="$(printf '%.0f' "${at#* }")"
  xdotool mousemove --window "$window" "$((x - 30))" "$((y + 20))"
  sleep 0.2
  xdotool mousemove --window "$window" "$x" "$y"
  sleep 0.3
  xdotool click 1
}

wait_log "MapProbe - ready" || fail "the probe did not start"
# The window is set up anew while the video mode is set: the one to talk to
# is the one shown now.
window="$(wait_window QuillomatMapPlay)" || fail "the window is not shown"
[ -n "$window" ] || fail "no shown window to send input to"
xdotool mousemove --window "$window" 512 384
sleep 0.5

# The hint's page: its picture fades in 2 s into the page; its event ends it.
wait_log "MapProbe - hint picture shown" || fail "the hint picture did not come up"
sleep 1.8
snapshot hint
report start
xdotool key --window "$window" h
wait_log "MapProbe - hint page ended" || fail "the hint page did not end on its event"
sleep 1.8
snapshot after_hint

# The horizontal camera offset in report $1.
offset_x() {
  sed -n 's/^camera offset \([-0-9.]*\) .*/\1/p' "$work/report_$1.txt" | head -n 1
}

# The pointer rests at the left edge: the view scrolls left (the picture
# moves right); back in the middle it comes to rest. The camera moves a
# step per frame, so the pointer stays until the view has gone far enough
# (a slow machine draws fewer frames in the same time).
snapshot before_scroll
xdotool mousemove --window "$window" 40 420
sleep 0.3
xdotool mousemove --window "$window" 3 420
sleep 1.2
deadline=$((SECONDS + 60))
while [ "$SECONDS" -lt "$deadline" ]; do
  report edge
  awk -v now="$(offset_x edge)" -v start="$(offset_x start)" 'BEGIN { exit !(now > start + 44) }' && break
  sleep 0.2
done
xdotool mousemove --window "$window" 512 420
sleep 0.8
report scrolled
snapshot scrolled

# A click on level 2 rolls the ball there from level 0, past level 1.
click_level scrolled 2
wait_log "MapProbe - rolling to 2 via 1 2" || fail "the click on level 2 did not start the ball"
sleep 0.8
snapshot rolling
wait_log "MapProbe - arrived at 2" || fail "the ball did not arrive at level 2"
sleep 0.3
report at_2
snapshot at_2

# Level 3 is closed but next to level 2: the ball may roll there.
click_level at_2 3
wait_log "MapProbe - rolling to 3" || fail "the click on level 3 did not start the ball"
wait_log "MapProbe - arrived at 3" || fail "the ball did not arrive at level 3"
sleep 0.3
report at_3
snapshot at_3

# Level 4 lies behind closed level 3: no route.
click_level at_3 4
wait_log "MapProbe - no route to 4" || fail "the ball found a way through a closed level"

xdotool key --window "$window" Escape
program_end
grep -q "^<!> " "$log" && fail "the log has error lines"
cp "$work"/report_*.txt "$artefacts"/

python3 - "$run_dir" "$work" "$artefacts" <<'CHECK' || fail "the map did not show as expected"
import re
import sys

from snapshots import pixel, read_snapshot, save_png

folder, work, artefacts = sys.argv[1:4]
errors = []


def expect(ok, what):
    if not ok:
        errors.append(what)


def near(c, want, tolerance=60):
    return sum(abs(a - b) for a, b in zip(c, want)) <= tolerance


def count(shot, want, left, top, width, height, tolerance=60):
    return sum(near(pixel(shot, x, y), want, tolerance)
               for y in range(max(0, int(top)), min(768, int(top + height)))
               for x in range(max(0, int(left)), min(1024, int(left + width))))


def report(name):
    text = open(f"{work}/report_{name}.txt").read()
    offset = tuple(map(float, re.search(r"camera offset (\S+) (\S+)", text).groups()))
    ball = re.search(r"ball at (\S+) (\S+) shown at (\S+) (\S+) level (\d+)", text)
    levels = {int(m[1]): (float(m[2]), float(m[3]), m[4]) for m in re.finditer(r"level (\d+) shown at (\S+) (\S+) (\w+)", text)}
    return offset, (float(ball[3]), float(ball[4]), int(ball[5])), levels


def picture_red(map_x):
    return map_x * 255 // 2047


shots = {}
for name in ["hint", "after_hint", "before_scroll", "scrolled", "rolling", "at_2", "at_3"]:
    shots[name] = read_snapshot(f"{folder}/shot_{name}.rgba")
    save_png(shots[name], f"{artefacts}/{name}.png")
    w, h, _ = shots[name]
    magenta = sum(c[0] > 200 and c[2] > 200 and c[1] < 90 for c in (pixel(shots[name], x, y) for y in range(0, h, 2) for x in range(0, w, 2)))
    expect(magenta == 0, f"{name}: {magenta} magenta pixels")

# The hint's blue panel is up, then gone.
panel = (40, 80, 200)
expect(count(shots["hint"], panel, 330, 300, 360, 160, 30) > 40000, "the hint page shows its panel")
expect(count(shots["after_hint"], panel, 330, 300, 360, 160, 30) < 500, "the hint page is gone")

# The picture through the camera: a pixel's red tells its place in the
# picture (checked in the top rows, above the map's levels). Before scrolling the camera is on level 0 (offset -76); after
# resting at the left edge the offset grew, and the picture moved right.
start_offset, start_ball, start_levels = report("start")
scrolled_offset, _, scrolled_levels = report("scrolled")
expect(abs(start_offset[0] + 76) < 0.5 and abs(start_offset[1] + 32) < 0.5, f"the camera starts on level 0: {start_offset}")
expect(scrolled_offset[0] > start_offset[0] + 40, f"the view scrolled left: {start_offset} -> {scrolled_offset}")
expect(abs(scrolled_offset[1] - start_offset[1]) < 20, f"the pointer in the middle of the left edge scrolls across: {scrolled_offset}")
for name, offset in (("before_scroll", start_offset), ("scrolled", scrolled_offset)):
    for x in (150, 700, 1000):
        map_x = x - offset[0] + 512
        if map_x % 128 < 6 or map_x % 128 > 124:
            continue
        red = pixel(shots[name], x, 60)[0]
        expect(abs(red - picture_red(map_x)) <= 6, f"{name}: the picture at display x {x} shows picture x {map_x:.0f} (red {red})")

# The ball stands on level 0 at the start, in orange, with the lines drawn:
# the wandering line from level 0 to 1 in brown.
ball_colour = (235, 120, 20)
bx, by, level = start_ball
expect(level == 0 and abs(bx - 512) < 2 and abs(by - 384) < 2, f"the ball is on level 0 in the middle: {start_ball}")
expect(count(shots["before_scroll"], ball_colour, bx - 20, by - 20, 40, 40) > 400, "the ball shows on level 0")
l0, l1 = start_levels[0], start_levels[1]
mx, my = (l0[0] + l1[0]) / 2, (l0[1] + l1[1]) / 2
expect(count(shots["before_scroll"], (96, 62, 34), mx - 30, my - 20, 60, 40) > 30, "the line from level 0 to 1 is drawn")

# The hatching towards closed level 3, in green, after scrolling (3 is on the screen).
l2, l3 = scrolled_levels[2], scrolled_levels[3]
expect(l3[2] == "closed" and scrolled_levels[4][2] == "closed", "levels 3 and 4 are closed")
mx, my = (l2[0] + l3[0]) / 2, (l2[1] + l3[1]) / 2
expect(count(shots["scrolled"], (10, 140, 10), mx - 40, my - 30, 80, 60) > 20, "the hatching from level 2 to 3 is drawn")

# Rolling: the ball has left level 0; then it stands on level 2, then on 3.
_, at2_ball, at2_levels = report("at_2")
expect(at2_ball[2] == 2, f"the ball's level is 2: {at2_ball}")
expect(abs(at2_ball[0] - at2_levels[2][0]) < 6 and abs(at2_ball[1] - at2_levels[2][1]) < 6, f"the ball is on level 2: {at2_ball} {at2_levels[2]}")
expect(count(shots["at_2"], ball_colour, at2_ball[0] - 20, at2_ball[1] - 20, 40, 40) > 400, "the ball shows on level 2")
expect(count(shots["at_2"], ball_colour, scrolled_levels[0][0] - 20, scrolled_levels[0][1] - 20, 40, 40) < 50, "the ball has left level 0")
_, at3_ball, at3_levels = report("at_3")
expect(at3_ball[2] == 3 and abs(at3_ball[0] - at3_levels[3][0]) < 6, f"the ball is on level 3: {at3_ball}")
expect(count(shots["at_3"], ball_colour, at3_ball[0] - 20, at3_ball[1] - 20, 40, 40) > 400, "the ball shows on level 3")

if errors:
    print("failed checks:\n  " + "\n  ".join(errors))
    sys.exit(1)
CHECK
echo "PASS [map_play]: snapshots in $artefacts"
