#!/usr/bin/env bash
# Playing a level with the real pointer: a copy of the program whose task
# "gameplayprobe" owns a gameplay object (tests/e2e/gameplay_probe.cpp) loads a
# level of the test's own (tests/e2e/make_gameplay_level.py: a ground, a
# shelf, a ramp, the ball and a star on paper) on a virtual display, and
# xdotool draws in it: a box that falls and lands, a circle that rolls down
# the ramp, a pin on the shelf with a plank drawn over it that then hangs
# from it, two pins with a rope between them, and a click on the ball that
# kicks it into the star, which ends the level. The probe logs what was made
# and where the bodies are; snapshots of finished frames are kept as PNG
# pictures in the artefact folder with the probe's reports, and checked: the drawings show in the
# colour they were drawn with, where the bodies are.
#
#   gameplay_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

program="$1"
preload="$2"
probe="$3"
repo="$4"
artefacts="$5"

source "$repo/tests/e2e/e2e_lib.sh"
play_setup gameplay_play "$probe" "$@"
cp -R "$repo/data" "$run_dir/data"
mkdir -p "$run_dir/data/levels"
python3 "$repo/tests/e2e/make_gameplay_level.py" "$run_dir/data/levels/drawing_test.xml" \
  "$run_dir/data/gfx/drawing_test_paper.png" "data/gfx/drawing_test_paper.png"


{
  play_task_lines QuillomatGameplayPlay
  cat <<'SCRIPT'
starttask(gameplayprobe, Game, 50)
Keys::Bind(r, "Game::Report()")
Keys::Bind(escape, "quit()")
Game::LoadLevel("data/levels/drawing_test.xml")
SCRIPT
} > "$run_dir/autoexec.txt"


start_program 200

wait_window QuillomatGameplayPlay > /dev/null || fail "the window did not appear"

# The probe's report of the bodies, as lines of the log after this call.
report() { probe_report GameplayProbe "pins " "$1"; }

# Presses the left button at the first point, moves through the others in
# steps of a few pixels, and lets go: a stroke as a hand draws it.
stroke() {
  local points
  points="$(python3 - "$@" <<'PATH'
import math, sys
v = list(map(float, sys.argv[1:]))
pts = list(zip(v[0::2], v[1::2]))
out = [pts[0]]
for (ax, ay), (bx, by) in zip(pts, pts[1:]):
    n = max(1, int(math.hypot(bx - ax, by - ay) / 7))
    out += [(ax + (bx - ax) * i / n, ay + (by - ay) * i / n) for i in range(1, n + 1)]
print(" ".join(f"{round(x)},{round(y)}" for x, y in out))
PATH
)"
  # One xdotool run for the whole stroke: starting a program for every move
  # takes long on a busy machine.
  local first="${points%% *}" chain=() p
  chain+=(mousemove --window "$window" "${first%,*}" "${first#*,}" sleep 0.1 mousedown 1 sleep 0.05)
  for p in ${points#* }; do
    chain+=(mousemove --window "$window" "${p%,*}" "${p#*,}" sleep 0.012)
  done
  chain+=(sleep 0.1 mouseup 1)
  xdotool "${chain[@]}"
  sleep 0.3
}

# Points round a circle, as a hand goes round it once and a little more.
circle() {
  python3 -c "
import math
cx, cy, r = $1, $2, $3
print(' '.join(f'{cx + r * math.cos(a / 24 * 2 * math.pi):.0f} {cy + r * math.sin(a / 24 * 2 * math.pi):.0f}' for a in range(27)))"
}

wait_log "GameplayProbe - level loaded" || fail "the level did not load"
# The window the program shows now (setting the video mode may have made it
# anew, and a window found before then is gone).
window="$(wait_window QuillomatGameplayPlay)"
[ -n "$window" ] || fail "no window to send input to"
sleep 1
snapshot level

# A box in the air over the ground: it falls and lands.
stroke 560 120 680 120 680 200 560 200 560 124
wait_log "GameplayProbe - drawn kind 0" || fail "the box was not made"
snapshot box_drawn
# It falls for about two seconds of level time; a loaded machine draws fewer
# frames, so the report is asked again until the box lies still.
sleep 2
deadline=$((SECONDS + 60))
while [ "$SECONDS" -lt "$deadline" ]; do
  report box
  awk '$1 == "body" && $3 == 0 { y = $6 - 3.25; if (y < 0) y = -y; vx = $8 < 0 ? -$8 : $8; vy = $9 < 0 ? -$9 : $9;
       if (y < 0.3 && vx < 0.2 && vy < 0.2) found = 1 } END { exit !found }' "$work/report_box.txt" && break
  sleep 0.5
