#!/usr/bin/env bash
# Editing a level with the real pointer in the level editor of the game as
# it ships (the repository's own start script and data), played with
# xdotool at a person's pace: the main menu's Level Editor opens the editor
# on a new level; the ball and a star are dragged out of the toolbar and
# the level is saved under a typed name (Ctrl+S). A box is drawn; the
# drawing toolbar's moving tool drags it down towards the star and the
# wheel turns it on the way; the star is gathered to it with Shift held
# and the selection's rotation handle turns both a quarter round the box. With the drawing tool the ball is dropped below the level's screen
# (it is deleted); B draws a stroke on the background, and a right stroke
# across it erases it there. B again and F draw a thin closed fixed ramp.
# Ctrl+S saves the level after each step. F5 runs the level and F6 plays it
# in the game, where, once the game has drawn it stroke by stroke, the ramp
# and the erased stroke look as in the editor; F6 brings the editor back.
# The test reads the level the picture carries back, and checks it and the
# snapshots it keeps as PNG pictures in the artefact folder.
#
#   editor_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script editor_play "$@"
source "$repo/tests/e2e/editor_lib.sh"
# Whatever was snapshotted is kept as pictures, also when a step fails.
on_exit() {
  save_shots
}

shipped_game
game_options fullscreen=0 showWelcomeMessage=0 playOffline=1
saved="$HOME/Documents/Quillomat/My Levels/editing.png"

# "x y" of the display point where the editor shows a point of the saved
# level <name>: "body <name>" at the body's middle, "drawn" at the drawn
# body's, "handle" at the rotation handle of the drawn body, "star".
point_of() {
  python3 - "$saved" "$work/level_$1.txt" "$2" "${3:-}" <<'FIND'
import math, sys
import xml.etree.ElementTree as ET
from level_picture import editor_display, level_text

picture, objects, what, name = sys.argv[1:5]
for line in open(objects):
    words = line.split()
    if what == "body" and words[:2] == ["body", name] or what == "drawn" and words[0] == "body" and words[1] != "ground" \
            and words[-1].startswith("drawing") or what == "star" and words[0] == "star":
        at = (float(words[2]), float(words[3])) if words[0] == "body" else (float(words[1]), float(words[2]))
        print(*(round(v) for v in editor_display(*at)))
        sys.exit(0)
if what == "handle":
    # The handle lies just beyond the body's corner nearest a point far up
    # and right of it in the body's own turn.
    level = ET.fromstring(level_text(picture))
    for body in level.iter("Body"):
        gfx = body.find("Gfx")
        if gfx is None or not gfx.get("type", "").startswith("drawing") or (gfx.findtext("GameSpecificData") or "").strip() == "ground":
            continue
        at = body.find("Position")
        x, y, turn = float(at.get("x")), float(at.get("y")), float(body.findtext("Rotation") or "0")
        corners = []
        for shape in body.iter("Shape"):
            local = shape.find("LocalPosition")
            lx, ly = float(local.get("x")), float(local.get("y"))
            lt = float(shape.findtext("LocalRotation") or "0")
            for v in shape.iter("Vertex"):
                vx, vy = float(v.get("x")), float(v.get("y"))
                corners.append((lx + vx * math.cos(lt) - vy * math.sin(lt), ly + vx * math.sin(lt) + vy * math.cos(lt)))
        cx, cy = max(corners, key=lambda c: c[0] - c[1])
        cx, cy = cx + 0.25, cy - 0.25
        world = (x + cx * math.cos(turn) - cy * math.sin(turn), y + cx * math.sin(turn) + cy * math.cos(turn))
        print(*(round(v) for v in editor_display(*world)))
        sys.exit(0)
sys.exit(1)
FIND
}

# --- The editor on a new level, with a ball and a star. --------------------
start_game
main_menu_from_logo
open_editor
# The toolbar takes the drag once the editor has faded in and come to rest.
settled_snapshot editor_open
edit_step "the ball was not put down" hand_drag 188 714 188 654 560 300
edit_step "the star was not put down" hand_drag 250 714 250 654 300 560
hand_glide 300 560 900 160
save_new_level editing
keep_level start
snapshot level

# A box drawn in the air: a body of the level that stays where it is drawn.
edit_step "the box was not drawn" hand_stroke 560 150 680 150 680 220 560 220 560 154
hand_glide 560 154 900 160
save_in_place box
snapshot box_drawn

