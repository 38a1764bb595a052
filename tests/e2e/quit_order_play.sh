#!/usr/bin/env bash
# The end of the real program while its window has no focus, with the
# repository's own start script and data, in a home of its own, on a
# virtual display, driven by xdotool at a person's pace.
#
# A player with the first level done opens the map with Continue and the
# in-game menu over it with Escape; the window then loses its focus (the
# start script pauses the game then) and the program is told to end there.
# The game's end still runs: the run ends with status 0, the store of
# solutions, the progress and the options are written and nothing of the
# game's pictures is left over. (The other end order, the UI task ending
# before the game, needs a start script with other priorities: the unit
# tests of the game task cover it.)
#
#   quit_order_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script quit_order_play "$@"
fail() { save_shots; e2e_fail quit_order_play "$*"; }
shipped_game
game_options showWelcomeMessage=0
first_level_played || fail "no progress file"

# Opens the map with Continue and the in-game menu over it.
to_menu_over_map() {
  rm -f "$log"
  start_game
  to_main_menu "menu_$1"
  hand_click 522 378
  wait_log 'CQuilloMainMenuTask - leaving: Game::StartSubTask( Game, "?open_map?");' || fail "Continue did not leave the menu ($1)"
  settled_snapshot "map_$1"
  hand_key Escape
  settled_snapshot "in_game_menu_$1"
}

# The end was whole: status 0, the game's end ran and let go of its
# pictures, and the player's files were written.
check_end() {
  program_end "$1"
  grep -qF "Unloading fade images" "$log" || fail "the game's end did not run ($1)"
  grep -qF "unreleased garbage" "$log" && fail "pictures were left over at the end ($1)"
  for file in data/solution_manager.xml data/player_level_list.xml data/dev/gameoptions.xml; do
    [ "$user_folder/$file" -nt "$work/started" ] || fail "$file was not written at the end ($1)"
  done
}

# --- the shipped start script, the window without focus ---------------------

grep -qx 'setfocuslose(1)' "$run_dir/autoexec.txt" || fail "the shipped start script no longer pauses the game without focus"
touch "$work/started"
sleep 1
to_menu_over_map unfocused
# The game's window has the keys, then they go to the root window: the
# window loses its focus, and the kernel pauses the game's tasks. (The
# display starts with the focus following the pointer, which gives the
# window no focus of its own to lose.)
root="$(xdotool search --maxdepth 0 --name '' 2>/dev/null | head -n 1)"
[ -n "$root" ] || fail "no root window"
xdotool windowfocus "$window"
sleep 1
xdotool windowfocus "$root"
wait_log "CKernel - paused on focus loss: Game" || fail "the game was not paused when the window lost its focus"
sleep 1
kill -TERM "$runner"
check_end "without focus"

save_shots
