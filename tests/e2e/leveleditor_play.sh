#!/usr/bin/env bash
# Building a level in the level editor of the game as it ships (the
# repository's own start script and data), played with xdotool at a
# person's pace: the main menu's Level Editor opens the editor on a new
# level, whose camera shows the level zoomed out above the toolbars. The
# ball button shows its hover text; the ball and a star are dragged out of
# the toolbar, F makes strokes fixed and a ramp is drawn; Ctrl+S saves the
# level as a picture under a typed name. The toolbar's play button starts
# a test run, zoomed in, where the ball rolls down the ramp; the stop window
# rises when the pointer comes to the bottom, and its button stops the run
# with the level as it was (Ctrl+S saves it again: the same objects). The
# pause menu's Load Level opens the picture again with the same objects.
# Snapshots of finished frames are kept as PNG pictures in the artefact
# folder, with the level the saved picture carries, and checked.
#
#   leveleditor_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script leveleditor_play "$@"
source "$repo/tests/e2e/editor_lib.sh"
need_tools identify
# Whatever was snapshotted is kept as pictures, also when a step fails.
on_exit() {
  save_shots
}

shipped_game
game_options fullscreen=0 showWelcomeMessage=0 playOffline=1
saved="$HOME/Documents/Quillomat/My Levels/ramp.png"

# --- The editor on a new level. ---------------------------------------------
start_game
main_menu_from_logo
open_editor
xdotool mousemove --window "$window" 500 300
settled_snapshot editor

# The ball button's hover text shows above the toolbars while the pointer
# rests on it.
dark_row() {
  python3 - "$run_dir/shot_$1.rgba" <<'INK'
import sys
from snapshots import pixel, read_snapshot
shot = read_snapshot(sys.argv[1])
print(sum(sum(pixel(shot, x, y)) < 300 for y in range(632, 656, 2) for x in range(300, 720, 2)))
INK
}
before="$(dark_row editor)"
hand_glide 500 300 188 719
xdotool mousemove --window "$window" 188 714
hover_shows() {
  rm -f "$run_dir/shot_hover.rgba"
  snapshot hover
  [ "$(dark_row hover)" -gt "$((before + 50))" ]
}
deadline=$((SECONDS + 20))
until hover_shows; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the ball button's hover text did not show ($before dark pixels before, $(dark_row hover) now)"
  sleep 0.3
done

# The ball and a star out of the basic toolbar, and a fixed ramp from under
# the ball down to the star.
edits="$(log_count "$undo_line")"
hand_drag 188 714 188 654 250 260
wait_log "AddBallOnDrag(" || fail "no ball was dragged out of the toolbar"
wait_edit "$edits" "the ball was not put down"
edit_step "the star was not put down" hand_drag 250 714 250 654 700 490
hand_glide 700 490 500 120
hand_key f
edit_step "the ramp was not drawn" hand_stroke 200 300 330 350 460 400 590 450 690 530
hand_glide 690 530 500 120
settled_snapshot edited

# Ctrl+S on the new level asks for a name in the pause menu's save dialog.
save_new_level ramp
identify "$saved" > "$work/identify.txt" 2>&1 || fail "identify does not read the saved level: $(cat "$work/identify.txt")"
cp "$saved" "$artefacts/ramp.png"
keep_level edited

# Test play from the toolbar's button: the camera zooms in and the ball
# rolls down the ramp; the stop window peeks in at the bottom right.
resets="$(log_count "Resetting reset positions")"
hand_click 695 713
wait_more "Resetting reset positions" "$resets" || fail "the play button did not start a test run"
hand_glide 695 713 400 200
settled_snapshot playing

# The stop window rises when the pointer comes to the bottom.
raised() {
  rm -f "$run_dir/shot_stop_raised.rgba"
  snapshot stop_raised
  python3 - "$run_dir/shot_playing.rgba" "$run_dir/shot_stop_raised.rgba" <<'RAISED'
import sys
from snapshots import pixel, read_snapshot
playing, raised = (read_snapshot(p) for p in sys.argv[1:3])
changed = sum(sum(abs(a - b) for a, b in zip(pixel(raised, x, y), pixel(playing, x, y))) > 60
              for y in range(670, 715, 3) for x in range(760, 900, 3))
sys.exit(0 if changed > 100 else 1)
RAISED
}
hand_glide 400 200 860 700
xdotool mousemove --window "$window" 860 758
deadline=$((SECONDS + 20))
until raised; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the stop window did not rise above where it peeked"
  sleep 0.3