# The moving tool: the box is dragged 150 pixels left and 320 down, and
# turned by three notches of the wheel on the way (each turn is an edit).
hand_click 361 714
read -r bx by < <(point_of box drawn) || fail "no drawn box in the level"
edits="$(log_count "$undo_line")"
hand_drag "$bx" "$by" "$((bx - 75))" "$((by + 160))" "$((bx - 150))" "$((by + 320))" -- click 4 sleep 0.3 click 4 sleep 0.3 click 4
wait_edit "$((edits + 2))" "the wheel did not turn the box three times"
hand_glide "$((bx - 150))" "$((by + 320))" 900 160
save_in_place moved
snapshot box_moved

# The box, and with Shift held the star: the selection turns by its handle
# a quarter turn round the box.
read -r bx by < <(point_of moved drawn) || fail "no moved box in the level"
hand_click "$bx" "$by"
read -r sx sy < <(point_of moved star) || fail "no star in the level"
xdotool keydown --window "$window" shift
sleep 0.4
hand_click "$sx" "$sy"
xdotool keyup --window "$window" shift
sleep 0.4
hand_glide "$sx" "$sy" 900 160
snapshot gathered
read -r hx hy < <(point_of moved handle) || fail "no rotation handle of the box"
arc="$(python3 -c "
import math
cx, cy, hx, hy = $bx, $by, $hx, $hy
r = math.hypot(hx - cx, hy - cy)
a0 = math.atan2(hy - cy, hx - cx)
print(' '.join(f'{cx + r * math.cos(a0 + math.pi / 2 * i / 12):.0f} {cy + r * math.sin(a0 + math.pi / 2 * i / 12):.0f}' for i in range(13)))")"
# shellcheck disable=SC2086
edit_step "the rotation handle turned nothing" hand_stroke $arc
read -r ax ay <<< "$(echo "$arc" | awk '{print $(NF - 1), $NF}')"
hand_glide "$ax" "$ay" 900 160
save_in_place turned
snapshot turned

# The drawing tool: the ball is grabbed and dropped below the bottom of the
# level's screen, and is deleted.
hand_click 320 714
read -r ballx bally < <(point_of turned body da_ball) || fail "no ball in the level"
hand_drag "$ballx" "$bally" "$ballx" 700 "$ballx" 766
hand_glide "$ballx" 766 900 160
snapshot dropped

# A stroke on the background, then a right stroke across it erases it there.
hand_key b
edits="$(log_count "$undo_line")"
hand_stroke 520 430 600 410 680 430 760 410
hand_glide 760 410 900 160
save_in_place drawn
snapshot background_drawn
hand_rub 640 370 640 470
hand_glide 640 470 900 160
save_in_place erased
snapshot background_erased

# B again draws bodies; F makes them fixed, and a thin closed ramp is drawn
# above the stroke. The level is saved with both.
hand_key b
hand_key f
edit_step "the ramp was not drawn" hand_stroke 200 140 640 330 640 352 200 162 200 140
hand_key f
hand_glide 200 140 900 160
save_in_place ramp
cp "$saved" "$work/erased.png"
cp "$saved" "$artefacts/editing.png"
settled_snapshot ramp_drawn

# F5: the test run shows the level as the game's camera does.
runs="$(log_count "$run_started")"
hand_key F5
wait_more "$run_started" "$runs" || fail "F5 did not start a test run"
settled_snapshot test_run
ends="$(log_count "$run_ended")"
hand_key Escape
wait_more "$run_ended" "$ends" || fail "Escape did not end the test run"

# F6: the level in the game, once the game has drawn it stroke by stroke;
# F6 again brings the editor back.
lines="$(wc -l < "$log")"
hand_key F6
wait_log "Loaded level: $saved" || fail "F6 did not play the level in the game"
wait_until 900 logged_after "$lines" "CSlowDrawer - every drawing is drawn" || fail "the game did not finish drawing the level"
settled_snapshot game
edits="$(log_count "$undo_line")"
hand_key F6
wait_edit "$edits" "F6 in the game did not bring the editor back"
played="$(wc -l < "$log")"

# Quit to Menu, and the main menu's Quit.
quit_the_game
# The editor's level had no ball at first and none after the ball was
# dropped: no fault while it is made. The game, handed it without its ball
# by F6, says that it lacks it.
no_error_lines "$lines" "$played" "RecheckBallPosition() - couldn't find any reference to the ball"

