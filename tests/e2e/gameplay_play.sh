#!/usr/bin/env bash
# Playing a level with the real pointer, in the game as it ships (the
# repository's own start script and data): Escape ends the logo, and from the
# main menu a key the test adds to the start script opens a level of the
# test's own, which no menu lists (tests/e2e/make_gameplay_level.py: a
# ground, a shelf, a ramp, the ball and a star on paper). xdotool draws in it
# at a person's pace: a box that falls and lands, a circle that rolls down
# the ramp, a pin on the shelf with a plank drawn over it that then hangs
# from it, two pins with a rope between them, and a click on the ball that
# kicks it into the star, which ends the level. The game's debug log tells
# what was made, in which colour, and when the ball is kicked and the level
# won. Before each drawing the player turns the mouse wheel until the
# drawing colour is far from the level's ink and from every earlier
# drawing's. Snapshots of finished frames are kept as PNG pictures in the
# artefact folder and checked: each drawing shows in the colour it was drawn
# with, where its body went (the box still on the ground, the circle down the
# ramp, the plank swung down from its pin by the shelf, the rope sagging
# between its pins), and the ball gone from its place. That the ball went
# right to the star the game itself tells: the level's one star lies to the
# ball's right and only the ball collects stars, so the log's line that every
# star is collected, after the kick to the right, says so whatever the
# machine's load (a picture a set time later may show the ball still under
# the growing star, or rolled on).
#
#   gameplay_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script gameplay_play "$@"
fail() { save_shots; e2e_fail gameplay_play "$*"; }
level="data/levels/e2e/drawing_test.xml"
# The ink of the level's own outlines (make_gameplay_level.py).
ink="70 58 48"
shipped_game "Keyboard::Bind(\"f9\", \"Game::StartSubTask(Game, $level)\", 5)"
mkdir -p "$run_dir/data/levels/e2e"
python3 "$repo/tests/e2e/make_gameplay_level.py" "$run_dir/$level" \
  "$run_dir/data/levels/e2e/drawing_test_paper.png" "data/levels/e2e/drawing_test_paper.png" || fail "no level of the test"

# The player's options: a window, offline (the main menu would otherwise
# offer the login), and a won level that stays four seconds before it fades.
game_options fullscreen=0 showWelcomeMessage=0 playOffline=1
cat > "$user_folder/data/dev/gameplayoptions.xml" <<'XML'
<GameplayOptions><showMapAfterLevelFinish>0</showMapAfterLevelFinish><waitBeforeLoadingNextLevel>4000</waitBeforeLoadingNextLevel></GameplayOptions>
XML

# Points round a circle, as a hand goes round it once and a little more.
circle() {
  python3 -c "
import math
cx, cy, r = $1, $2, $3
print(' '.join(f'{cx + r * math.cos(a / 24 * 2 * math.pi):.0f} {cy + r * math.sin(a / 24 * 2 * math.pi):.0f}' for a in range(27)))"
}

# After a stroke the pointer glides from its end ($1 $2) to the top right
# corner, out of the way of the drawings: the pencil there shows the next
# drawing colour, which may be any drawing's. The checks leave that corner out.
rest() {
  hand_glide "$1" "$2" 1000 40
  sleep 0.3
}

# The drawing colour now, as "r,g,b" (the log's last word on it).
current_colour() {
  grep -F "CMouseController - drawing colour " "$log" | tail -n 1 | sed 's/.*drawing colour //' | tr ' ' ','
}

# A colour of its own for the next drawing, so that the pictures tell the
# drawings apart: while the drawing colour is near one of those given
# ("r g b" each), the mouse wheel turns it to the next one, as a player does.
own_colour() {
  local lines turns=0
  while python3 - "$(current_colour)" "$@" <<'NEAR'
import sys
now = [int(v) for v in sys.argv[1].split(",")] if sys.argv[1] else None
taken = [[int(v) for v in colour.split()] for colour in sys.argv[2:]]
sys.exit(0 if now and any(sum(abs(a - b) for a, b in zip(now, c)) < 90 for c in taken) else 1)
NEAR
  do
    [ "$turns" -lt 12 ] || fail "no colour of its own after $turns turns of the wheel"
    lines="$(log_count "CMouseController - drawing colour")"
    echo "[$SECONDS s] the wheel turns the drawing colour on from $(current_colour)"
    xdotool click 4
    wait_more "CMouseController - drawing colour" "$lines" 300 || fail "the wheel did not change the drawing colour"
    sleep 0.3
    turns=$((turns + 1))
  done
}

