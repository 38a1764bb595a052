#!/usr/bin/env bash
# The in-game menu and the tabs in the game as it ships: the repository's own
# start script and data, in a home of its own whose options ask for the menu
# tab (mouseOnlyMenu 1) and play offline. xdotool plays the person: Escape
# ends the logo, Load Level and the strip's second button start the first
# island's first level with its music; the menu tab shows at the top right;
# Escape opens the pause menu over the level (the sheet slid in, the faders
# and the dark overlay over the level); its Options, the box's Credits, a
# click on a card and Escape bring the options back, over which Space
# restarts nothing, and Escape closes the box alone: the menu stays; Restart
# loads the level again and the menu goes; a click on the tab opens the menu again; Quit to menu fades the
# music out over a second and switches the sub-task. Then a solution of the
# level is dropped on the main menu (a key the test adds to the start script
# drops it, as no pointer of xdotool can): the replay shows the stop tab at
# the bottom right, and a click on it ends the replay. Quit ends the game.
# Snapshots are kept as PNG pictures in the artefact folder.
#
#   game_menu_play.sh <program> <snapshot preload> <mixer trace> <display probe> <repo> <artefact folder>
set -uo pipefail

program="$1"
preload="$2"
trace_lib="$3"
probe="$4"
repo="$5"
artefacts="$6"

source "$repo/tests/e2e/e2e_lib.sh"
play_setup game_menu_play "$probe" "$@"
shipped_game 'Keyboard::Bind("f8", "Game::DragNDropFile(data/levels/e2e/level1_slow.solution.xml)", 5)'
mkdir -p "$run_dir/data/levels/e2e"

# Always offline: the main menu would otherwise offer the login, whose text
# input takes the keys.
game_options fullscreen=0 showWelcomeMessage=0 playOffline=1
cat > "$user_folder/data/dev/gameplayoptions.xml" <<'XML'
<GameplayOptions><showMapAfterLevelFinish>0</showMapAfterLevelFinish><mouseOnlyMenu>1</mouseOnlyMenu></GameplayOptions>
XML

# The level list's second entry, the first island's first level.
level="$(level_file 2)" || fail "no second level in the level list"

# The level's solution with its only stroke ten minutes into the replay (the
# checksum no longer fits, which the replay only logs): the replay cannot end
# by itself while the test runs, only by the stop tab.
python3 - "$run_dir/${level%.xml}.solution.xml" "$run_dir/data/levels/e2e/level1_slow.solution.xml" <<'SLOW' || fail "no slow solution"
import re
import sys
text = open(sys.argv[1]).read()
slow, count = re.subn(r'<PlaybackData action="2" time="\d+"', '<PlaybackData action="2" time="600000"', text)
assert count == 1
open(sys.argv[2], "w").write(slow)
SLOW

export AUDIO_TRACE="$work/trace.txt"
start_game 560 "$trace_lib"

count_at_least() { test "$(log_count "$1")" -ge "$2"; }
# The log is counted anew at every try.
wait_count() { wait_until 900 count_at_least "$1" "$2"; }

# What a snapshot must show, checked by tests/e2e's Python helpers.
cat > "$work/look.py" <<'LOOK'
import sys

from snapshots import pixel, pixels, read_snapshot

shot = read_snapshot(sys.argv[1])
what = sys.argv[2]


def brightness(c):
    return sum(c) / 3.0


def inky(area):
    return sum(1 for c in area if brightness(c) < 110)


if what == "tab":
    # The three pencil lines of the menu tab in the top-right corner, and
    # the tab's paper around them.
    ok = inky(pixels(shot, 915, 12, 60, 28)) > 40 and brightness(pixel(shot, 990, 30)) > 180
elif what == "menu":
    # The pause sheet in its place (its paper near its top and bottom
    # corners), and the overlay that darkens the level well outside it.
    sheet = [pixel(shot, 300, 170), pixel(shot, 720, 600)]
    ok = all(brightness(c) > 170 for c in sheet) and brightness(pixel(shot, 120, 400)) < 130
elif what == "stop":
    # The red stop square in the bottom-right corner.
    r, g, b = pixel(shot, 902, 758)
    ok = r > 140 and g < 120 and b < 120
else:
    ok = False
sys.exit(0 if ok else 1)
LOOK

