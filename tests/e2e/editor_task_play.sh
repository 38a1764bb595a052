#!/usr/bin/env bash
# The level editor of the game as it ships (the repository's own start
# script and data), played with xdotool at a person's pace.
# First start: the main menu's Level Editor opens the editor on a new
# level. The ball and a star are dragged out of the toolbar; P puts a pin
# in, from which a rope is drawn with the rope tool; F makes strokes fixed
# and a ramp is drawn; F5 test play runs and Escape stops it. Ctrl+S on the
# new level asks for a name in the pause menu's save dialog (the
# installation's empty level stays as it was): "my ramp" is saved ("My
# Levels/my ramp.png"), then saved again under the same name through the
# menu's Save Level after the overwrite question, and once more in place
# with Ctrl+S. Quit to Menu and the main menu's Quit end the program.
# Second start: Level Editor, Escape, Load Level lists "my ramp", a click
# opens it, and F6 plays it in the game, where the ball rolls down the ramp
# to the star: the player's progress holds it as collected. Snapshots are
# kept as PNG pictures in the artefact folder and checked, with the level
# the saved picture carries.
#
#   editor_task_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script editor_task_play "$@"
source "$repo/tests/e2e/editor_lib.sh"
need_tools identify
# Whatever was snapshotted is kept as pictures, also when a step fails.
on_exit() {
  save_shots
}

shipped_game
game_options fullscreen=0 showWelcomeMessage=0 playOffline=1
levels="$HOME/Documents/Quillomat/My Levels"
saved="$levels/my ramp.png"

# --- First start: build the level and save it. -----------------------------
start_game
to_main_menu main_menu
open_editor
settled_snapshot editor

# The ball and a star out of the basic toolbar.
edits="$(log_count "$undo_line")"
hand_drag 188 714 260 620 300 300 300 190
wait_log "AddBallOnDrag(" || fail "no ball was dragged out of the toolbar"
wait_edit "$edits" "the ball was not put down"
edit_step "the star was not put down" hand_drag 250 714 600 640 840 600 845 590
# A pin at the pointer, and a rope hung from it with the rope tool.
hand_glide 845 590 140 200
edit_step "P put no pin in" hand_key p
hand_click 402 714
edit_step "the rope was not drawn" hand_stroke 140 200 145 280 150 380
hand_click 320 714
# Fixed strokes, and a ramp from below the ball down to the star.
hand_key f
edit_step "the ramp was not drawn" hand_stroke 240 250 420 330 600 420 780 520
hand_glide 780 520 600 150
settled_snapshot built

# Test play: the ball rolls; Escape stops it and the level is as it was.
resets="$(log_count "Resetting reset positions")"
hand_key F5
wait_more "Resetting reset positions" "$resets" || fail "F5 did not start test play"
settled_snapshot test_play
ends="$(log_count "$run_ended")"
hand_key Escape
wait_more "$run_ended" "$ends" || fail "Escape did not stop test play"
settled_snapshot stopped

# Ctrl+S on the new level: the pause menu's save dialog asks for a name.
cp "$run_dir/data/editor/empty_level.xml" "$work/empty_level.xml"
save_new_level "my ramp" save_
cmp -s "$work/empty_level.xml" "$run_dir/data/editor/empty_level.xml" || fail "saving the new level changed the installation's empty level"
identify "$saved" > "$work/identify.txt" 2>&1 || fail "identify does not read the saved level: $(cat "$work/identify.txt")"
first_inode="$(stat -c %i "$saved")"
saves="$(log_count "Update meta data done")"
settled_snapshot saved

# Again under the same name through the menu: the question, answered yes.
pause_menu menu
dialogs="$(log_count "SaveFileDialog")"
hand_click 511 341
wait_more "SaveFileDialog" "$dialogs" || fail "Save Level did not open the save dialog"
snapshot save_dialog_again
hand_type "my ramp"
questions="$(log_count "asks whether to save over")"
hand_key Return
wait_more "asks whether to save over" "$questions" || fail "saving under the same name asked nothing"
snapshot overwrite_question
[ "$(log_count "Update meta data done")" = "$saves" ] || fail "the level was saved before the question was answered"
gone="$(log_count "$menu_gone")"
hand_click 442 461
wait_until 300 test "$(stat -c %i "$saved")" != "$first_inode" || fail "yes did not save the level again"
wait_more "$menu_gone" "$gone" || fail "the pause menu did not go after the second save"
settled_snapshot saved_again

# Now the level is the player's: Ctrl+S writes it in place, asking nothing.
dialogs="$(log_count "SaveFileDialog")"
save_in_place in_place
[ "$(log_count "SaveFileDialog")" = "$dialogs" ] || fail "Ctrl+S asked for a name again"

# Quit to Menu fades to black and leaves the editor; the menu's Quit ends
# the program.
pause_menu menu_before_quit
quit_to_menu
settled_snapshot back_in_menu
hand_click 522 690
wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken"
program_end "the first start"
runner=""
cp "$log" "$work/first_log.txt"

