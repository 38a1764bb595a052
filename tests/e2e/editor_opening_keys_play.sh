#!/usr/bin/env bash
# Keys of the level editor in the game as it ships (the repository's own
# start script and data), played with xdotool at a person's pace: T is
# pressed together with the main menu's Level Editor click, just before it,
# and at once after it, while the screen still fades from the menu, the
# pointer goes on to another place for O and a third for T. They wait for
# the editor and act once it is there, each where the pointer was when it
# was pressed: the level saved with Ctrl+S holds the ball and two stars
# that the editor shows under those three points. A star is taken out of the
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
# The Level Editor button, and where O and then T are pressed while the
# editor opens.
button=(522 503)
ball_point=(250 450)
star_point=(700 250)
# Where a star taken out of the toolbar is carried, away from those.
carried_to=(800 400)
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

# --- Level Editor, and T, O and T at once. -----------------------------------
start_game
main_menu_from_logo
loads="$(log_count "$undo_line")"
xdotool mousemove --window "$window" "${button[@]}"
sleep 0.3
# T goes in with the click, a few milliseconds before the button comes up:
# within one frame, which reaches the menu as the frame's keys, before the
# click when it comes later in that frame (a frame lasts 16 ms and more).
# Then the menu fades to black for a second before the editor comes: the
# hand goes on at once, O where the pointer went next and T further on.
# These keys go to the window under the pointer, through the X server's
# input queue as a keyboard's do, behind the moves before them: a key sent
# to the window itself is delivered at once, and on a busy machine it can
# overtake moves still waiting in that queue.
first_move="$(python3 "$e2e_dir/hand_moves.py" flick "$window" "${button[@]}" "${ball_point[@]}")" || fail "no move to the ball's place"
second_move="$(python3 "$e2e_dir/hand_moves.py" flick "$window" "${ball_point[@]}" "${star_point[@]}")" || fail "no move to the star's place"
# shellcheck disable=SC2086
xdotool mousedown 1 sleep 0.3 key --delay 0 t sleep 0.008 mouseup 1 sleep 0.05 \
  $first_move sleep 0.1 key --delay 0 o sleep 0.05 \
  $second_move sleep 0.1 key --delay 0 t
wait_log "$leaving" || fail "Level Editor did not leave the menu"
wait_log "$goes_on AddTheBall()" || fail "O pressed while the editor opened did not wait for it"
wait_more "$goes_on AddCollectable()" 1 || fail "T pressed with the Level Editor click and while the editor opened did not wait for it"
# The level's load, the star, the ball and the star: four snapshots of the
# level.
wait_more "$undo_line" $((loads + 3)) || fail "the keys pressed while the editor opened put nothing in"
xdotool mousemove --window "$window" 500 120
settled_snapshot opening

# --- Where they are: the saved level. ---------------------------------------
save_new_level "opening keys"
keep_level opening
# The ball, then the stars in the order of their points, as the editor
# shows them.
read -r -a shown < <(python3 - "$work/level_opening.txt" "${button[@]}" <<'PLACES'
import math, sys
from level_picture import editor_display
ball = None
stars = []
for line in open(sys.argv[1]):
    words = line.split()
    if words[:2] == ["body", "da_ball"]:
        ball = editor_display(float(words[2]), float(words[3]))
    elif words[:1] == ["star"]:
        stars.append(editor_display(float(words[1]), float(words[2])))
if ball is None or len(stars) != 2:
    sys.exit(f"the level holds {'a' if ball else 'no'} ball and {len(stars)} stars")
first = (float(sys.argv[2]), float(sys.argv[3]))
stars.sort(key=lambda star: math.hypot(star[0] - first[0], star[1] - first[1]))
print(*(round(c) for place in [ball] + stars for c in place))
PLACES
)
[ "${#shown[@]}" -eq 6 ] || fail "the saved level does not hold the ball and the two stars that O and T put in"
# Each key acted where the pointer was when it was pressed, as the editor
# shows it once it is there.
near() { [ "$(( ($1 - $3) * ($1 - $3) + ($2 - $4) * ($2 - $4) ))" -le $(( $5 * $5 )) ]; }
near "${shown[0]}" "${shown[1]}" "${ball_point[@]}" 4 \
  || fail "the ball shows at (${shown[0]}, ${shown[1]}), not where O was pressed at (${ball_point[0]}, ${ball_point[1]})"
near "${shown[2]}" "${shown[3]}" "${button[@]}" 4 \
  || fail "a star shows at (${shown[2]}, ${shown[3]}), not where T was pressed with the click at (${button[0]}, ${button[1]})"
near "${shown[4]}" "${shown[5]}" "${star_point[@]}" 4 \
  || fail "a star shows at (${shown[4]}, ${shown[5]}), not where T was pressed at (${star_point[0]}, ${star_point[1]})"
# The picture shows them under those points. The stars twinkle, and a frame
# of their twinkle may be faint: the picture is taken again until a frame
# shows all.
ball_red=0
star_yellow=()
all_show() {
  ball_red="$(red_in opening $((ball_point[0] - 25)) $((ball_point[1] - 25)) 50 50)"
  star_yellow=("$(yellow_in opening $((button[0] - 30)) $((button[1] - 30)) 60 60)"
    "$(yellow_in opening $((star_point[0] - 30)) $((star_point[1] - 30)) 60 60)")
  [ "$ball_red" -gt 100 ] && [ "${star_yellow[0]}" -gt 50 ] && [ "${star_yellow[1]}" -gt 50 ] && return 0
  rm -f "$run_dir/shot_opening.rgba"
  snapshot opening
  return 1
}
wait_for 20 all_show || fail "the picture shows $ball_red red ball pixels at (${ball_point[0]}, ${ball_point[1]}) \
and ${star_yellow[*]} yellow star pixels at (${button[0]}, ${button[1]}) and (${star_point[0]}, ${star_point[1]})"
keep opening
quiet_ink="$(note_ink opening)"

# --- O while a star is carried out of the toolbar. --------------------------
hand_glide 500 120 "${star_icon[@]}"
xdotool mousemove --window "$window" "${star_icon[@]}" sleep 0.4 mousedown 1 sleep 0.4 \
  mousemove --window "$window" "$((star_icon[0] + 3))" "${star_icon[1]}" sleep 0.4 \
  mousemove --window "$window" "${carried_to[@]}"
wait_for 30 star_at "${carried_to[@]}" || fail "the star taken out of the toolbar is not carried to the pointer"
refused_on_screen o "CLevelEditor - no ball is added while an object from the toolbars is carried: " carrying_refused \
  "O while the star was carried"
edits="$(log_count "$undo_line")"
xdotool mouseup 1
wait_edit "$edits" "the carried star was not put down"

# --- Ctrl+Z during a test run. ----------------------------------------------
hand_glide "${carried_to[@]}" 900 160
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
echo "PASS: keys pressed with the Level Editor click and while the editor opened acted where each was pressed; refused keys said why on screen"
