#!/usr/bin/env bash
# What is dragged out of the level editor's toolbars lands whole where it is
# let go, in the game as it ships (the repository's own start script and
# data), played with xdotool at a person's pace from the main menu's Level
# Editor. Every icon of both toolbars is dragged into a level: the three
# wall pins and the three player pins of the pins icons, the ball, the star,
# the rocket and the force arrow. First into an empty level, then into one
# where O put the ball, W pinned it through its middle and T put a star:
# there the ball's icon takes the ball and its pin along together, and
# Ctrl+Z puts both back where they were, Ctrl+Y both where they were let go;
# the same for the rocket, which comes with its body, its pin and its arrow.
# The first wall pin each time goes on the rocket's tail, so that a test run
# and the game hang the rocket there.
# Each level is saved with Ctrl+S: its picture holds every part where it was
# let go. F5 shows the stars, the player pins, the ball and the rocket there
# (the pinned ball hangs there on its pin), and F6 shows the same in the
# game; the log tells of the ball's drags and of no error.
# Snapshots of finished frames are kept as PNG pictures in the artefact
# folder, with the objects of the saved levels.
#
#   editor_toolbar_drops_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script editor_toolbar_drops_play "$@"
source "$repo/tests/e2e/editor_lib.sh"
# Whatever was snapshotted is kept as pictures, also when a step fails.
on_exit() {
  save_shots
}

shipped_game
game_options fullscreen=0 showWelcomeMessage=0 playOffline=1
levels="$HOME/Documents/Quillomat/My Levels"
rest=(900 110)
pointer_x=500
pointer_y=300

# The icons on the editor's screen; the pins of each pins icon where the
# toolbars tell them apart. The advanced toolbar slides up while the pointer
# is over its place.
wall_pin_icons=("103 714" "134 703" "132 730")
user_pin_icons=("474 725" "457 698" "489 698")
ball_icon=(188 714)
star_icon=(251 714)
rocket_icon=(538 713)
force_icon=(596 713)
advanced_place=(530 730)
# A rocket's parts lie along it behind its middle: its arrow, with the pin
# that mounts it, 0.3 of a unit (8 pixels of the editor's screen), and a
# point of its tail off the arrow, where a wall pin holds the body, twice
# as far.
mount_back=8
tail_back=17

# Every part that was let go, one a line: "<kind> <x> <y>" at the point of
# the editor's screen where it was let go; kind is "ball", "rocket",
# "star", "force", "userpin", "mount" (the wall pin that mounts a rocket on
# its arrow), "wallpin:<picture file>" or "wallpin" (of any picture).
parts="$work/parts.txt"

# Drags the icon out at the point (hand_drag) as one step of the history.
drop() {
  local what="$1" icon_x="$2" icon_y="$3" x="$4" y="$5"
  if [ "$icon_x" -gt 430 ]; then
    glide_to "${advanced_place[@]}"
    sleep 1
  fi
  glide_to "$icon_x" "$icon_y"
  edit_step "the $what dragged out of the toolbar was not put down" \
    hand_drag "$icon_x" "$icon_y" "$icon_x" $((icon_y - 60)) "$x" "$y"
  pointer_x="$x" pointer_y="$y"
}