# --- Second start: open the level from the load dialog and play it. --------
start_game
to_main_menu main_menu_again
open_editor
settled_snapshot editor_again
pause_menu menu_again
load_first_level 600 150
settled_snapshot loaded
hand_key F6
wait_log "CLevelEditorTask - Game::StartSubTask( Game, \"$saved\", 1 )" || fail "F6 did not hand the loaded level to the game"
wait_log "Loaded level: $saved" || fail "the game did not load the saved level"
snapshot game_start
# The ball rolls down the ramp to the star, which ends the level: its
# solution is saved. A level of the player's own is no progress: the
# player's progress, written as the level ends, does not hold its star.
progress="$user_folder/data/player_level_list.xml"
star_collected() {
  python3 - "$progress" "${saved,,}_s" <<'STAR'
import sys
import xml.etree.ElementTree as ET
try:
    root = ET.parse(sys.argv[1]).getroot()
except (OSError, ET.ParseError):
    sys.exit(1)
sys.exit(0 if any(s.get("id", "").startswith(sys.argv[2]) and s.get("value") == "1" for s in root.iter("StarData")) else 1)
STAR
}
snapshot game_rolling
wait_log "Saving solution to: $HOME/Documents/Quillomat/My Solutions/my ramp - " || fail "the ball did not collect the level's star"
wait_log "my ramp.png is not on the map" || fail "the map did not come after the level"
! star_collected || fail "the star of a level of the player's own counted as progress"
snapshot game_done
cp "$saved" "$artefacts/my_ramp.png"

grep -qF "SaveFileDialog" "$work/first_log.txt" || fail "no SaveFileDialog line"
grep -qF "my documents: $levels/" "$work/first_log.txt" || fail "no my documents line"

python3 - "$run_dir" "$artefacts" "$saved" <<'CHECK' || fail "the screens or the saved level did not look as expected"
import sys
import xml.etree.ElementTree as ET

from level_picture import level_text
from snapshots import pixel, pixels, read_snapshot, save_png

folder, artefacts, saved = sys.argv[1:4]
names = ["main_menu", "editor", "built", "test_play", "stopped", "save_dialog", "save_name", "saved", "menu", "save_dialog_again",
         "overwrite_question", "saved_again", "menu_before_quit", "back_in_menu", "main_menu_again", "editor_again", "menu_again",
         "load_dialog", "loaded", "game_start", "game_rolling", "game_done"]
shots = {}
for name in names:
    shots[name] = read_snapshot(f"{folder}/shot_{name}.rgba")
    save_png(shots[name], f"{artefacts}/{name}.png")

errors = []

def count(shot, test, left, top, width, height):
    return sum(1 for p in pixels(shot, left, top, width, height) if test(p))

def red(p):
    return p[0] > 150 and p[1] < 90 and p[2] < 90

def yellow(p):
    return p[0] > 200 and p[1] > 160 and p[2] < 120

def dark(p):
    return p[0] + p[1] + p[2] < 150

# The main menu's hill at the bottom right, on both starts and in between.
for name in ("main_menu", "back_in_menu", "main_menu_again"):
    hill = pixel(shots[name], 960, 720)
    if not hill[1] > hill[0] + 20:
        errors.append(f"{name}: no main menu ({hill} at the hill)")
# The ball where it was dropped, before and after test play, and in the
# level opened again; the star beside the ramp's foot.
for name in ("built", "stopped", "loaded"):
    if count(shots[name], red, 270, 160, 60, 60) < 200:
        errors.append(f"{name}: no ball at (300, 190)")
    if count(shots[name], yellow, 815, 560, 60, 60) < 100:
        errors.append(f"{name}: no star at (845, 590)")
if count(shots["test_play"], red, 270, 160, 60, 60) > 100:
    errors.append("test_play: the ball did not move")
# The typed name, the question, and the saved level in the load dialog.
if count(shots["save_name"], dark, 351, 528, 160, 26) < 30:
    errors.append("save_name: the typed name does not show")
if count(shots["overwrite_question"], dark, 390, 440, 240, 40) < 30:
    errors.append("overwrite_question: no Yes and No")
if count(shots["load_dialog"], dark, 355, 206, 120, 22) < 30:
    errors.append("load_dialog: the saved level is not listed")
# The game shows the level through its own camera, the star at about
# (894, 682).
if count(shots["game_start"], yellow, 864, 652, 60, 60) < 100:
    errors.append("game_start: no star")

# The saved picture carries the level as built: the ball, the star, a rope
# hanging from a pin of the game, and a fixed drawn ramp.
text = level_text(saved)
if text is None:
    errors.append("the saved picture carries no level")
else:
    level = ET.fromstring(text)
    names = [(g.findtext("GameSpecificData") or "").strip() for g in level.iter("Gfx")]
    if "da_ball" not in names:
        errors.append("the saved level has no ball")
    if not list(level.iter("Collectable")):
        errors.append("the saved level has no star")
    if not list(level.iter("UserPin")):
        errors.append("the saved level has no pin")
    if len(list(level.iter("RBody"))) < 3:
        errors.append("the saved level has no rope")
    fixed = 0
    for body in level.iter("Body"):
        gfx = body.find("Gfx")
        densities = [float(s.findtext("Density") or "1") for s in body.iter("Shape")]
        if gfx is not None and gfx.get("type", "").startswith("drawing") and densities and all(d == 0 for d in densities):
            fixed += 1
    if fixed < 1:
        errors.append("the saved level has no fixed drawn ramp")

for e in errors:
    print(e)
sys.exit(1 if errors else 0)
CHECK

echo "editor_task_play: passed"
