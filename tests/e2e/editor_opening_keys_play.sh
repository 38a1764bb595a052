#!/usr/bin/env bash
# Keys of the level editor in the game as it ships (the repository's own
# start script and data), played with xdotool at a person's pace: O is
# pressed together with the main menu's Level Editor click, just before it,
# and T at once after it, while the screen still fades from the menu. Both
# wait for the editor and act once it is there, at the pointer where it
# rests: the level saved with Ctrl+S holds the ball and a star at one place,
# which the editor shows near the pointer. A star is taken out of the
# toolbar, and O pressed while it is carried adds nothing and says why at
# the top of the screen; Ctrl+Z during a test run does too, and so does B
# once that note has gone. Snapshots of finished frames are kept as PNG
# pictures in the artefact folder, with the objects of the saved level.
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
# refused_on_screen <key> <log line> <snapshot> <what>: presses the key,
# waits until the log says that the editor refused it and fails unless the
# snapshot taken then shows the note, darker than "$quiet_ink" before.
refused_on_screen() {
  local count ink
  count="$(log_count "$2")"
  hand_key "$1"
  wait_more "$2" "$count" || fail "$4 was not refused"
  rm -f "$run_dir/shot_$3.rgba"
  snapshot "$3"
  keep "$3"
  ink="$(note_ink "$3")"
  [ "$ink" -gt $((quiet_ink + 150)) ] \
    || fail "$4 was refused in the log only: $ink dark pixels at the note's place, $quiet_ink before"
}

# --- Level Editor, and O and T at once. --------------------------------------
start_game
main_menu_from_logo
loads="$(log_count "$undo_line")"
xdotool mousemove --window "$window" 522 503
sleep 0.3
# O goes in with the click, a few milliseconds before the button comes up:
# within one frame, which reaches the menu as the frame's keys, before the
# click when it comes later in that frame (a frame lasts 16 ms and more).
# Then the menu fades to black for a second before the editor comes: T goes
# in as soon as the menu has taken the click, the pointer resting where it
# clicked.
xdotool mousedown 1 sleep 0.3 key --delay 0 --window "$window" o sleep 0.008 mouseup 1
wait_log "$leaving" || fail "Level Editor did not leave the menu"
xdotool key --window "$window" t
wait_log "$goes_on AddTheBall()" || fail "O pressed with the Level Editor click did not wait for the editor"
wait_log "$goes_on AddCollectable()" || fail "T pressed while the editor opened did not wait for it"
# The level's load, the ball and the star: three snapshots of the level.
wait_more "$undo_line" $((loads + 2)) || fail "O and T pressed while the editor opened put nothing in"
xdotool mousemove --window "$window" 500 120
settled_snapshot opening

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
# The star twinkles over the ball, and a frame of its twinkle may hide the
# ball's red: the picture is taken again until a frame shows both.
ball_red=0
star_yellow=0
both_show() {
  ball_red="$(red_in opening $((ball_x - 25)) $((ball_y - 25)) 50 50)"
  star_yellow="$(yellow_in opening $((star_x - 30)) $((star_y - 30)) 60 60)"
  [ "$ball_red" -gt 100 ] && [ "$star_yellow" -gt 50 ] && return 0
  rm -f "$run_dir/shot_opening.rgba"
  snapshot opening
  return 1
}
wait_for 20 both_show || fail "the saved level has the ball at ($ball_x, $ball_y) and the star at ($star_x, $star_y); \
the picture shows $ball_red red ball pixels and $star_yellow yellow star pixels there"
keep opening
quiet_ink="$(note_ink opening)"

# --- O while a star is carried out of the toolbar. --------------------------
hand_glide 500 120 "${star_icon[@]}"
xdotool mousemove --window "$window" "${star_icon[@]}" sleep 0.4 mousedown 1 sleep 0.4 \
  mousemove --window "$window" "$((star_icon[0] + 3))" "${star_icon[1]}" sleep 0.4 \
  mousemove --window "$window" 700 300
wait_for 30 star_at 700 300 || fail "the star taken out of the toolbar is not carried to the pointer"
refused_on_screen o "CLevelEditor - no ball is added while an object from the toolbars is carried: " carrying_refused \
  "O while the star was carried"
edits="$(log_count "$undo_line")"
xdotool mouseup 1
wait_edit "$edits" "the carried star was not put down"

# --- Ctrl+Z during a test run. ----------------------------------------------
hand_glide 700 300 900 160
runs="$(log_count "$run_started")"
hand_key F5
wait_more "$run_started" "$runs" || fail "F5 did not start a test run"
refused_on_screen ctrl+z "CLevelEditor - nothing is undone during a test run: " run_refused "Ctrl+Z during the test run"

# --- B during the test run, once the note of Ctrl+Z has gone. --------------
note_gone() {
  rm -f "$run_dir/shot_note_probe.rgba"
  snapshot note_probe
  [ "$(note_ink note_probe)" -le $((quiet_ink + 50)) ]
}
wait_for 30 note_gone || fail "the note of Ctrl+Z did not go"
refused_on_screen b "CLevelEditor - drawing on the background is not switched during a test run: " background_refused \
  "B during the test run"
ends="$(log_count "$run_ended")"
hand_key Escape
wait_more "$run_ended" "$ends" || fail "Escape did not end the test run"
echo "PASS: keys pressed with the Level Editor click and while the editor opened acted at the pointer; refused keys said why on screen"