python3 - "$run_dir" "$work" <<'CHECK' || fail "the editing did not go as expected"
import math
import sys
import xml.etree.ElementTree as ET

from level_picture import editor_screen, level_text, played_screen
from snapshots import PAPER, distance, pixel, read_snapshot

folder, work = sys.argv[1:3]
errors = []


def expect(ok, what):
    if not ok:
        errors.append(what)


def level(name):
    bodies, stars, drawings = {}, [], []
    for line in open(f"{work}/level_{name}.txt"):
        words = line.split()
        if words[0] == "body":
            key = "drawn" if words[-1].startswith("drawing") and words[1] != "ground" else words[1]
            bodies.setdefault(key, []).append(tuple(float(v) for v in words[2:5]))
        elif words[0] == "star":
            stars.append((float(words[1]), float(words[2])))
        elif words[0] == "drawing":
            drawings.append(tuple(int(v) for v in words[1:4]))
    return bodies, stars, drawings


start, start_stars, start_drawings = level("start")
drawn = level("box")[0]
expect("drawn" not in start and len(drawn.get("drawn", [])) == 1, f"the box is one new body: {drawn}")
expect("da_ball" in start and len(start_stars) == 1, f"the ball and a star out of the toolbar: {start} {start_stars}")
expect(not any("removeable" in name for name in drawn), "bodies drawn in the editor are the level's")

moved = level("moved")[0]
if len(drawn.get("drawn", [])) == 1 and len(moved.get("drawn", [])) == 1:
    x0, y0, a0 = drawn["drawn"][0]
    x1, y1, a1 = moved["drawn"][0]
    # The display pixels at the editor's zoom, 32 screen pixels a unit.
    expect(abs((x1 - x0) + 150 / 0.87 / 32) < 0.6, f"the box moved left by about 5.4 units: {x0} -> {x1}")
    expect(abs((y1 - y0) - 320 / 0.87 / 32) < 0.6, f"the box moved down by about 11.5 units: {y0} -> {y1}")
    expect(abs((a1 - a0) - 0.3) < 0.02, f"three notches turned the box by 0.3: {a0} -> {a1}")

turned, turned_stars, _ = level("turned")
moved_stars = level("moved")[1]
if len(moved.get("drawn", [])) == 1 and len(turned.get("drawn", [])) == 1:
    expect(abs((turned["drawn"][0][2] - moved["drawn"][0][2]) - math.pi / 2) < 0.25,
           f"the handle turned the box a quarter: {moved['drawn'][0][2]} -> {turned['drawn'][0][2]}")
    if moved_stars and turned_stars:
        # The star went round the box's middle with it.
        bx, by = moved["drawn"][0][:2]
        (sx, sy), (tx, ty) = moved_stars[0], turned_stars[0]
        expect(abs(math.hypot(sx - bx, sy - by) - math.hypot(tx - bx, ty - by)) < 0.5 and math.hypot(tx - sx, ty - sy) > 2,
               f"the star went round with the box: {moved_stars} -> {turned_stars}")

dropped = level("drawn")[0]
expect("da_ball" in turned and "da_ball" not in dropped, "the ball dropped below the screen is gone")

_, _, before = level("drawn")
_, _, after = level("erased")
expect(len(before) == len(start_drawings) + 1 and len(after) == len(before), f"one background drawing more: {start_drawings} {before} {after}")
# The saved drawing's stamps (made at the first erase) leave a gap where the
# right stroke went down the display's x = 640.
level = ET.fromstring(level_text(f"{work}/erased.png"))
erasable = [d for d in level.find("Background").iter("DrawData") if d.get("is_erasable") == "1"]
expect(len(erasable) == 1, f"one drawing of the player's on the background: {len(erasable)}")
if erasable:
    stamps = [tuple(map(float, pair.split(",")[:2])) for pair in (erasable[0].findtext("UncompressedPoints/Vertices") or "").split(";") if "," in pair]
    eraser = (640 - 512) / 0.87 + 512
    expect(len(stamps) > 20 and not any(abs(x - eraser) < 4 for x, _ in stamps)
           and any(x < eraser - 8 for x, _ in stamps) and any(x > eraser + 8 for x, _ in stamps),
           f"erasing took the stamps off the drawing at x = {eraser:.0f}: {sorted(x for x, _ in stamps)}")

