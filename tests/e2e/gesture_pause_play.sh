#!/usr/bin/env bash
# A stroke cut short by the in-game menu ends there, in the real program with
# the repository's own start script and data. The player opens the first
# level from the main menu's Load Level strip, starts a stroke with the left
# button and, still holding it, presses Escape: the in-game menu opens. The
# button comes up while the menu is open, the menu's Close shuts it, and the
# pointer then crosses the level with no button held: no ink follows it. A
# box drawn after that is made.
#
# Snapshots are kept as PNG pictures in the artefact folder.
#
#   gesture_pause_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script gesture_pause_play "$@"
shipped_game
game_options fullscreen=0 showWelcomeMessage=0
fail() { save_shots; e2e_fail gesture_pause_play "$*"; }

first="$(level_file 1)" || fail "no first level in the level list"

start_game 900
to_main_menu menu
# With no service the menu asks for no login: it says so in the log, and
# the strip is open to the player from then on.
wait_log "CWebInterface::AutoLogin - no level-sharing service is configured" || fail "the main menu did not settle its login"
sleep 1
hand_click 535 633
wait_log "CQuilloMainMenuTask - load-level menu" || fail "Load Level did not open the strip"
settled_snapshot strip
hand_click 146 662
wait_log "Loaded level: $first" || fail "the strip's level 1 did not load"
# The level's tutorial page comes meanwhile and stays at the top.
wait_log "Tutorial page shown: " || fail "the level showed no tutorial page"
sleep 1
xdotool mousemove --window "$window" 900 700
settled_snapshot level
keep level

# A stroke along the upper sky, the button held when Escape comes.
xdotool mousemove --window "$window" 560 150 sleep 0.3 mousedown 1 sleep 0.1
hand_glide 560 150 660 150
hand_glide 660 150 700 170
menus="$(log_count "CGameMenu - open")"
xdotool key --window "$window" Escape
wait_more "CGameMenu - open" "$menus" || fail "Escape did not open the in-game menu"
sleep 1
xdotool mouseup 1
pause_menu_in_place menu || fail "the in-game menu did not come to rest"
keep menu
closings="$(log_count "CGameMenu - closing")"
hand_click 656 592
wait_more "CGameMenu - closing" "$closings" || fail "the in-game menu's Close did not close it"
sleep 1.5

# The pointer crosses the sky below the stroke with no button held.
xdotool mousemove --window "$window" 300 260
sleep 0.5
hand_glide 300 260 500 260
hand_glide 500 260 760 260
sleep 1.5
snapshot crossed
keep crossed

# A box drawn after it is made, and falls.
hand_stroke 330 330 400 330 400 390 330 390 330 333
sleep 0.5
xdotool mousemove --window "$window" 900 700
sleep 1
snapshot boxed
keep boxed

menus="$(log_count "CGameMenu - open")"
hand_key Escape
wait_more "CGameMenu - open" "$menus" || fail "Escape did not open the in-game menu again"
pause_menu_in_place menu_again_open || fail "the in-game menu did not come to rest"
hand_click 511 494
wait_log "CQuilloTask - Game::StartSubTask( Menu )" || fail "Quit to menu did not leave the level"
wait_more "CQuilloMainMenuTask - menu" 1 || fail "Quit to menu did not show the main menu"
settled_snapshot menu_again
hand_click 535 695
wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken"
program_end "Quit"

python3 - "$run_dir" <<'CHECK' || fail "the screens did not look as expected"
import sys
from snapshots import pixel, read_snapshot

folder = sys.argv[1]
shots = {name: read_snapshot(f"{folder}/shot_{name}.rgba") for name in ("level", "crossed", "boxed")}


def changed(a, b, box):
    """Pixels of the box where the two pictures differ as ink differs from
    the paper (the strokes come in many colours)."""
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1) for x in range(x0, x1)
               if sum(abs(p - q) for p, q in zip(pixel(shots[a], x, y), pixel(shots[b], x, y))) > 90)


errors = []
# The pointer's path with no button held, short of where it rests.
path = (320, 245, 700, 275)
if changed("level", "crossed", path) > 10:
    errors.append(f"ink followed the pointer after the menu closed: {changed('level', 'crossed', path)} pixels")
# The box, wherever it fell, short of the pointer's resting place.
field = (0, 220, 860, 768)
if changed("crossed", "boxed", field) < 600:
    errors.append(f"the box drawn after the menu is not there: {changed('crossed', 'boxed', field)} pixels")
if errors:
    print("failed checks:\n  " + "\n  ".join(errors))
    sys.exit(1)
CHECK
echo "PASS [gesture_pause_play]: snapshots in $artefacts"
