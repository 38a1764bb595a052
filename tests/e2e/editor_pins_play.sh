#!/usr/bin/env bash
# Pins in the level editor of the game as it ships (the repository's own
# start script and data), played with xdotool at a person's pace from the
# main menu's Level Editor. O puts the ball in, W pins it where it lies and
# O puts it elsewhere: the pin's dot is drawn on the ball at its new place
# and none is left where the ball was; F5 runs the level and the ball hangs
# on its pin; Ctrl+S saves the level, whose picture holds the pin on the
# ball, and the pause menu's Load Level opens it again with the pin there.
# The moving tool drags the ball, and the pin comes along; Ctrl+Z puts both
# back. A box is drawn beside the ball and W pins it: the moving tool drags
# the box with its pin, and a right click deletes both. P on the ball where
# a second box lies holds the box, not the ball: O moves the ball away and
# the box keeps the pin. Every level saved holds what the editor showed.
# Snapshots of finished frames are kept as PNG pictures in the artefact
# folder, with the objects of the saved levels, and checked.
#
#   editor_pins_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script editor_pins_play "$@"
source "$repo/tests/e2e/editor_lib.sh"
# Whatever was snapshotted is kept as pictures, also when a step fails.
on_exit() {
  save_shots
}

shipped_game
game_options fullscreen=0 showWelcomeMessage=0 playOffline=1
saved="$HOME/Documents/Quillomat/My Levels/pins.png"
# Where the pointer rests between the steps, away from everything.
rest=(900 160)

# "x y" of the display point where the editor shows the ball of the saved
# level <name> (keep_level), or where a test run shows it with "played".
ball_of() {
  python3 - "$work/level_$1.txt" "${2:-}" <<'BALL'
import sys
from level_picture import editor_display, played_display
show = played_display if sys.argv[2] == "played" else editor_display
for line in open(sys.argv[1]):
    words = line.split()
    if words[:2] == ["body", "da_ball"]:
        print(*(round(v) for v in show(float(words[2]), float(words[3]))))
        sys.exit(0)
sys.exit(1)
BALL
}

# The pins of the saved level <name> with the bodies under them, one a line
# ("wallpin x y" or "userpin x y", display points of the editor, then the
# names of the bodies whose outline holds the point, "-" for a drawn body).
pins_of() {
  python3 - "$saved" <<'PINS' > "$work/pins_$1.txt" || fail "the saved picture holds no level"
import math, sys
import xml.etree.ElementTree as ET
from level_picture import editor_display, level_text

level = ET.fromstring(level_text(sys.argv[1]))


def inside(body, x, y):
    at = body.find("Position")
    bx, by = float(at.get("x")), float(at.get("y"))
    turn = float(body.findtext("Rotation") or "0")
    # The point in the body's own frame.
    dx, dy = x - bx, y - by
    lx, ly = dx * math.cos(-turn) - dy * math.sin(-turn), dx * math.sin(-turn) + dy * math.cos(-turn)
    for shape in body.iter("Shape"):
        local = shape.find("LocalPosition")
        sx, sy = lx - float(local.get("x")), ly - float(local.get("y"))
        st = float(shape.findtext("LocalRotation") or "0")
        px, py = sx * math.cos(-st) - sy * math.sin(-st), sx * math.sin(-st) + sy * math.cos(-st)
        radius = shape.findtext("Radius")
        if radius is not None and px * px + py * py <= float(radius) ** 2:
            return True
        corners = [(float(v.get("x")), float(v.get("y"))) for v in shape.iter("Vertex")]
        if len(corners) >= 3:
            crossings = 0
            for (ax, ay), (bx2, by2) in zip(corners, corners[1:] + corners[:1]):
                if (ay > py) != (by2 > py) and px < ax + (py - ay) * (bx2 - ax) / (by2 - ay):
                    crossings += 1
            if crossings % 2:
                return True
    return False


for kind, tag in (("wallpin", "WallPin"), ("userpin", "UserPin")):
    for pin in level.iter(tag):
        at = pin.find("Position")
        x, y = float(at.get("x")), float(at.get("y"))
        names = [(body.find("Gfx").findtext("GameSpecificData") or "").strip() or "-" for body in level.iter("Body")
                 if body.find("Gfx") is not None and inside(body, x, y)]
        print(kind, *(round(v) for v in editor_display(x, y)), *names)
PINS
  cp "$work/pins_$1.txt" "$artefacts/"
}

