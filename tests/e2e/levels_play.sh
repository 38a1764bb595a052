#!/usr/bin/env bash
# Levels of the first island played by hand in the game as it ships (the
# repository's own start script and data): the player opens each level from
# the main menu's Load Level strip and xdotool plays it at a person's pace
# with the real pointer: the first stroke three seconds after the level
# appeared, each stroke over more than a second of pointer moves at 60 a
# second, a second or more between strokes. Played: the gap bridged and the
# ball kicked over it (level 5), the trap door opened by a drawing (level 8),
# the hole filled and the chock rubbed out (level 10). Each must end won;
# Escape and Quit to Menu lead back to the main menu between them, and its
# Quit ends the game. A snapshot of each level at its start and at its end is
# kept in the artefact folder and checked: the level's paper shows, the ball
# is where the level puts it, and no pin mark is left in the air where the
# trap door hung.
#
#   levels_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script levels_play "$@"
fail() { save_shots; e2e_fail levels_play "$*"; }
shipped_game
# Offline, so that the main menu offers no login. A won level waits four
# seconds before it fades, so that its end is seen.
game_options fullscreen=0 showWelcomeMessage=0 playOffline=1
cat > "$user_folder/data/dev/gameplayoptions.xml" <<'XML'
<GameplayOptions><showMapAfterLevelFinish>0</showMapAfterLevelFinish><waitBeforeLoadingNextLevel>4000</waitBeforeLoadingNextLevel></GameplayOptions>
XML

# The main menu's Load Level and Quit, the pause menu's Quit to Menu, and the
# strip's Next (their middles).
menu_x=535
load_level_y=633
quit_y=695
pause_x=511
quit_to_menu_y=494
next_x=974
next_y=539

# The screen pixel of a world point of the levels.
screen() { python3 -c "print(round(512 + 32 * $1), round(584 + 32 * $2))"; }