shots = {name: read_snapshot(f"{folder}/shot_{name}.rgba") for name in ("dropped", "background_drawn", "background_erased")}


def inked(shot, left, top, width, height):
    """Pixels that differ from the picture before the stroke."""
    return sum(sum(abs(a - b) for a, b in zip(pixel(shots[shot], x, y), pixel(shots["dropped"], x, y))) > 150
               for y in range(top, top + height) for x in range(left, left + width))


drawn_ink = inked("background_drawn", 636, 395, 8, 50)
erased_ink = inked("background_erased", 636, 395, 8, 50)
kept_ink = inked("background_erased", 540, 400, 40, 40)
expect(drawn_ink > 20, f"the stroke shows where it was drawn: {drawn_ink}")
expect(erased_ink < drawn_ink / 4, f"the right stroke erased it there: {drawn_ink} -> {erased_ink}")
expect(kept_ink > 40, f"away from the eraser the stroke stays: {kept_ink}")

# The fixed ramp as the editor, its test run and the game show it: ink all
# along its outline, the closing edge at its left end and the lower edge
# back to it too, at the points its saved drawing keeps.
ramp = None
for body in level.iter("Body"):
    gfx = body.find("Gfx")
    densities = [float(shape.findtext("Density") or "1") for shape in body.iter("Shape")]
    if gfx is not None and gfx.get("type", "").startswith("drawing") and (gfx.findtext("GameSpecificData") or "").strip() != "ground" \
            and densities and all(d == 0 for d in densities):
        ramp = [tuple(map(float, pair.split(",")[:2])) for pair in (body.findtext(".//Points/DrawData") or "").split(";") if "," in pair]
expect(ramp is not None and len(ramp) > 10, f"the level holds the fixed ramp: {ramp}")
if ramp:
    for name in ("ramp_drawn", "test_run", "game"):
        shot = read_snapshot(f"{folder}/shot_{name}.rgba")
        show = editor_screen if name == "ramp_drawn" else played_screen
        bare = []
        for (ax, ay), (bx, by) in zip(ramp, ramp[1:]):
            steps = max(1, round(math.hypot(bx - ax, by - ay) / 4))
            for k in range(steps):
                x, y = show(ax + (bx - ax) * k / steps, ay + (by - ay) * k / steps)
                if not any(distance(pixel(shot, round(x) + dx, round(y) + dy), PAPER) > 120 for dy in range(-3, 4) for dx in range(-3, 4)):
                    bare.append((round(x), round(y)))
        expect(not bare, f"{name}: the ramp shows no ink at {bare[:8]} ({len(bare)} points of its outline)")

# Where the right stroke erased the background stroke, the test run and the
# game show the gap the editor showed: no dark ink within 4 pixels of the
# eraser's line across the stroke, and ink further along it. The eraser
# clears 5 units either side of its line, 4.35 pixels in the editor's view;
# how much further the gap reaches depends on where the stroke's stamps lay.
if erasable:
    outline = [tuple(map(float, pair.split(",")[:2])) for pair in (erasable[0].findtext("Points/DrawData") or "").split(";") if "," in pair]

    def dark_across(shot, show, x):
        y = next((ay + (by - ay) * (x - ax) / (bx - ax) for (ax, ay), (bx, by) in zip(outline, outline[1:]) if ax <= x <= bx and bx > ax), None)
        if y is None:
            return 0
        cx, cy = (round(v) for v in show(x, y))
        return sum(sum(pixel(shot, cx + dx, cy + dy)) < 480 for dy in range(-8, 9) for dx in range(-4, 5))

    for name in ("background_erased", "test_run", "game"):
        shot = read_snapshot(f"{folder}/shot_{name}.rgba")
        show = editor_screen if name == "background_erased" else played_screen
        gap = dark_across(shot, show, eraser)
        kept = [dark_across(shot, show, eraser + along) for along in (-40, 40)]
        expect(gap <= 2 and min(kept) > 30, f"{name}: dark ink across the stroke at the eraser {gap}, 40 pixels either side {kept}")

if errors:
    print("failed checks:\n  " + "\n  ".join(errors))
    sys.exit(1)
CHECK
echo "PASS [editor_play]: snapshots in $artefacts"