# Snapshots until one shows the thing (a generous cap): the one that did is
# kept under the name.
shot_until() {
  local name="$1" what="$2" i=0 deadline=$((SECONDS + 120))
  step "waiting for the $what ($name)"
  while [ "$SECONDS" -lt "$deadline" ]; do
    i=$((i + 1))
    snapshot "${name}_$i"
    if python3 "$work/look.py" "$run_dir/shot_${name}_$i.rgba" "$what"; then
      mv "$run_dir/shot_${name}_$i.rgba" "$run_dir/shot_$name.rgba"
      return 0
    fi
    sleep 0.2
  done
  fail "the snapshots never showed the $what ($name)"
}

# Progress on the test's output, for a run that is stopped from outside.
step() { echo "$(date +%T) $*"; }

click_at() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.4
  xdotool mousedown 1
  sleep 0.12
  xdotool mouseup 1
}

# Load Level, then the strip's second button, as a person finds them.
to_main_menu
step "Load Level"
click_at 535 633
wait_log "CQuilloMainMenuTask - load-level menu" || fail "Load Level did not open its menu"
settled_snapshot load_level
step "the strip's second level"
click_at 269 662
wait_log "Loaded level: $level" || fail "the strip's second button did not load $level"
xdotool mousemove --window "$window" 500 400

# The menu tab slides in at the top right.
shot_until level_with_tab tab

# Escape: the pause menu over the level.
xdotool key --window "$window" Escape
shot_until menu_over_level menu

# Options, and the credits from it; a click on a card, over the menu's Close
# button; Escape ends the credits and the options come back. Space over them
# is the box's, which takes no Space, and Escape closes the box alone.
sleep 1
step "Options and the credits over the menu"
next_box click_at 511 344
click_at 377 581
wait_log "Slide show: data/gfx/credits/credits_01.xml" || fail "Credits did not start the slide show"
sleep 5
click_at 656 592
sleep 2
options="$(log_count "Pop-up asked for: popup_options")"
next_box xdotool key --window "$window" Escape
more_lines "Pop-up asked for: popup_options" "$options" || fail "Escape on the credits did not bring the options back"
sleep 1.2
loaded="$(log_count "Loaded level: $level")"
closing="$(log_count "CGameMenu - closing")"
closed="$(log_count "Pop-ups closed")"
xdotool key --window "$window" space
sleep 0.6
xdotool key --window "$window" Escape
wait_more "Pop-ups closed" "$closed" || fail "Escape did not close the options box"
sleep 2
[ "$(log_count "Loaded level: $level")" = "$loaded" ] || fail "Space over the options box restarted the level under it"
[ "$(log_count "CGameMenu - closing")" = "$closing" ] || fail "the Escape that closed the options box closed the menu under it as well"
shot_until menu_after_options menu
# A person reads the menu a moment, then restarts.
sleep 1
step "Restart"
click_at 511 294
wait_count "Loaded level: $level" 2 || fail "Restart did not load the level again"
wait_log "Show called: -28" || fail "the menu did not go after the restart"
snapshot after_restart

# The tab: the pointer brings it down, a click opens the menu.
xdotool mousemove --window "$window" 944 20
sleep 0.6
click_at 944 30
shot_until menu_from_tab menu
sleep 1
# Quit to menu: the music fades out over a second, the sub-task switches.
step "Quit to menu"
click_at 511 494
wait_log "CQuilloTask - Game::StartSubTask( Menu )" || fail "Quit to menu did not switch to the main menu"
grep -qE "^[0-9]+ FadeOutMusic 1000$" "$AUDIO_TRACE" || fail "the music was not faded out over a second"

# A replay of the dropped solution: the stop tab, and a click on it ends it.
step "the replay"
xdotool key --window "$window" F8
wait_log "Drag-n-dropped: data/levels/e2e/level1_slow.solution.xml, 2" || fail "the solution was not taken"
shot_until replay_with_stop_tab stop
step "the stop tab"
click_at 902 745
wait_count "CQuilloTask - Game::StartSubTask( Menu )" 2 || fail "the stop tab did not end the replay"

step "Quit"
wait_more "CQuilloMainMenuTask - menu" 2 || fail "the main menu did not come back after the replay"
settled_snapshot menu_after_replay
click_at 535 695
wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit did not end the game"
program_end "Quit"

python3 - "$run_dir" "$artefacts" <<'KEEP' || fail "the snapshots could not be kept"
import sys

from snapshots import read_snapshot, save_png

folder, artefacts = sys.argv[1:3]
for name in ("level_with_tab", "menu_over_level", "menu_after_options", "after_restart", "menu_from_tab", "replay_with_stop_tab"):
    save_png(read_snapshot(f"{folder}/shot_{name}.rgba"), f"{artefacts}/{name}.png")
KEEP
echo "PASS [game_menu_play]: snapshots in $artefacts"