done
# Its button stops the run: the camera zooms out to the level as it was.
hand_click 828 718
hand_glide 828 718 500 120
settled_snapshot stopped
save_in_place stopped

# The pause menu's Load Level opens the saved picture again.
pause_menu
load_first_level 500 120
settled_snapshot reopened
save_in_place reopened

# Quit to Menu, and the main menu's Quit.
quit_the_game
# A new level has no ball until one is put in: no fault of the level.
no_error_lines

cp "$work/identify.txt" "$artefacts/"
taken=0
grep -qF "CPhysicsTask - level end: every star collected" "$log" && taken=1

python3 - "$work" "$run_dir" "$taken" <<'CHECK' || fail "the editing did not go as expected"
import math
import sys

from level_picture import editor_display, played_display
from snapshots import pixel, read_snapshot

work, folder = sys.argv[1:3]
star_taken = sys.argv[3] == "1"
errors = []


def expect(ok, what):
    if not ok:
        errors.append(what)


def objects(name):
    return [line.split() for line in open(f"{work}/level_{name}.txt")]


COLOURS = {
    "ball": lambda r, g, b: r > 150 and g < 90 and b < 90,
    "star": lambda r, g, b: r > 200 and g > 160 and b < 120,
}


def shown(name, what, around, within=45):
    """The middle of the ball's red or the star's yellow in the snapshot
    near a point, or None."""
    shot = read_snapshot(f"{folder}/shot_{name}.rgba")
    xs, ys = [], []
    for y in range(max(0, round(around[1]) - within), min(shot[1], round(around[1]) + within)):
        for x in range(max(0, round(around[0]) - within), min(shot[0], round(around[0]) + within)):
            if COLOURS[what](*pixel(shot, x, y)):
                xs.append(x)
                ys.append(y)
    if len(xs) < 20:
        return None
    xs.sort()
    ys.sort()
    return xs[len(xs) // 2], ys[len(ys) // 2]


edited = objects("edited")
balls = [o for o in edited if o[0] == "body" and o[1] == "da_ball"]
stars = [o for o in edited if o[0] == "star"]
bodies = [o for o in edited if o[0] == "body"]
expect(len(balls) == 1, f"one ball: {edited}")
expect(len(stars) == 1, f"one star: {edited}")
expect(len(bodies) >= 3, f"the ground, the ball and the ramp: {edited}")
expect(any(o[-1].startswith("drawing") and o[1] != "ground" for o in bodies), f"a drawn ramp: {edited}")
expect(objects("stopped") == edited, f"after test play the level is as before:\n  {edited}\n  {objects('stopped')}")
expect(objects("reopened") == edited, f"the picture holds the level:\n  {edited}\n  {objects('reopened')}")
identified = open(f"{work}/identify.txt").read()
expect(" PNG 256x192 " in identified, f"the level picture is a 256 x 192 PNG: {identified}")


def near(a, b, within):
    return a is not None and math.hypot(a[0] - b[0], a[1] - b[1]) < within


if balls and stars:
    ball = float(balls[0][2]), float(balls[0][3])
    star = float(stars[0][1]), float(stars[0][2])
    # Editing shows the level zoomed out; the test run zoomed in.
    for name in ("edited", "stopped", "reopened"):
        for what, at in (("ball", ball), ("star", star)):
            where = editor_display(*at)
            expect(near(shown(name, what, where), where, 10), f"{name}: the {what} shows at {shown(name, what, where)}, not at {where}")
    where = played_display(*star)
    expect(near(shown("playing", "star", where), where, 10) or star_taken,
           f"playing: the star shows at {shown('playing', 'star', where)}, not at {where}, and was not taken")
    for where in (played_display(*ball), editor_display(*ball)):
        expect(shown("playing", "ball", where, 30) is None, f"playing: the ball did not roll away from {where}")

if errors:
    print("failed checks:\n  " + "\n  ".join(errors))
    sys.exit(1)
CHECK
echo "PASS [leveleditor_play]: snapshots in $artefacts"