done
snapshot box_landed

# A circle over the ramp's upper end: it rolls down.
stroke $(circle 900 470 36)
wait_log "GameplayProbe - drawn kind 1" || fail "the circle was not made"
# Where it was made, unturned and still: on a loaded machine the report asked
# for now may come only once it has rolled.
sed -n 's/^( ) GameplayProbe - drawn kind 1 at \([^ ]*\) \([^ ]*\) .*/body kind 1 at \1 \2 speed 0 0 turned 0/p' "$log" |
  tail -n 1 > "$work/report_circle_start.txt"
[ -s "$work/report_circle_start.txt" ] || fail "no place of the drawn circle"
sleep 2.5
deadline=$((SECONDS + 60))
while [ "$SECONDS" -lt "$deadline" ]; do
  report circle_rolled
  awk 'FNR == NR { if ($1 == "body" && $3 == 1) { x0 = $5; a0 = $11 } next }
       $1 == "body" && $3 == 1 { d = $11 - a0; if (d < 0) d = -d; if ($5 < x0 - 1.5 && d > 1.0) found = 1 }
       END { exit !found }' "$work/report_circle_start.txt" "$work/report_circle_rolled.txt" && break
  sleep 0.5
done
snapshot circle_rolled

# A pin on the shelf's right end, then a plank over it: it hangs from the pin.
stroke $(circle 360 296 5)
wait_log "GameplayProbe - pin drawn" || fail "the pin was not made"
stroke 345 286 520 286 520 306 345 306 345 288
sleep 3
report plank
snapshot pinned_plank

# Two pins on the shelf's left part and a sagging line from one to the other:
# a rope that hangs between them.
stroke $(circle 110 296 5)
stroke $(circle 240 296 5)
stroke 112 298 150 340 176 352 204 340 238 298
wait_log "GameplayProbe - rope drawn" || fail "the rope was not made"
sleep 2
report rope
snapshot rope

# A click on the ball kicks it to the right, into the star.
xdotool mousemove --window "$window" 120 704
sleep 0.5
snapshot ball_cursor
xdotool click 1
wait_log "GameplayProbe - ball kicked to the right" || fail "the click did not kick the ball"
sleep 0.3
snapshot ball_kicked
wait_log "GameplayProbe - level end" || fail "the ball did not reach the star"
report end

xdotool key --window "$window" Escape
program_end
grep -q "^<!> " "$log" && fail "the log has error lines"
cp "$work"/report_*.txt "$artefacts"/

python3 - "$run_dir" "$work" "$artefacts" "$log" <<'CHECK' || fail "the play did not go as expected"
import re
import sys

from snapshots import pixel, read_snapshot, save_png

folder, work, artefacts, log = sys.argv[1:5]
errors = []


def expect(ok, what):
    if not ok:
        errors.append(what)


def load(name):
    return read_snapshot(f"{folder}/shot_{name}.rgba")


def near(c, want, tolerance=60):
    return sum(abs(a - b) for a, b in zip(c, want)) <= tolerance


def count(shot, want, left, top, width, height):
    return sum(near(pixel(shot, x, y), want)
               for y in range(max(0, top), min(768, top + height))
               for x in range(max(0, left), min(1024, left + width)))


def screen(x, y):
    return round(512 + 32 * x), round(584 + 32 * y)


def report(name):
    bodies, ball, pins, pieces = [], None, 0, 0
    for line in open(f"{work}/report_{name}.txt"):
        m = re.match(r"body kind (\d) at (\S+) (\S+) speed (\S+) (\S+) turned (\S+)", line)
        if m:
            bodies.append((int(m[1]),) + tuple(float(v) for v in m.groups()[1:]))
        m = re.match(r"ball at (\S+) (\S+)", line)
        if m:
            ball = (float(m[1]), float(m[2]))
        m = re.match(r"pins (\d+), rope pieces (\d+)", line)
        if m:
            pins, pieces = int(m[1]), int(m[2])
    return bodies, ball, pins, pieces


