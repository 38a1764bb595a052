#!/usr/bin/env bash
# A level made in the level editor of the game as it ships (the repository's
# own start script and data) has no ball until one is put in, played with
# xdotool at a person's pace from the main menu's Level Editor: T puts a
# star in, a ramp is drawn, Ctrl+Z takes the ramp away and Ctrl+Y gives it
# back, F5 runs the level and Escape ends the run, Ctrl+S saves it under a
# typed name; all that while the log has no error line. F6 then plays the
# level in the game, which says that the level lacks its ball, and F6 brings
# the editor back, which again says nothing of it. Snapshots of finished
# frames are kept as PNG pictures in the artefact folder, and checked.
#
#   editor_without_ball_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script editor_without_ball_play "$@"
source "$repo/tests/e2e/editor_lib.sh"
# Whatever was snapshotted is kept as pictures, also when a step fails.
on_exit() {
  save_shots
}

shipped_game
game_options fullscreen=0 showWelcomeMessage=0 playOffline=1
# A name without a doubled letter (hand_type).
saved="$HOME/Documents/Quillomat/My Levels/bare level.png"
missing="CPhysicsTask::RecheckBallPosition() - couldn't find any reference to the ball in this level."

# The ink where the ramp is drawn, from (200, 250) down to (600, 400), in
# the colour the editor picked: the pixels that are not the paper.
ink_of() {
  python3 - "$run_dir/shot_$1.rgba" <<'INK'
import sys
from snapshots import is_paper, pixels, read_snapshot
print(sum(not is_paper(colour) for colour in pixels(read_snapshot(sys.argv[1]), 380, 300, 40, 40)))
INK
}
ramp_ink() {
  rm -f "$run_dir/shot_$1.rgba"
  snapshot "$1"
  ink_of "$1"
}

# --- The editor on a new level: a star and a ramp. ---------------------------
start_game
main_menu_from_logo
open_editor
xdotool mousemove --window "$window" 500 120
settled_snapshot editor_open
keep editor_open
hand_glide 500 120 700 200
edit_step "T put no star in" hand_key t
hand_glide 700 200 200 250
edit_step "the ramp was not drawn" hand_stroke 200 250 330 300 460 350 600 400
hand_glide 600 400 900 160
settled_snapshot ramp
drawn="$(ink_of ramp)"
[ "$drawn" -gt 100 ] || fail "the ramp does not show where it was drawn: $drawn dark pixels"

# --- Ctrl+Z takes the ramp away, Ctrl+Y gives it back. ---------------------
hand_key ctrl+z
ramp_gone() { [ "$(ramp_ink undone)" -lt $((drawn / 4)) ]; }
wait_for 30 ramp_gone || fail "Ctrl+Z did not take the ramp away"
keep undone
hand_key ctrl+y
ramp_back() { [ "$(ramp_ink redone)" -gt $((drawn / 2)) ]; }
wait_for 30 ramp_back || fail "Ctrl+Y did not give the ramp back"
keep redone

# --- A test run, ended with Escape. ------------------------------------------
runs="$(log_count "$run_started")"
hand_key F5
wait_more "$run_started" "$runs" || fail "F5 did not start a test run"
settled_snapshot test_run
keep test_run
ends="$(log_count "$run_ended")"
hand_key Escape
wait_more "$run_ended" "$ends" || fail "Escape did not end the test run"
settled_snapshot edited
keep edited

# --- Saved under a name: nothing so far was a fault. -------------------------
save_new_level "bare level"
keep_level saved
grep -q "^body da_ball" "$work/level_saved.txt" && fail "the saved level holds a ball: $(cat "$work/level_saved.txt")"
grep -q "^star" "$work/level_saved.txt" || fail "the saved level holds no star: $(cat "$work/level_saved.txt")"
no_error_lines

# --- F6: the game plays the level, and says that it lacks its ball. ---------
from="$(wc -l < "$log")"
hand_key F6
wait_log "Loaded level: $saved" || fail "F6 did not play the level in the game"
wait_until 900 logged_after "$from" "CSlowDrawer - every drawing is drawn" || fail "the game did not finish drawing the level"
settled_snapshot game
keep game
logged_after "$from" "$missing" || fail "the game played the level without its ball and did not say so"
edits="$(log_count "$undo_line")"
hand_key F6
wait_edit "$edits" "F6 in the game did not bring the editor back"
to="$(wc -l < "$log")"
xdotool mousemove --window "$window" 900 160
settled_snapshot editor_again
keep editor_again

# Quit to Menu, and the main menu's Quit.
quit_the_game
# The whole log: the game's word on the level it played is its only error.
no_error_lines "$from" "$to" "$missing"
echo "PASS [editor_without_ball_play]: snapshots in $artefacts"