# The colour the last drawing (the log's last line with $1) was drawn in: the
# drawing colour the log named last before it, as "r g b".
stroke_colour() {
  python3 - "$log" "$1" <<'COLOUR'
import sys
colour = None
found = None
for line in open(sys.argv[1], errors="replace"):
    if "CMouseController - drawing colour " in line:
        colour = line.split("drawing colour ")[1].split()[:3]
    elif sys.argv[2] in line and colour:
        found = colour
print(" ".join(found or []))
COLOUR
}

# The ink of colour "r g b" ($3) in snapshot $1 that snapshot $2 did not show
# there, within the box x0 y0 x1 y1 ($4, whole screen when not given) but for
# the top right corner, where the pointer rests:
# prints "<pixels> <middle x> <middle y> <left> <top> <right> <bottom>" (every
# second pixel counted), or "0" when there is none.
new_ink() {
  python3 - "$run_dir/shot_$1.rgba" "$run_dir/shot_$2.rgba" "$3" "${4:-0 0 1024 768}" <<'INK'
import sys
from snapshots import pixel, read_snapshot
shot, before = read_snapshot(sys.argv[1]), read_snapshot(sys.argv[2])
want = tuple(map(int, sys.argv[3].split()))
x0, y0, x1, y1 = map(int, sys.argv[4].split())
near = lambda c: sum(abs(a - b) for a, b in zip(c, want)) <= 60
found = [(x, y) for y in range(y0, y1, 2) for x in range(x0, x1, 2)
         if (x < 900 or y > 140) and near(pixel(shot, x, y)) and not near(pixel(before, x, y))]
if not found:
    print(0)
else:
    xs, ys = [p[0] for p in found], [p[1] for p in found]
    print(len(found), round(sum(xs) / len(xs)), round(sum(ys) / len(ys)), min(xs), min(ys), max(xs), max(ys))
INK
}

start_game 600
main_menu_from_logo
echo "[$SECONDS s] the test's level"
hand_key F9
wait_log "Loaded level: $level" || fail "F9 did not open the test's level"
xdotool mousemove --window "$window" 1000 40
# The level fades in from black, which a person takes to look at it.
deadline=$((SECONDS + 60))
while :; do
  settled_snapshot level
  light="$(python3 "$e2e_dir/snapshots.py" brightness "$run_dir/shot_level.rgba")" || fail "no brightness"
  python3 -c 'import sys; sys.exit(0 if float(sys.argv[1]) > 150 else 1)' "$light" && break
  [ "$SECONDS" -lt "$deadline" ] || fail "the level stayed dark (brightness $light)"
  sleep 0.5
done
sleep 1

# A box in the air over the ground: it falls and lands.
echo "[$SECONDS s] the box"
own_colour "$ink"
hand_stroke 560 120 680 120 680 200 560 200 560 124
rest 560 124
wait_log "CPhysicsTask - drawn object of kind 0" || fail "the box was not made"
read -r -a box_colour < <(stroke_colour "drawn object of kind 0")
[ "${#box_colour[@]}" -eq 3 ] || fail "no colour logged before the box"
snapshot box_drawn
# It falls for about two seconds of level time (longer on a loaded machine):
# pictures a second apart until its ink lies on the ground and holds still.
sleep 2
deadline=$((SECONDS + 60))
rm -f "$run_dir/shot_box_landed.rgba"
snapshot box_landed
while :; do
  sleep 1
  rm -f "$run_dir/shot_box_still.rgba"
  snapshot box_still
  read -r -a landed < <(new_ink box_landed level "${box_colour[*]}")
  read -r -a still < <(new_ink box_still level "${box_colour[*]}")
  if [ "${landed[0]}" -gt 80 ] && [ "${still[0]}" -gt 80 ] && [ "${still[6]}" -gt 700 ] \
    && [ "$(( (landed[1] - still[1]) ** 2 + (landed[2] - still[2]) ** 2 ))" -le 2 ]; then
    break
  fi
  [ "$SECONDS" -lt "$deadline" ] || fail "the box did not come to rest on the ground: ${landed[*]} / ${still[*]}"
  mv "$run_dir/shot_box_still.rgba" "$run_dir/shot_box_landed.rgba"