# Fails unless the saved level <name> holds exactly the pins given, each
# "<kind> <x> <y> <body>": at the display point within 3 pixels, on that
# body ("-" a drawn body, "none" no body).
pins_are() {
  local name="$1"
  shift
  python3 - "$work/pins_$name.txt" "$@" <<'ARE' || fail "the level saved as $name does not hold the pins the editor showed"
import sys
found = [line.split() for line in open(sys.argv[1]) if line.strip()]
wanted = [w.split() for w in sys.argv[2:]]
errors = []
if len(found) != len(wanted):
    errors.append(f"{len(found)} pins instead of {len(wanted)}")
for kind, x, y, body in wanted:
    match = [f for f in found if f[0] == kind and abs(int(f[1]) - int(x)) <= 3 and abs(int(f[2]) - int(y)) <= 3]
    if not match:
        errors.append(f"no {kind} at ({x}, {y})")
    elif (body == "none") != (len(match[0]) == 3) or body != "none" and body not in match[0][3:]:
        errors.append(f"the {kind} at ({x}, {y}) lies on {match[0][3:] or 'nothing'}, not on {body}")
print("pins found:", found)
for error in errors:
    print(error)
sys.exit(1 if errors else 0)
ARE
}

# Fails unless the level saved as <name> (keep_level) holds exactly the
# pins given (pins_are), where "ball" stands for a wall pin on the ball,
# where the level holds it.
holds_pins() {
  local name="$1" bx by
  shift
  pins_of "$name"
  read -r bx by < <(ball_of "$name") || fail "the level saved as $name has no ball"
  pins_are "$name" "${@/#ball/wallpin $bx $by da_ball}"
}

# Ctrl+S saves the level in place as <name> (save_in_place), which must
# hold the pins given (holds_pins).
saved_with_pins() {
  save_in_place "$1"
  holds_pins "$@"
}

