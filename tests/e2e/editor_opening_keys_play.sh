#!/usr/bin/env bash
# Keys of the level editor in the game as it ships (the repository's own
# start script and data), played with xdotool at a person's pace: the main
# menu's Level Editor is clicked and O and T are pressed at once, while the
# screen still fades from the menu. Both wait for the editor and act once it
# is there, at the pointer where it rests: the level saved with Ctrl+S holds
# the ball and a star at one place, which the editor shows near the pointer.
# A star is taken out of the toolbar, and O pressed while it is carried adds
# nothing and says why at the top of the screen; Ctrl+Z during a test run
# does too. Snapshots of finished frames are kept as PNG pictures in the
# artefact folder, with the objects of the saved level.
#
#   editor_opening_keys_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script editor_opening_keys_play "$@"
source "$repo/tests/e2e/editor_lib.sh"
# Whatever was snapshotted is kept as pictures, also when a step fails.
on_exit() {
  save_shots
}

shipped_game
game_options fullscreen=0 showWelcomeMessage=0 playOffline=1
saved="$HOME/Documents/Quillomat/My Levels/opening keys.png"

leaving='CQuilloMainMenuTask - leaving: Game::StartSubTask( Editor, "data/editor/empty_level.xml" );'
goes_on="CQuilloMainMenuTask - a key pressed while leaving goes on:"
star_icon=(251 715)
# The note of a refused key: a paper tag at the top of the screen.
note=(192 24 640 34)

# Whether the last snapshot shows a star (yellow) around the point.
star_at() {
  rm -f "$run_dir/shot_probe.rgba"
  snapshot probe
  [ "$(yellow_in probe $(($1 - 30)) $(($2 - 30)) 60 60)" -gt 100 ]
}
# The dark pixels of the note's place in a snapshot.
note_ink() {
  ink_in "$1" "${note[@]}"
}

# --- Level Editor, and O and T at once. --------------------------------------
start_game
main_menu_from_logo
loads="$(log_count "$undo_line")"
xdotool mousemove --window "$window" 522 503
sleep 0.3
xdotool click 1
# The menu fades to black for a second before the editor comes: the keys go
# in as soon as the menu has taken the click, the pointer resting where it
# clicked.
wait_log "$leaving" || fail "Level Editor did not leave the menu"
xdotool key --window "$window" o
sleep 0.2
xdotool key --window "$window" t
wait_log "$goes_on AddTheBall()" || fail "O pressed while the editor opened did not wait for it"
wait_log "$goes_on AddCollectable()" || fail "T pressed while the editor opened did not wait for it"
# The level's load, the ball and the star: three snapshots of the level.
wait_more "$undo_line" $((loads + 2)) || fail "O and T pressed while the editor opened put nothing in"
xdotool mousemove --window "$window" 500 120
settled_snapshot opening
keep opening

# --- Where they are: the saved level. ---------------------------------------
save_new_level "opening keys"
keep_level opening
read -r ball_x ball_y star_x star_y apart < <(python3 - "$work/level_opening.txt" <<'PLACES'
import math, sys
from level_picture import editor_display
ball = star = None
for line in open(sys.argv[1]):
    words = line.split()
    if words[:2] == ["body", "da_ball"]:
        ball = (float(words[2]), float(words[3]))
    elif words[:1] == ["star"]:
        star = (float(words[1]), float(words[2]))
if ball is None or star is None:
    sys.exit("the level holds no ball or no star")
bx, by = editor_display(*ball)
sx, sy = editor_display(*star)
print(round(bx), round(by), round(sx), round(sy), round(math.hypot(ball[0] - star[0], ball[1] - star[1]), 2))
PLACES
)
[ -n "${apart:-}" ] || fail "the saved level does not hold the ball and the star that O and T put in"
# Both keys acted at the pointer where it rested: one place.
python3 -c 'import sys; sys.exit(0 if float(sys.argv[1]) < 0.1 else 1)' "$apart" \
  || fail "the ball and the star lie $apart units apart, though the pointer rested for both"
# The editor zooms in as it opens, and what was put down zooms with the
# level: it shows near where the pointer rests, not where the pointer was
# in the menu's view alone.
near() { [ "$(( ($1 - $3) * ($1 - $3) + ($2 - $4) * ($2 - $4) ))" -lt $(( $5 * $5 )) ]; }
near "$ball_x" "$ball_y" 522 503 110 || fail "the ball shows at ($ball_x, $ball_y), far from the pointer at (522, 503)"
[ "$(red_in opening $((ball_x - 25)) $((ball_y - 25)) 50 50)" -gt 100 ] \
  || fail "no ball shows at ($ball_x, $ball_y), where the saved level has it"
[ "$(yellow_in opening $((star_x - 30)) $((star_y - 30)) 60 60)" -gt 50 ] \
  || fail "no star shows at ($star_x, $star_y), where the saved level has it"
quiet_ink="$(note_ink opening)"

# --- O while a star is carried out of the toolbar. --------------------------
hand_glide 500 120 "${star_icon[@]}"
xdotool mousemove --window "$window" "${star_icon[@]}" sleep 0.4 mousedown 1 sleep 0.4 \
  mousemove --window "$window" "$((star_icon[0] + 3))" "${star_icon[1]}" sleep 0.4 \
  mousemove --window "$window" 700 300
wait_for 30 star_at 700 300 || fail "the star taken out of the toolbar is not carried to the pointer"
refusals="$(log_count "CLevelEditor - no ball is added while an object from the toolbars is carried: ")"
hand_key o
wait_more "CLevelEditor - no ball is added while an object from the toolbars is carried: " "$refusals" \
  || fail "O while the star was carried was not refused"
rm -f "$run_dir/shot_carrying_refused.rgba"
snapshot carrying_refused
keep carrying_refused
edits="$(log_count "$undo_line")"
xdotool mouseup 1
wait_edit "$edits" "the carried star was not put down"
carried_ink="$(note_ink carrying_refused)"
[ "$carried_ink" -gt $((quiet_ink + 150)) ] \
  || fail "O while the star was carried was refused in the log only: $carried_ink dark pixels at the note's place, $quiet_ink before"

# --- Ctrl+Z during a test run. ----------------------------------------------
hand_glide 700 300 900 160
runs="$(log_count "$run_started")"
hand_key F5
wait_more "$run_started" "$runs" || fail "F5 did not start a test run"
refusals="$(log_count "CLevelEditor - nothing is undone during a test run: ")"
hand_key ctrl+z
wait_more "CLevelEditor - nothing is undone during a test run: " "$refusals" \
  || fail "Ctrl+Z during the test run was not refused"
rm -f "$run_dir/shot_run_refused.rgba"
snapshot run_refused
keep run_refused
run_ink="$(note_ink run_refused)"
[ "$run_ink" -gt $((quiet_ink + 150)) ] \
  || fail "Ctrl+Z during the test run was refused in the log only: $run_ink dark pixels at the note's place, $quiet_ink before"
ends="$(log_count "$run_ended")"
hand_key Escape
wait_more "$run_ended" "$ends" || fail "Escape did not end the test run"
echo "PASS: keys pressed while the editor opened acted at the pointer; refused keys said why on screen"