done

# A circle over the ramp's upper end: it rolls down.
echo "[$SECONDS s] the circle"
own_colour "$ink" "${box_colour[*]}"
# shellcheck disable=SC2046
hand_stroke $(circle 900 470 36)
rest 936 470
wait_log "CPhysicsTask - drawn object of kind 1" || fail "the circle was not made"
read -r -a circle_colour < <(stroke_colour "drawn object of kind 1")
[ "${#circle_colour[@]}" -eq 3 ] || fail "no colour logged before the circle"
snapshot circle_drawn
read -r -a circle_start < <(new_ink circle_drawn box_still "${circle_colour[*]}")
[ "${circle_start[0]}" -gt 40 ] || fail "the drawn circle does not show in ${circle_colour[*]}: ${circle_start[*]}"
sleep 2.5
deadline=$((SECONDS + 60))
while :; do
  rm -f "$run_dir/shot_circle_rolled.rgba"
  snapshot circle_rolled
  read -r -a rolled < <(new_ink circle_rolled box_still "${circle_colour[*]}")
  [ "${rolled[0]}" -gt 40 ] && [ "${rolled[1]}" -lt 852 ] && break
  [ "$SECONDS" -lt "$deadline" ] || fail "the circle drawn about 900,470 did not roll down the ramp: ${rolled[*]}"
  sleep 0.5
done

# A pin on the shelf's right end, then a plank over it: it hangs from the pin.
# (The pointer's glide to the corner and back is the pause between strokes.)
echo "[$SECONDS s] the pin and the plank"
# shellcheck disable=SC2046
hand_stroke $(circle 360 296 5)
rest 364 297
wait_log "CPhysicsTask - pin drawn" || fail "the pin was not made"
kinds="$(log_count "CPhysicsTask - drawn object of kind")"
own_colour "$ink" "${box_colour[*]}" "${circle_colour[*]}"
hand_stroke 345 286 520 286 520 306 345 306 345 288
rest 345 288
wait_more "CPhysicsTask - drawn object of kind" "$kinds" || fail "the plank was not made"
read -r -a plank_colour < <(stroke_colour "CPhysicsTask - drawn object of kind")
# It swings down about the pin: pictures until its ink reaches well below the
# shelf (the swing may carry it up again for a moment).
sleep 2
deadline=$((SECONDS + 30))
while :; do
  rm -f "$run_dir/shot_pinned_plank.rgba"
  snapshot pinned_plank
  read -r -a plank < <(new_ink pinned_plank circle_rolled "${plank_colour[*]}" "150 100 560 500")
  [ "${plank[0]}" -gt 50 ] && [ "${plank[6]}" -gt 360 ] && break
  [ "$SECONDS" -lt "$deadline" ] || fail "the plank did not swing down from its pin: ${plank[*]}"
  sleep 0.3
done

# Two pins on the shelf's left part and a sagging line from one to the other:
# a rope that hangs between them.
echo "[$SECONDS s] the rope"
# shellcheck disable=SC2046
hand_stroke $(circle 110 296 5)
rest 114 297
# shellcheck disable=SC2046
hand_stroke $(circle 240 296 5)
rest 244 297
wait_more "CPhysicsTask - pin drawn" 2 || fail "the two pins of the rope were not made"
own_colour "$ink" "${box_colour[*]}" "${circle_colour[*]}" "${plank_colour[*]}"
hand_stroke 112 298 150 340 176 352 204 340 238 298
rest 238 298
wait_log "CPhysicsTask - rope drawn" || fail "the rope was not made"
read -r -a rope_colour < <(stroke_colour "CPhysicsTask - rope drawn")
sleep 1
snapshot rope

# A click on the ball kicks it to the right, into the star.
echo "[$SECONDS s] the kick"
hand_glide 1000 40 120 704
sleep 0.5
snapshot ball_cursor
xdotool click 1
wait_log "CPhysicsTask - ball kicked to the right" || fail "the click did not kick the ball"
sleep 0.3
snapshot ball_kicked
# The pencil, in the drawing colour (which may be red), goes out of the way.
rest 120 704
wait_log "CPhysicsTask - level end: every star collected" || fail "the ball did not reach the star"
kicked="$(grep -nF "CPhysicsTask - ball kicked to the right" "$log" | head -n 1 | cut -d: -f1)"
collected="$(grep -nF "CPhysicsTask - level end: every star collected" "$log" | head -n 1 | cut -d: -f1)"
[ "$collected" -gt "$kicked" ] || fail "the star was collected before the ball was kicked to the right"
# A picture of the won level a moment later: the ball is gone from its
# place, wherever on its way right a busy machine has let it get (it may
# still lie under the taken star, which grows over it).
sleep 1
snapshot level_end
echo "[$SECONDS s] won"