# The colour each drawing was made in, as the probe logged it.
colours = [tuple(map(int, m.groups())) for m in
           re.finditer(r"drawn kind \d at \S+ \S+ colour (\d+) (\d+) (\d+)", open(log).read())]
expect(len(colours) >= 3, f"three drawings logged with their colours, not {len(colours)}")

shots = ["level", "box_drawn", "box_landed", "circle_rolled", "pinned_plank", "rope", "ball_cursor", "ball_kicked"]
loaded = {}
for name in shots:
    loaded[name] = load(name)
    save_png(loaded[name], f"{artefacts}/{name}.png")
    w, h, _ = loaded[name]
    magenta = sum(c[0] > 200 and c[2] > 200 and c[1] < 90 for c in (pixel(loaded[name], x, y) for y in range(0, h, 2) for x in range(0, w, 2)))
    expect(magenta == 0, f"{name}: {magenta} magenta pixels")

level = loaded["level"]
expect(near(pixel(level, 800, 100), (236, 230, 214), 40), f"the paper shows: {pixel(level, 800, 100)}")
expect(count(level, (70, 58, 48), 0, 722, 1024, 14) > 300, "the ground's outline shows")

# The box: drawn where the pointer went, in its colour, then on the ground.
box_colour = colours[0] if colours else (0, 0, 0)
# The snapshot comes a few frames after the stroke, more on a loaded machine:
# the box may be anywhere on its way down by then, so its whole column counts.
expect(count(loaded["box_drawn"], box_colour, 550, 110, 140, 620) > 150, f"the drawn box shows in {box_colour}")
bodies, ball, pins, pieces = report("box")
boxes = [b for b in bodies if b[0] == 0]
expect(len(boxes) == 1, f"one box body: {bodies}")
if boxes:
    kind, x, y, vx, vy, turned = boxes[0]
    expect(abs(y - 3.25) < 0.3 and abs(vx) < 0.2 and abs(vy) < 0.2, f"the box lies still on the ground: {boxes[0]}")
    sx, sy = screen(x, y)
    expect(count(loaded["box_landed"], box_colour, sx - 70, sy - 50, 140, 100) > 150, "the landed box shows where its body is")
    # Below the pointer, which rests at the stroke's end in the next colour.
    expect(count(loaded["box_landed"], box_colour, 550, 130, 140, 80) == 0, "nothing of the box is left in the air")

# The circle rolled down the ramp: it moved left and turned.
start = [b for b in report("circle_start")[0] if b[0] == 1]
rolled = [b for b in report("circle_rolled")[0] if b[0] == 1]
expect(len(start) == 1 and len(rolled) == 1, "one circle body")
if start and rolled:
    expect(rolled[0][1] < start[0][1] - 1.5, f"the circle rolled left: {start[0]} -> {rolled[0]}")
    expect(abs(rolled[0][5] - start[0][5]) > 1.0, f"the circle turned as it rolled: {start[0]} -> {rolled[0]}")
    sx, sy = screen(rolled[0][1], rolled[0][2])
    circle_colour = colours[1] if len(colours) > 1 else (0, 0, 0)
    expect(count(loaded["circle_rolled"], circle_colour, sx - 45, sy - 45, 90, 90) > 100,
           f"the circle shows where its body is, in {circle_colour}")

# The plank hangs from its pin: it did not fall to the ground.
bodies, ball, pins, pieces = report("plank")
expect(pins >= 1, "the pin is there")
planks = [b for b in bodies if b[2] < 0]
expect(len(planks) == 1, f"a body stays up by the shelf: {bodies}")

# The rope hangs between two pins.
bodies, ball, pins, pieces = report("rope")
expect(pins >= 3, f"three pins: {pins}")
expect(pieces >= 3, f"a rope of pieces: {pieces}")

# The ball was kicked to the star.
bodies, ball, pins, pieces = report("end")
expect(ball is not None and ball[0] > -10, f"the ball moved right: {ball}")

if errors:
    print("failed checks:\n  " + "\n  ".join(errors))
    sys.exit(1)
CHECK
echo "PASS [gameplay_play]: snapshots in $artefacts"
