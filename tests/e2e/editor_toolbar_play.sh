#!/usr/bin/env bash
# Gestures on the level editor's toolbar icons in the game as it ships (the
# repository's own start script and data), played with xdotool at a
# person's pace from the main menu's Level Editor.
# A plain click on the pins icon adds nothing and is no step of the history:
# as the first action of the level, and after O put the ball on the ground,
# where Ctrl+Z then takes the ball away and Ctrl+Y brings it back.
# A star taken out of the toolbar in two pointer moves is one step: Ctrl+Z
# takes the star away and leaves the ball, Ctrl+Y brings the star back.
# Dragged out and back to its start, the star makes no step (Ctrl+Z takes it
# away); dropped below the screen it goes, and one Ctrl+Z brings it back. A
# star flicked off its icon in one move lands where the button comes up, and
# T while it is carried adds nothing and says so.
# The level has one ball: O somewhere else and the ball icon dragged back
# each move the one ball there. The level saved with Ctrl+S holds one ball,
# one star and no pin, and F6 plays it: a click on the ball rolls it into
# the star and the level ends. Snapshots of finished frames are kept as PNG
# pictures in the artefact folder, with the objects of the saved level.
#
#   editor_toolbar_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script editor_toolbar_play "$@"
source "$repo/tests/e2e/editor_lib.sh"
# Whatever was snapshotted is kept as pictures, also when a step fails.
on_exit() {
  save_shots
}

shipped_game
game_options fullscreen=0 showWelcomeMessage=0 playOffline=1
saved="$HOME/Documents/Quillomat/My Levels/one ball.png"

# The toolbar icons on the editor's screen.
pins_icon=(117 715)
ball_icon=(188 715)
star_icon=(251 715)

# The number of pixels that are not paper in a rectangle of a snapshot.
marks_in() {
  python3 - "$run_dir/shot_$1.rgba" "$2" "$3" "$4" "$5" <<'MARKS'
import sys
from snapshots import is_paper, pixels, read_snapshot
shot = read_snapshot(sys.argv[1])
x, y, w, h = map(int, sys.argv[2:6])
print(sum(1 for c in pixels(shot, x, y, w, h) if not is_paper(c)))
MARKS
}

# Whether a new snapshot shows the ball at a point of the ground: more
# marks around it than the empty level shows there.
ball_at() {
  rm -f "$run_dir/shot_probe.rgba"
  snapshot probe
  [ "$(marks_in probe $(($1 - 20)) $(($2 - 40)) 40 40)" -gt $(($(marks_in editor $(($1 - 20)) $(($2 - 40)) 40 40) + 300)) ]
}
no_ball_at() {
  ! ball_at "$@"
}
star_at() {
  rm -f "$run_dir/shot_probe.rgba"
  snapshot probe
  [ "$(yellow_in probe $(($1 - 30)) $(($2 - 30)) 60 60)" -gt 100 ]
}
no_star_at() {
  ! star_at "$@"
}
# Ctrl+Z or Ctrl+Y, and waits until the pictures show what the step left.
history_key() {
  local key="$1" message="$2"
  shift 2
  hand_key "$key"
  wait_for 30 "$@" || fail "$message"
}
# A short drag out of a toolbar icon, in two pointer moves over a second:
# a nudge that stays on the icon (where its drag starts) and one jump to
# the point, where the button comes up.
short_drag() {
  xdotool mousemove --window "$window" "$1" "$2" sleep 0.4 mousedown 1 sleep 0.4 \
    mousemove --window "$window" "$(($1 + 3))" "$2" sleep 0.4 \
    mousemove --window "$window" "$3" "$4" sleep 0.4 mouseup 1
  sleep 0.4
}

# --- The editor on a new level. ---------------------------------------------
start_game
main_menu_from_logo
open_editor
xdotool mousemove --window "$window" 500 120
settled_snapshot editor

# --- The pins icon clicked as the first action, and Ctrl+Z. -----------------
# A click leaves nothing of itself in the log: the picture settles after it.
hand_glide 500 120 "${pins_icon[@]}"
hand_click "${pins_icon[@]}"
hand_glide "${pins_icon[@]}" 500 120
settled_snapshot pins_first
hand_key ctrl+z

# --- O: the ball on the ground; the pins icon clicked; Ctrl+Z and Ctrl+Y. ---
hand_glide 500 120 500 598
edit_step "O put no ball in" hand_key o
hand_glide 500 598 500 120
wait_for 30 ball_at 500 598 || fail "the ball does not show where O put it"
hand_glide 500 120 "${pins_icon[@]}"
hand_click "${pins_icon[@]}"
hand_glide "${pins_icon[@]}" 500 120
settled_snapshot pins_clicked
history_key ctrl+z "Ctrl+Z after the click on the pins icon did not take the ball away" no_ball_at 500 598
settled_snapshot ball_undone
history_key ctrl+y "Ctrl+Y did not bring the ball back" ball_at 500 598
settled_snapshot ball_redone