# The won level fades into the main menu, whose Quit ends the game.
main_menu_after 1 "the main menu did not come after the won level"
hand_click 535 695
wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken"
program_end "Quit"
grep -q "^<!> " "$log" && fail "the log has error lines"
pins="$(log_count "CPhysicsTask - pin drawn")"
[ "$pins" -eq 3 ] || fail "three pins drawn, not $pins"

python3 - "$run_dir" "$artefacts" "${box_colour[*]}" "${circle_colour[*]}" "${plank_colour[*]}" "${rope_colour[*]}" <<'CHECK' || fail "the play did not go as expected"
import math
import sys

from snapshots import PAPER, pixel, read_snapshot, save_png

folder, artefacts = sys.argv[1:3]
box_colour, circle_colour, plank_colour, rope_colour = (tuple(map(int, v.split())) for v in sys.argv[3:7])
errors = []


def expect(ok, what):
    if not ok:
        errors.append(what)


def near(c, want, tolerance=60):
    return sum(abs(a - b) for a, b in zip(c, want)) <= tolerance


def count(shot, want, left, top, width, height):
    return sum(near(pixel(shot, x, y), want)
               for y in range(max(0, top), min(768, top + height))
               for x in range(max(0, left), min(1024, left + width)))


def new_ink(shot, before, colour, box=(0, 0, 1024, 768)):
    """The pixels of the colour in the shot that the shot before had not,
    but for the top right corner, where the pointer rests."""
    x0, y0, x1, y1 = box
    return [(x, y) for y in range(y0, y1) for x in range(x0, x1)
            if (x < 900 or y > 140) and near(pixel(shot, x, y), colour) and not near(pixel(before, x, y), colour)]


def middle(points):
    return sum(p[0] for p in points) / len(points), sum(p[1] for p in points) / len(points)


shots = ["level", "box_drawn", "box_landed", "box_still", "circle_drawn", "circle_rolled", "pinned_plank", "rope",
         "ball_cursor", "ball_kicked", "level_end"]
loaded = {}
for name in shots:
    loaded[name] = load = read_snapshot(f"{folder}/shot_{name}.rgba")
    save_png(load, f"{artefacts}/{name}.png")
    w, h, _ = load
    magenta = sum(c[0] > 200 and c[2] > 200 and c[1] < 90 for c in (pixel(load, x, y) for y in range(0, h, 2) for x in range(0, w, 2)))
    expect(magenta == 0, f"{name}: {magenta} magenta pixels")

level = loaded["level"]
expect(near(pixel(level, 800, 100), PAPER, 40), f"the paper shows: {pixel(level, 800, 100)}")
expect(count(level, (70, 58, 48), 0, 722, 1024, 14) > 300, "the ground's outline shows")

# The box: drawn where the pointer went, in its colour, then still on the
# ground below, and nothing of it left in the air.
drawn = new_ink(loaded["box_drawn"], level, box_colour, (540, 100, 700, 740))
expect(len(drawn) > 300, f"the drawn box shows in {box_colour}: {len(drawn)} pixels")
landed = new_ink(loaded["box_still"], level, box_colour, (400, 100, 900, 768))
expect(len(landed) > 300, f"the landed box shows in {box_colour}: {len(landed)} pixels")
if landed:
    bottom = max(p[1] for p in landed)
    top = min(p[1] for p in landed)
    expect(715 <= bottom <= 740 and top > 620, f"the box lies on the ground (its ink from y {top} to {bottom})")
    expect(all(540 <= p[0] <= 700 for p in landed), "the box fell straight down")
    expect(not new_ink(loaded["box_still"], level, box_colour, (540, 100, 700, 600)), "nothing of the box is left in the air")
    moved = abs(middle(landed)[1] - middle(new_ink(loaded["box_landed"], level, box_colour, (400, 100, 900, 768)))[1])
    expect(moved < 2, f"the box lies still: it moved {moved:.1f} pixels in a second")