# The rocket let go at the point, with its arrow and the pin that mounts
# it; the ball let go at the point.
drop_rocket() {
  drop rocket "${rocket_icon[@]}" "$1" "$2"
  printf '%s\n' "rocket $1 $2" "force $(($1 - mount_back)) $2" "mount $(($1 - mount_back)) $2" >> "$parts"
}
drop_ball() {
  local balls
  balls="$(log_count "AddBallOnDrag(")"
  drop ball "${ball_icon[@]}" "$1" "$2"
  more_lines "AddBallOnDrag(" "$balls" || fail "the log does not tell of the ball dragged out of the toolbar"
  echo "ball $1 $2" >> "$parts"
}

# The other icons dragged into the level, the first wall pin onto the tail
# of the rocket let go at the point, the others in rows along the top.
drop_other_icons() {
  local i x y
  for i in 1 2 3; do
    if [ "$i" = 1 ]; then
      x=$(($1 - tail_back)) y="$2"
    else
      x=$((80 + 60 * i)) y=200
    fi
    # shellcheck disable=SC2086
    drop "wall pin $i" ${wall_pin_icons[$((i - 1))]} "$x" "$y"
    echo "wallpin:data/gfx/pin_0$i.xml $x $y" >> "$parts"
  done
  drop star "${star_icon[@]}" 380 200
  echo "star 380 200" >> "$parts"
  for i in 1 2 3; do
    x=$((720 + 60 * i))
    # shellcheck disable=SC2086
    drop "player pin $i" ${user_pin_icons[$((i - 1))]} "$x" 160
    echo "userpin $x 160" >> "$parts"
  done
  drop "force arrow" "${force_icon[@]}" 120 420
  echo "force 120 420" >> "$parts"
  glide_to "${rest[@]}"
}

# Fails unless the level saved as "$saved" holds exactly the parts of
# "$parts", each within 4 pixels of where it was let go (bodies other than
# the ball and the rocket, the level's ground, are not counted).
holds_parts() {
  python3 - "$saved" "$parts" <<'PARTS' > "$work/saved_$1.txt" || { cat "$work/saved_$1.txt"; fail "the level saved as $1 does not hold what was let go where it was let go"; }
import sys
import xml.etree.ElementTree as ET
from level_picture import editor_display, level_text

level = ET.fromstring(level_text(sys.argv[1]))


def at(element, name):
    point = element.find(name)
    return editor_display(float(point.get("x")), float(point.get("y")))


found = []
names = {"da_ball": "ball", "da_rocket": "rocket"}
for body in level.iter("Body"):
    name = (body.findtext("Gfx/GameSpecificData") or "").strip()
    if name in names:
        found.append((names[name], at(body, "Position")))
for pin in level.iter("WallPin"):
    found.append(("wallpin:" + pin.get("gfx_file", ""), at(pin, "Position")))
for pin in level.iter("UserPin"):
    found.append(("userpin", at(pin, "Position")))
for force in level.iter("ForceObject"):
    found.append(("force", at(force, "ForcePosition")))
for star in level.iter("Collectable"):
    found.append(("star", at(star, "Position")))
for kind, (x, y) in found:
    print(kind, round(x), round(y))

# A rocket's mount is a wall pin of its own picture; "wallpin" alone is a
# wall pin of any picture (W chooses one).
same = {"mount": "wallpin:data/gfx/pin_03.xml"}
errors = []
left = list(found)
for line in open(sys.argv[2]):
    kind, x, y = line.split()
    want = same.get(kind, kind)
    match = [f for f in left if (f[0] == want or want == "wallpin" and f[0].startswith("wallpin:"))
             and abs(f[1][0] - int(x)) <= 4 and abs(f[1][1] - int(y)) <= 4]
    if match:
        left.remove(match[0])
    else:
        errors.append(f"no {kind} at ({x}, {y})")
errors += [f"a {kind} at ({round(x)}, {round(y)}), where nothing was let go" for kind, (x, y) in left]
for error in errors:
    print(error)
sys.exit(1 if errors else 0)
PARTS
  cp "$work/saved_$1.txt" "$artefacts/"
}

# The point where a test run and the game show a point of the editor's
# screen.
played() {
  python3 -c 'import sys; x, y = map(float, sys.argv[1:3]); print(round((x - 512) / 0.87 + 512), round((y - 334) / 0.87 + 384))' "$1" "$2"
}

# Fails unless the snapshot (of a test run or of the game) shows the parts
# of "$parts" that stay where they are put: the stars, the player pins, the
# rocket hanging on the wall pin at its tail, the ball (resting on the
# ground or hanging on its pin). The arrows show in the editor only; a wall
# pin that holds nothing shows there only too, and one that holds a body
# shows as a thin cross: what it holds hanging where it was put shows it.
shows_parts() {
  local shot="$1" kind x y px py seen errors=""
  while read -r kind x y _; do
    read -r px py < <(played "$x" "$y")
    case "$kind" in
      star)
        seen="$(yellow_in "$shot" $((px - 30)) $((py - 30)) 60 60)"
        [ "$seen" -gt 100 ] || errors+=" no star at ($px, $py): $seen yellow pixels;" ;;
      ball)
        seen="$(red_in "$shot" $((px - 20)) $((py - 20)) 40 40)"
        [ "$seen" -gt 400 ] || errors+=" no ball at ($px, $py): $seen red pixels;" ;;
      rocket)
        seen="$(red_in "$shot" $((px - 30)) $((py - 25)) 60 50)"
        [ "$seen" -gt 150 ] || errors+=" no rocket at ($px, $py): $seen red pixels;" ;;
      userpin)
        seen="$(dot_at "$shot" "$px" "$py")"
        [ "$seen" -ge 12 ] || errors+=" no pin at ($px, $py): $seen dark pixels;" ;;
    esac
  done < "$parts"
  [ -z "$errors" ] || fail "$shot does not show what was let go where it was let go:$errors"
}

# F5 runs the level: the snapshot "<name>_test_run" shows the parts, and F5
# ends the run.
test_run() {
  local runs ends
  runs="$(log_count "$run_started")"
  hand_key F5
  wait_more "$run_started" "$runs" || fail "F5 did not start a test run"
  look "$1_test_run"
  shows_parts "$1_test_run"
  ends="$(log_count "$run_ended")"
  hand_key F5
  wait_more "$run_ended" "$ends" || fail "F5 did not end the test run"
}

