#!/usr/bin/env bash
# A player whose files could not be read is told so, in the real program
# with the repository's own start script and data, in a home of its own, on
# a virtual display, driven by xdotool at a person's pace.
#
# The player has finished the first level, but the progress file holds the
# solution store's document and the settings hold an effects volume that is
# no volume, and a folder stands where the player's id would be saved.
# First start: one message box says that nothing of the progress could be
# read, that of the settings a part could, and in which folder both are
# kept; the log names both files under the names they are kept as, and both
# lie there byte for byte while the box is up. Return closes it, and the box
# of the id that could not be saved comes in its turn; Return closes that
# too, Quit ends the program with status 0, and the files still lie beside
# the new ones. Second start: the
# files read, no box comes, and Quit ends the program again. Third start:
# the first level is done but its position in the progress is no number;
# the box names the progress kept aside again, the main menu offers
# Continue for the level done, Continue opens the map, and the list written
# back holds the level done at its place.
#
#   kept_aside_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script kept_aside_play "$@"
fail() { save_shots; e2e_fail kept_aside_play "$*"; }
shipped_game
game_options showWelcomeMessage=0 soundFxVolume=-2147483649

list="$user_folder/data/player_level_list.xml"
options="$user_folder/data/dev/gameoptions.xml"
first_level_played || fail "no progress file"
# The store's document where the progress belongs, as a copy made by hand
# into the wrong file leaves it.
first_level_store > "$list"
cp "$list" "$work/list_before.xml"
cp "$options" "$work/options_before.xml"
mkdir -p "$user_folder/userid.txt"

quit_from_menu() {
  # A hand comes to the button from elsewhere: the pointer may still stand
  # where the last run's Quit was clicked.
  hand_glide 400 500 522 690
  hand_click 522 690
  wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken at the $1 start"
  program_end "the $1 run"
}

# --- the first start: one box names the files kept aside ----------------------

start_game
wait_log "CQuilloManagerTask - the player is told of the files kept aside: $list.damaged $options.damaged" ||
  fail "the player was not told of the two files kept aside"
wait_log "Pop-up in place" || fail "the message box did not come"
# The box says what the files held and where they lie, from the home folder.
grep -qF "Message box: Damaged, kept aside - Of your progress nothing could be read, of your settings only a part. The files are kept in ~/.local/share/Quillomat/data." "$log" ||
  fail "the box did not say what was kept aside and where: $(grep -F "Message box:" "$log" | head -n 1)"
cmp -s "$work/list_before.xml" "$list.damaged" || fail "the progress file does not lie beside as the box tells"
cmp -s "$work/options_before.xml" "$options.damaged" || fail "the settings do not lie beside as the box tells"
sleep 1
settled_snapshot kept_aside
[ "$(log_count "Message box:")" = 1 ] || fail "more than the kept-aside box was shown at once"
next_box hand_key Return
settled_snapshot kept_aside_then_not_saved
grep -qF "Message box: Not saved - Your player id could not be saved." "$log" ||
  fail "the box of the player id did not come after the kept-aside box"
[ "$(log_count "Pop-ups closed")" = 0 ] || fail "the boxes ended before the second was answered"
hand_key Return
wait_log "Pop-ups closed" || fail "Return did not close the second box"
# Past the logo, if it still shows, to the main menu.
if ! grep -qF "CQuilloMainMenuTask - menu" "$log"; then
  hand_key Escape
fi
wait_log "CQuilloMainMenuTask - menu" || fail "the main menu did not come"
settled_snapshot menu_first
quit_from_menu first
cmp -s "$work/list_before.xml" "$list.damaged" || fail "the progress file was not kept beside as it was"
cmp -s "$work/options_before.xml" "$options.damaged" || fail "the settings were not kept beside as they were"
grep -qF "The file $list could not be read, it is kept as $list.damaged" "$log" ||
  fail "the log does not say where the progress file went"
[ "$(element_text "$options" soundFxVolume)" = "1" ] || fail "the effects volume was not written back as its default"
rmdir "$user_folder/userid.txt"

# --- the second start: the files read, no box ----------------------------------

rm -f "$log"
start_game
to_main_menu menu_second
sleep 2
grep -qF "kept aside" "$log" && fail "the second start told of files kept aside"
[ "$(log_count "Pop-up in place")" -eq 0 ] || fail "a box came at the second start"
quit_from_menu second

# --- the third start: a damaged position leaves the level done -----------------

first_level_played || fail "no progress file at the third start"
sed -i "s/position=\"1\"/position=\"one\"/" "$list"
grep -qF 'position="one"' "$list" || fail "the first level's position could not be damaged"
cp "$list" "$work/list_third.xml"
rm -f "$log"
start_game
wait_log "CQuilloManagerTask - the player is told of the files kept aside: $list.damaged2" ||
  fail "the player was not told of the progress kept aside at the third start"
wait_log "Pop-up in place" || fail "the message box did not come at the third start"
sleep 1
settled_snapshot kept_aside_third
hand_key Return
wait_log "Pop-ups closed" || fail "Return did not close the box at the third start"
if ! grep -qF "CQuilloMainMenuTask - menu" "$log"; then
  hand_key Escape
fi
wait_log "CQuilloMainMenuTask - menu" || fail "the main menu did not come at the third start"
settled_snapshot menu_third
# Continue stands above New Game only for a player whose first level is done.
hand_glide 400 500 522 378
hand_click 522 378
wait_log 'CQuilloMainMenuTask - leaving: Game::StartSubTask( Game, "?open_map?");' ||
  fail "the main menu offered no Continue: the level with the damaged position was not done"
settled_snapshot map_third
hand_key Escape
pause_menu_in_place map_menu_third || fail "the in-game menu over the map did not come to rest"
hand_click 511 494
wait_log "CQuilloTask - Game::StartSubTask( Menu )" || fail "Quit to menu did not switch to the main menu"
wait_until 900 more_lines "CQuilloMainMenuTask - menu" 1 || fail "Quit to menu did not show the main menu"
sleep 1
quit_from_menu third
cmp -s "$work/list_third.xml" "$list.damaged2" || fail "the progress with the damaged position was not kept beside as it was"
grep -qE "<Level completed=\"1\" filename=\"$first_level\" [^>]*position=\"1\"" "$list" ||
  fail "the list written back does not hold the first level done at its place"

save_shots
python3 - "$run_dir" <<'CHECK' || fail "the box did not look as expected"
import sys

from snapshots import box_text_ink, read_snapshot

box = read_snapshot(f"{sys.argv[1]}/shot_kept_aside.rgba")
# The message box: its paper in the middle of the screen, ink of its text
# on it (the two names make several lines).
ink = box_text_ink(box, 280, 480)
if ink < 150:
    print(f"little text in the middle of the screen ({ink} ink pixels)")
    sys.exit(1)
CHECK