# The circle, drawn about 900,470 (on a loaded machine the first picture
# may come only once it has rolled), rolled down the ramp: left and down.
start = new_ink(loaded["circle_drawn"], loaded["box_still"], circle_colour, (500, 300, 1024, 768))
rolled = new_ink(loaded["circle_rolled"], loaded["box_still"], circle_colour, (500, 300, 1024, 768))
expect(len(start) > 150 and len(rolled) > 150, f"the circle shows in {circle_colour}: {len(start)}, {len(rolled)} pixels")
if len(start) > 150 and len(rolled) > 150:
    (x0, y0), (x1, y1) = (900, 470), middle(rolled)
    expect(x1 < x0 - 48 and y1 > y0 + 20, f"the circle rolled down to the left: {x0:.0f},{y0:.0f} -> {x1:.0f},{y1:.0f}")
    # Still as wide as high as it was drawn (72 pixels and the brush), with
    # no ink in its middle; a few pixels of other drawings it touched may
    # come near its colour, so the outer fiftieths do not count. The middle
    # is that of the ring's box, not the mean of its pixels: where a drawing
    # it rests against covers part of the ring, the mean leans away from it.
    def extent(values):
        values = sorted(values)
        return values[len(values) // 50], values[len(values) * 49 // 50]
    (left, right), (top, bottom) = extent(p[0] for p in rolled), extent(p[1] for p in rolled)
    width, height = right - left, bottom - top
    cx, cy = (left + right) / 2, (top + bottom) / 2
    inside = sum(1 for x, y in rolled if math.hypot(x - cx, y - cy) < 15)
    expect(65 < width < 95 and 65 < height < 95 and inside < 10,
           f"the rolled circle is still a ring: {width} by {height} pixels, {inside} in its middle")

# The plank hangs from its pin, by the shelf: none of it fell to the ground.
# (Its colour may be another drawing's: only its own part of the screen counts.)
plank = new_ink(loaded["pinned_plank"], loaded["circle_rolled"], plank_colour, (150, 100, 560, 500))
expect(len(plank) > 200, f"the plank shows up by the shelf in {plank_colour}: {len(plank)} pixels")
fallen = new_ink(loaded["pinned_plank"], loaded["circle_rolled"], plank_colour, (300, 600, 540, 740))
expect(not fallen, f"the plank stays up by the shelf: {len(fallen)} of its pixels on the ground")
# Drawn level over the shelf's end, it swung down about its pin (360, 296),
# its drawing turned with it: ink far below the shelf, none farther from the
# pin than the plank is long.
if plank:
    expect(max(p[1] for p in plank) > 360, f"the plank swung down from its pin: its ink ends at y {max(p[1] for p in plank)}")
    reach = max(math.hypot(x - 360, y - 296) for x, y in plank)
    expect(reach < 190, f"the plank hangs at its pin: ink {reach:.0f} pixels from it")

# The rope sags between its two pins, its ink over the whole span.
rope = new_ink(loaded["rope"], loaded["pinned_plank"], rope_colour, (100, 290, 250, 420))
columns = {p[0] for p in rope if p[1] > 300}
expect(sum(1 for x in range(125, 226) if x in columns) > 80, f"the rope spans its pins in {rope_colour}: {len(columns)} columns")
expect(any(p[1] > 320 for p in rope), "the rope sags below its pins")

# The ball: red where the level puts it, then on its way right.
def red(shot, left, top, width, height):
    return sum(c[0] > c[1] + 60 and c[0] > c[2] + 60 for c in (pixel(shot, x, y) for y in range(top, top + height) for x in range(left, left + width)))


expect(red(loaded["ball_cursor"], 100, 680, 50, 50) > 400, "the ball waits at its place")
expect(red(loaded["level_end"], 100, 680, 50, 50) < 100, "the ball left its place")

print(f"ink pixels: box drawn {len(drawn)}, landed {len(landed)}; circle {len(start)}, rolled {len(rolled)}; "
      f"plank {len(plank)}; rope columns {len(columns)}")
if errors:
    print("failed checks:\n  " + "\n  ".join(errors))
    sys.exit(1)
CHECK
echo "PASS [gameplay_play]: snapshots in $artefacts"