# Fails unless the snapshot shows a pin's dot at the display point and none
# at each other point given.
dot_shows() {
  local shot="$1" x="$2" y="$3" here there
  shift 3
  here="$(dot_at "$shot" "$x" "$y")"
  [ "$here" -ge 12 ] || fail "$shot: no pin's dot at ($x, $y): $here dark pixels"
  while [ $# -ge 2 ]; do
    there="$(dot_at "$shot" "$1" "$2")"
    [ "$there" -le 2 ] || fail "$shot: a pin's dot at ($1, $2), where none should be: $there dark pixels"
    shift 2
  done
}

pointer_x=500
pointer_y=300
# A toolbar button clicked.
tool() {
  glide_to "$1" "$2"
  hand_click "$1" "$2"
}
# An edit: the gesture (hand_stroke, hand_drag, ...) through the points,
# from the first, and the pointer back at rest from the last.
gesture() {
  local message="$1" how="$2"
  shift 2
  glide_to "$1" "$2"
  edit_step "$message" "$how" "$@"
  pointer_x="${*: -2:1}" pointer_y="${*: -1}"
  glide_to "${rest[@]}"
}
moving_tool=(361 714)
drawing_tool=(320 714)

# --- The editor on a new level: O, W on the ball, O elsewhere. -------------
start_game
main_menu_from_logo
open_editor
xdotool mousemove --window "$window" "$pointer_x" "$pointer_y"
glide_to "${rest[@]}"
look editor_open
key_at "O put no ball in" o 300 300
look ball
key_at "W put no pin on the ball" w 300 300
look pinned
dot_shows pinned 300 300
key_at "O did not move the ball" o 600 300
look moved_by_o
dot_shows moved_by_o 600 300 300 300
save_new_level pins
keep_level moved_by_o
holds_pins moved_by_o ball

# --- F5: the ball hangs on its pin. ----------------------------------------
read -r px py < <(ball_of moved_by_o played)
runs="$(log_count "$run_started")"
hand_key F5
wait_more "$run_started" "$runs" || fail "F5 did not start a test run"
# Settled: the camera has come to the run's view and nothing falls any more.
look test_run
hung="$(red_in test_run $((px - 20)) $((py - 20)) 40 40)"
[ "$hung" -gt 400 ] || fail "the ball does not hang on its pin in the test run: $hung red pixels at ($px, $py)"
ends="$(log_count "$run_ended")"
hand_key Escape
wait_more "$run_ended" "$ends" || fail "Escape did not end the test run"
look run_ended
dot_shows run_ended 600 300 300 300

# --- The saved level opened again shows the pin on the ball. ---------------
pause_menu
load_first_level "${rest[@]}"
look reopened
dot_shows reopened 600 300 300 300

# --- The moving tool drags the ball and its pin; Ctrl+Z puts both back. -----
tool "${moving_tool[@]}"
# The ball is taken away from its pin, which the press would take instead.
gesture "the moving tool did not move the ball" hand_drag 614 300 530 250 450 200
look dragged
dot_shows dragged 436 200 600 300
saved_with_pins dragged ball
hand_key ctrl+z
back_in_place() {
  rm -f "$run_dir/shot_undone.rgba"
  snapshot undone
  [ "$(dot_at undone 600 300)" -ge 12 ] && [ "$(dot_at undone 436 200)" -le 2 ]
}
wait_for 30 back_in_place || fail "Ctrl+Z did not put the ball back with its pin: $(dot_at undone 600 300) dark pixels at (600, 300), $(dot_at undone 436 200) at (436, 200)"
keep undone
saved_with_pins undone ball

# --- A box with its pin: dragged, then deleted. -----------------------------
tool "${drawing_tool[@]}"
gesture "the box was not drawn" hand_stroke 820 150 820 230 700 230 700 150 816 150
key_at "W put no pin on the box" w 760 190
look box_pinned
dot_shows box_pinned 760 190
tool "${moving_tool[@]}"
gesture "the moving tool did not move the box" hand_drag 720 170 720 300 720 420
look box_dragged
dot_shows box_dragged 760 440 760 190
saved_with_pins box_dragged ball "wallpin 760 440 -"
glide_to 720 420
edit_step "the right click did not delete the box" xdotool click 3
glide_to "${rest[@]}"
look box_deleted
[ "$(dot_at box_deleted 760 440)" -le 2 ] || fail "a pin's dot stayed where the deleted box was: $(dot_at box_deleted 760 440) dark pixels"
saved_with_pins box_deleted ball

# --- P where the ball and a box meet holds the box; the ball moves away. ---
tool "${drawing_tool[@]}"
gesture "the box beside the ball was not drawn" hand_stroke 740 270 740 330 584 330 584 270 736 270
key_at "P put no pin in" p 612 300
key_at "O did not move the ball" o 300 450
look ball_away
# The ball's pin shows on it, and the pin between shows on the box (which
# the saved level says too: no wall pin stayed where the ball was).
dot_shows ball_away 300 450
dot_shows ball_away 612 300
saved_with_pins ball_away ball "userpin 612 300 -"

# Quit to Menu, and the main menu's Quit.
quit_the_game
# Editing a level that has no ball yet, and then one with its ball and
# pins, is no fault.
no_error_lines
echo "PASS [editor_pins_play]: snapshots in $artefacts"
