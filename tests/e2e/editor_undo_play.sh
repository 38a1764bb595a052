#!/usr/bin/env bash
# Two things a level built in the level editor of the game as it ships (the
# repository's own start script and data) must keep, played with xdotool at
# a person's pace from the main menu's Level Editor. O puts the ball on the
# ground and T a star beside it.
# A flat fixed line: F, a line drawn straight across, F again, and F5 twice
# (a test run started and stopped): the line shows where it was drawn, and
# the level saved with Ctrl+S holds its body there too.
# A star dragged out of the toolbar and undone: a second star dragged onto
# the paper goes with Ctrl+Z, the whole drag with it, so the saved level
# holds one star. F6 plays the level in the game, where the line shows at
# its place and a click on the ball rolls it into the star: the level ends.
# Snapshots of finished frames are kept as PNG pictures in the artefact
# folder, with the objects of the saved level, and checked.
#
#   editor_undo_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script editor_undo_play "$@"
source "$repo/tests/e2e/editor_lib.sh"
# Whatever was snapshotted is kept as pictures, also when a step fails.
on_exit() {
  save_shots
}

shipped_game
game_options fullscreen=0 showWelcomeMessage=0 playOffline=1
saved="$HOME/Documents/Quillomat/My Levels/one star.png"

# Whether the editor shows its toolbars again (the star button's yellow):
# a test run hides them.
editing_shows() {
  rm -f "$run_dir/shot_$1.rgba"
  snapshot "$1"
  [ "$(yellow_in "$1" 230 695 40 40)" -gt 50 ]
}

# --- The editor on a new level. ---------------------------------------------
start_game
main_menu_from_logo
open_editor
xdotool mousemove --window "$window" 500 120
settled_snapshot editor

# --- The ball on the ground, and a star beside it. -------------------------
hand_glide 500 120 500 598
edit_step "O put no ball in" hand_key o
hand_glide 500 598 570 598
edit_step "T put no star in" hand_key t
hand_glide 570 598 500 120
settled_snapshot ball_and_star

# --- A flat fixed line, and a test run started and stopped. ----------------
hand_glide 500 120 300 200
hand_key f
edit_step "the flat line was not drawn" hand_stroke 300 200 400 200
hand_key f
hand_glide 400 200 500 120
settled_snapshot line_drawn
resets="$(log_count "Resetting reset positions")"
hand_key F5
wait_more "Resetting reset positions" "$resets" || fail "F5 did not start a test run"
settled_snapshot line_test_run
hand_key F5
wait_for 60 editing_shows line_editing || fail "the second F5 did not bring the editor back"
settled_snapshot line_stopped

# --- A second star dragged out of the toolbar, and undone. ------------------
edit_step "the dragged star was not put down" hand_drag 250 714 250 654 800 300
hand_glide 800 300 700 150
settled_snapshot star_dragged
[ "$(yellow_in star_dragged 770 270 60 60)" -gt 100 ] || fail "the dragged star does not show where it was put down"
hand_key ctrl+z
star_gone() {
  rm -f "$run_dir/shot_undone.rgba"
  snapshot undone
  [ "$(yellow_in undone 770 270 60 60)" -lt 20 ]
}
wait_for 30 star_gone || fail "Ctrl+Z did not take the dragged star away"
settled_snapshot undone

save_new_level "one star"
keep_level saved

# --- F6: the level in the game; a click on the ball rolls it to the star. --
play_and_kick saved

python3 - "$work" "$run_dir" "$won" <<'CHECK' || fail "the line or the star did not come out as expected"
import sys

from level_picture import EDITOR_CAMERA, SCREEN_CENTRE, WORLD_OFFSET, WORLD_SCALE, editor_display, played_display
from snapshots import is_paper, pixels, read_snapshot

work, folder = sys.argv[1:3]
errors = []
if sys.argv[3] != "1":
    errors.append("the ball rolled into the star it was kicked at, but the level did not end")


def shot(name):
    return read_snapshot(f"{folder}/shot_{name}.rgba")


def ink(name, left, top, width, height):
    return sum(1 for c in pixels(shot(name), left, top, width, height) if not is_paper(c))


objects = [line.split() for line in open(f"{work}/level_saved.txt")]
stars = [o for o in objects if o[0] == "star"]
if len(stars) != 1:
    errors.append(f"the saved level holds {len(stars)} stars, not the one left: {stars}")
lines = [o for o in objects if o[0] == "body" and o[1] == "-" and o[5].startswith("drawing")]
if len(lines) != 1:
    errors.append(f"the saved level holds {len(lines)} drawn bodies, not the line: {objects}")
else:
    x, y = editor_display(float(lines[0][2]), float(lines[0][3]))
    if abs(x - 350) > 15 or abs(y - 200) > 15:
        errors.append(f"the line's body lies at ({x:.0f}, {y:.0f}) on the editor's screen, not on the line at (350, 200)")

# The line's ink where it was drawn, and none of it at the top edge.
drawn = ink("line_drawn", 290, 185, 120, 30)
top = ink("line_drawn", 280, 0, 140, 25)
if drawn < 150:
    errors.append(f"line_drawn: the line shows {drawn} pixels of ink where it was drawn")
for name in ("line_stopped", "undone"):
    if ink(name, 290, 185, 120, 30) < drawn * 0.7:
        errors.append(f"{name}: the line shows {ink(name, 290, 185, 120, 30)} pixels of ink where it was drawn, {drawn} before")
    if ink(name, 280, 0, 140, 25) > top + 40:
        errors.append(f"{name}: {ink(name, 280, 0, 140, 25)} pixels of ink at the top edge above the line, {top} before")
# In the game the line shows where it was drawn too: the world point of its
# middle on the editor's screen, (350, 200), through the game's camera.
zoom, offset = EDITOR_CAMERA
middle = [((d - o) / zoom + c - w) / WORLD_SCALE for d, o, c, w in zip((350, 200), offset, SCREEN_CENTRE, WORLD_OFFSET)]
x, y = (round(c) for c in played_display(*middle))
if ink("game_start", x - 40, y - 10, 80, 20) < 100:
    errors.append(f"game_start: no line at ({x}, {y})")

for e in errors:
    print(e)
sys.exit(1 if errors else 0)
CHECK
echo "PASS [editor_undo_play]: snapshots in $artefacts"