# F6 plays the saved level in the game: the snapshot "<name>_game" shows
# the parts; Escape and the game menu's Quit to Menu lead to the main menu.
in_the_game() {
  local menus
  hand_key F6
  wait_log "CLevelEditorTask - Game::StartSubTask( Game, \"$saved\", 1 )" || fail "F6 did not hand the saved level to the game"
  wait_log "Loaded level: $saved" || fail "the game did not load the saved level"
  look "$1_game"
  shows_parts "$1_game"
  menus="$(log_count "CQuilloTask - Game::StartSubTask( Menu )")"
  hand_key Escape
  pause_menu_in_place "$1_game_menu" || fail "Escape in the game did not bring its menu"
  hand_click 511 494
  wait_more "CQuilloTask - Game::StartSubTask( Menu )" "$menus" || fail "Quit to Menu did not leave the game"
}

# Whether a new snapshot shows the ball with its pin at the point of the
# editor's screen, and neither at the other point.
ball_and_pin_at() {
  rm -f "$run_dir/shot_probe.rgba"
  snapshot probe
  [ "$(red_in probe $(($1 - 20)) $(($2 - 20)) 40 40)" -gt 400 ] && [ "$(dot_at probe "$1" "$2")" -ge 12 ] \
    && [ "$(red_in probe $(($3 - 20)) $(($4 - 20)) 40 40)" -lt 50 ] && [ "$(dot_at probe "$3" "$4")" -le 2 ]
}
# Whether a new snapshot shows the rocket's red at the point, or none.
rocket_at() {
  rm -f "$run_dir/shot_probe.rgba"
  snapshot probe
  [ "$(red_in probe $(($1 - 25)) $(($2 - 10)) 50 20)" -gt 100 ]
}
no_rocket_at() {
  ! rocket_at "$@"
}
# Ctrl+Z or Ctrl+Y, and waits until the pictures show what the step left;
# the snapshot is kept under the name.
history_key() {
  local key="$1" name="$2" message="$3"
  shift 3
  hand_key "$key"
  wait_for 30 "$@" || fail "$message"
  look "$name"
}

# --- An empty level: every icon dragged in. ---------------------------------
start_game
main_menu_from_logo
open_editor
xdotool mousemove --window "$window" "$pointer_x" "$pointer_y"
glide_to "${rest[@]}"
look empty_level
: > "$parts"
drop_rocket 700 300
drop_ball 500 598
drop_other_icons 700 300
look empty_dropped
cp "$parts" "$artefacts/parts_empty.txt"
saved="$levels/drops empty.png"
save_new_level "drops empty"
holds_parts empty
test_run empty
in_the_game empty
main_menu_after 1 "the main menu did not come back from the game"

# --- The ball pinned through its middle: every icon dragged in. -------------
loads="$(log_count "$undo_line")"
hand_click 522 503
wait_more "$undo_line" "$loads" || fail "Level Editor did not open the editor again"
pointer_x=522 pointer_y=503
glide_to "${rest[@]}"
key_at "O put no ball in" o 300 300
key_at "W did not pin the ball" w 300 300
key_at "T put no star in" t 600 300
look pinned_level
printf '%s\n' "star 600 300" "wallpin 600 450" > "$parts"
# The rocket with its body, pin and arrow: Ctrl+Z takes all of it back and
# Ctrl+Y brings it again.
drop_rocket 800 470
glide_to "${rest[@]}"
look pinned_rocket
rocket_at 800 470 || fail "the rocket does not show where it was let go"
history_key ctrl+z pinned_rocket_undone "Ctrl+Z did not take the rocket away" no_rocket_at 800 470
history_key ctrl+y pinned_rocket_redone "Ctrl+Y did not bring the rocket back" rocket_at 800 470
# The ball's icon takes the pinned ball with its pin: Ctrl+Z puts both back
# and Ctrl+Y both where they were let go.
drop_ball 600 450
glide_to "${rest[@]}"
look pinned_ball
ball_and_pin_at 600 450 300 300 || fail "the ball did not come with its pin to where it was let go"
history_key ctrl+z pinned_ball_undone "Ctrl+Z did not put the ball back with its pin" ball_and_pin_at 300 300 600 450
history_key ctrl+y pinned_ball_redone "Ctrl+Y did not bring the ball with its pin again" ball_and_pin_at 600 450 300 300
drop_other_icons 800 470
look pinned_dropped
cp "$parts" "$artefacts/parts_pinned.txt"
saved="$levels/drops pinned.png"
save_new_level "drops pinned"
holds_parts pinned
test_run pinned
in_the_game pinned
main_menu_after 2 "the main menu did not come back from the game"

# The main menu's Quit.
hand_click 522 690
wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken"
program_end
no_error_lines
echo "PASS [editor_toolbar_drops_play]: snapshots in $artefacts"