# --- A star out of the toolbar in two moves; Ctrl+Z and Ctrl+Y. -------------
hand_glide 500 120 "${star_icon[@]}"
edit_step "the short drag put no star in" short_drag "${star_icon[@]}" 570 598
hand_glide 570 598 500 120
wait_for 30 star_at 570 598 || fail "the star does not show where it was let go"
settled_snapshot star_dropped
history_key ctrl+z "Ctrl+Z did not take the star away" no_star_at 570 598
ball_at 500 598 || fail "Ctrl+Z took the ball away with the star"
settled_snapshot star_undone
history_key ctrl+y "Ctrl+Y did not bring the star back" star_at 570 598
settled_snapshot star_redone

# --- The star dragged out and back, and dropped below the screen. ----------
# Back where it began, the drag changed nothing and is no step: Ctrl+Z takes
# the star away, as the step before the drag put it in.
unchanged="$(log_count "UndoQueue: the level did not change, no step")"
hand_drag 570 598 760 420 570 598
wait_more "UndoQueue: the level did not change, no step" "$unchanged" || fail "the drag back to its start was taken for a change"
hand_glide 570 598 500 120
settled_snapshot star_back
star_at 570 598 || fail "the star dragged back to its start does not show there"
history_key ctrl+z "Ctrl+Z after the drag back did not take the star away" no_star_at 570 598
history_key ctrl+y "Ctrl+Y did not bring the star back after the drag back" star_at 570 598
# Let go below the screen, the star goes, and one Ctrl+Z brings it back.
hand_glide 500 120 570 598
edit_step "the star dropped below the screen was not taken away" hand_drag 570 598 570 705
hand_glide 570 705 500 120
wait_for 30 no_star_at 570 598 || fail "the star dropped below the screen still shows"
settled_snapshot star_dropped_below
history_key ctrl+z "one Ctrl+Z did not bring back the star dropped below the screen" star_at 570 598
settled_snapshot star_restored

# --- A star flicked off its icon, and T while it is carried. ----------------
# The first move after the press lies far off the icon. T adds nothing while
# the star is carried, and says so; the star lands where the button comes
# up, one step that Ctrl+Z takes back.
hand_glide 500 120 "${star_icon[@]}"
edits="$(log_count "$undo_line")"
xdotool mousemove --window "$window" "${star_icon[@]}" sleep 0.4 mousedown 1 sleep 0.4 mousemove --window "$window" 760 420
wait_edit "$edits" "the star flicked off its icon was not taken out"
hand_key t
wait_log "CLevelEditor - no star is added while an object from the toolbars is carried" || fail "T while a star was carried was not refused"
xdotool mouseup 1
sleep 0.4
hand_glide 760 420 500 120
wait_for 30 star_at 760 420 || fail "the flicked star does not show where it was let go"
settled_snapshot star_flicked
history_key ctrl+z "Ctrl+Z did not take the flicked star away" no_star_at 760 420
star_at 570 598 || fail "Ctrl+Z took the star before the flick away too"

# --- One ball: O elsewhere, then the ball icon dragged back. ----------------
hand_glide 500 120 300 598
edit_step "the second O did nothing" hand_key o
hand_glide 300 598 500 120
wait_for 30 ball_at 300 598 || fail "the second O did not put the ball at the pointer"
no_ball_at 500 598 || fail "the second O left the first ball where it was"
settled_snapshot ball_moved
hand_glide 500 120 "${ball_icon[@]}"
edit_step "the ball icon's drag did nothing" hand_drag "${ball_icon[@]}" "${ball_icon[0]}" 655 500 598
hand_glide 500 598 500 120
wait_for 30 no_ball_at 300 598 || fail "the ball dragged out of the toolbar left the other one"
ball_at 500 598 || fail "the ball does not show where it was dragged"
settled_snapshot ball_dragged

save_new_level "one ball"
keep_level saved
python3 - "$saved" <<'PINS' || fail "the saved level holds a pin that the clicks on the pins icon left"
import sys
import xml.etree.ElementTree as ET
from level_picture import level_text
pins = len(list(ET.fromstring(level_text(sys.argv[1])).iter("WallPin")))
print(f"wall pins: {pins}")
sys.exit(1 if pins else 0)
PINS

# --- F6: the level in the game; a click on the ball rolls it to the star. --
play_and_kick saved

python3 - "$work" "$won" <<'CHECK' || fail "the level did not come out as expected"
import sys

work, won = sys.argv[1:3]
errors = []
objects = [line.split() for line in open(f"{work}/level_saved.txt")]
balls = [o for o in objects if o[0] == "body" and o[1] == "da_ball"]
stars = [o for o in objects if o[0] == "star"]
if len(balls) != 1:
    errors.append(f"the saved level holds {len(balls)} balls: {balls}")
if len(stars) != 1:
    errors.append(f"the saved level holds {len(stars)} stars: {stars}")
if won != "1":
    errors.append("the ball was kicked at the star, but the level did not end")
for e in errors:
    print(e)
sys.exit(1 if errors else 0)
CHECK
grep -qF "found multiple balls" "$log" && fail "a load found more than one ball"
echo "PASS [editor_toolbar_play]: snapshots in $artefacts"