# A stroke through world points, as a person draws it (hand_stroke).
stroke() {
  local points=()
  while [ $# -ge 2 ]; do
    # shellcheck disable=SC2207
    points+=($(screen "$1" "$2"))
    shift 2
  done
  hand_stroke "${points[@]}"
}

# A click with the button at a world point, after the pointer came to it.
click() {
  local button="$1" at
  at="$(screen "$2" "$3")"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$window" $at sleep 0.5 mousedown "$button" sleep 0.08 mouseup "$button"
}

# Whether the log has the text since the level was chosen (after its line
# $level_lines), and a wait for it of up to a minute and a half.
level_log() {
  tail -n +"$((level_lines + 1))" "$log" | grep -qF -- "$1"
}
wait_level_log() {
  local deadline=$((SECONDS + 90))
  while [ "$SECONDS" -lt "$deadline" ]; do
    level_log "$1" && return 0
    kill -0 "$runner" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Opens the level at the list position $2 from the main menu's Load Level
# strip, whose first seven buttons show (Next moves it one button to the
# left), and waits until it is shown.
start_level() {
  local name="$1" position="$2" file steps=0 x
  file="$(level_file "$position")" || fail "$name: $file"
  [ "$file" = "data/levels/island1/$name.xml" ] || fail "$name: the list's position $position holds $file"
  echo "[$SECONDS s] $name"
  level_lines="$(wc -l < "$log")"
  hand_click "$menu_x" "$load_level_y"
  wait_level_log "CQuilloMainMenuTask - load-level menu" || fail "$name: Load Level did not open the strip"
  # The strip fades in.
  sleep 1
  while [ "$position" -gt "$((7 + steps))" ]; do
    hand_click "$next_x" "$next_y"
    steps=$((steps + 1))
  done
  x=$((148 + 122 * (position - 1 - steps)))
  hand_click "$x" 665
  wait_level_log "Loaded level: $file" || fail "$name: the strip's button $position did not load it"
  echo "[$SECONDS s] $name loaded"
  # The level fades in from black for three seconds, which a person takes
  # to look at it before drawing; the screen may stay black a moment first.
  local deadline=$((SECONDS + 60)) light
  while :; do
    settled_snapshot "${name}_start"
    light="$(python3 "$e2e_dir/snapshots.py" brightness "$run_dir/shot_${name}_start.rgba")" || fail "$name: no brightness"
    python3 -c 'import sys; sys.exit(0 if float(sys.argv[1]) > 120 else 1)' "$light" && break
    [ "$SECONDS" -lt "$deadline" ] || fail "$name: the level stayed dark (brightness $light)"
    sleep 0.5
  done
}

# Waits for the level's end, keeps the last picture, and goes back to the
# main menu by Escape and Quit to Menu.
end_level() {
  local menus
  wait_level_log "CPhysicsTask - level end" || fail "$1: the level was not won"
  echo "[$SECONDS s] $1 won"
  sleep 1.5
  snapshot "$1_end"
  menus="$(log_count "CGameMenu - open")"
  hand_key Escape
  wait_more "CGameMenu - open" "$menus" || fail "$1: Escape did not open the in-game menu"
  pause_menu_in_place "pause_$1" || fail "$1: the in-game menu did not come to rest"
  menus="$(log_count "CQuilloMainMenuTask - menu")"
  hand_click "$pause_x" "$quit_to_menu_y"
  main_menu_after "$menus" "$1: Quit to Menu did not show the main menu"
  grep -q "^<!> " "$log" && fail "$1: the log has error lines"
}

start_game 900
main_menu_from_logo
echo "[$SECONDS s] main menu"

# Level 5: a bridge over the gap, a second's pause, a kick.
start_level level5 6
stroke -5.0 -2.75 2.0 -2.5
wait_level_log "CPhysicsTask - drawn object" || fail "level5: the bridge was not made"
sleep 1.2
click 1 -14.5 -4.95
wait_level_log "CPhysicsTask - ball kicked to the right" || fail "level5: the click did not kick the ball"
end_level level5

# Level 8: any drawing opens the trap door.
start_level level8 9
stroke -14.5 -7.0 -13.3 -7.0 -13.3 -5.8 -14.5 -5.8 -14.5 -6.9
end_level level8

# Level 10: the hole filled, a second's pause, the chock rubbed out.
start_level level10 11
stroke -2.9 0.4 -0.1 0.4 -0.1 2.9 -2.9 2.9 -2.9 0.5
wait_level_log "CPhysicsTask - drawn object" || fail "level10: the block was not made"
sleep 1.2
click 3 -12.1 -1.5
end_level level10

hand_click "$menu_x" "$quit_y"
wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken"
program_end "Quit"
grep -q "^<!> " "$log" && fail "the log has error lines"
cp "$log" "$work/log_levels.txt"

python3 - "$run_dir" "$artefacts" <<'CHECK' || fail "the levels did not look as expected"
import sys

from snapshots import PAPER, distance, is_paper, pixel, read_snapshot, save_png

folder, artefacts = sys.argv[1:3]
errors = []


def expect(ok, what):
    if not ok:
        errors.append(what)


def screen(x, y):
    return round(512 + 32 * x), round(584 + 32 * y)


def ink(shot, cx, cy, half):
    """Pixels about the point that are not paper."""
    return sum(distance(pixel(shot, x, y), PAPER) > 90
               for y in range(cy - half, cy + half + 1) for x in range(cx - half, cx + half + 1))


balls = {"level5": (-14.5, -4.95), "level8": (-7.3, -4.05), "level10": (-13.22, -2.09)}
for level in ("level5", "level8", "level10"):
    for moment in ("start", "end"):
        name = f"{level}_{moment}"
        shot = read_snapshot(f"{folder}/shot_{name}.rgba")
        save_png(shot, f"{artefacts}/{name}.png")
        # The star counter takes the top left corner.
        for corner in ((60, 220), (964, 40)):
            expect(is_paper(pixel(shot, *corner)), f"{name}: paper at {corner}: {pixel(shot, *corner)}")
        w, h, _ = shot
        magenta = sum(c[0] > 200 and c[2] > 200 and c[1] < 90 for c in (pixel(shot, x, y) for y in range(0, h, 2) for x in range(0, w, 2)))
        expect(magenta == 0, f"{name}: {magenta} magenta pixels")
    start = read_snapshot(f"{folder}/shot_{level}_start.rgba")
    cx, cy = screen(*balls[level])
    red = sum(c[0] > c[1] + 60 and c[0] > c[2] + 60
              for c in (pixel(start, x, y) for y in range(cy - 18, cy + 19) for x in range(cx - 18, cx + 19)))
    expect(red > 500, f"{level}: the ball waits where the level puts it: {red} red pixels")

# The trap door's pin: its mark and red pin show at the start and are gone
# once the door has dropped.
pin = screen(-5.8, -3.15)
expect(ink(read_snapshot(f"{folder}/shot_level8_start.rgba"), *pin, 12) > 60, "level8: the pin shows at the start")
left = ink(read_snapshot(f"{folder}/shot_level8_end.rgba"), *pin, 12)
expect(left < 20, f"level8: {left} pixels of a pin left in the air")

if errors:
    print("failed checks:\n  " + "\n  ".join(errors))
    sys.exit(1)
CHECK
echo "PASS [levels_play]: snapshots in $artefacts"
