#!/usr/bin/env bash
# A player whose good files could not be opened at the start, in the real
# program with the repository's own start script and data, in a home of its
# own, on a virtual display, driven by xdotool at a person's pace.
#
# The player has finished the first level, holds an awesome solution of it
# and has settings of the play of its own. First start: a preloaded library
# fails the first open of the solution store (too many open files), of the
# play settings (not allowed), of the progress (a fault of the disk) and of
# the player's id (too many open files), and of a saved solution in the
# player's solution folder (a fault of the disk). One message box says that
# the four (the id told as the account) could not be opened and that the
# game leaves them as they are; the log names each, and the solution, with
# the system's reason and takes none for damaged or too old; the id made
# meanwhile serves the run alone. The player
# closes the box, plays the first level from Load Level and wins it (the
# progress is saved), leaves the map and quits (everything is saved): the
# four files are still there byte for byte, nothing lies beside them, each
# refused save says so in one line, and no box of a failed save came. Second
# start, with nothing failed: no box, the solution is read, Continue opens
# the map of the player who finished the first level, and what the game
# writes at its end still holds the awesome solution and the settings.
#
#   files_not_opened_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder> <open failure preload>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
failing="$6"
play_script files_not_opened_play "$@"
fail() { save_shots; e2e_fail files_not_opened_play "$*"; }
shipped_game
game_options showWelcomeMessage=0
first_level_played || fail "no progress file"

list="$user_folder/data/player_level_list.xml"
store="$user_folder/data/solution_manager.xml"
settings="$user_folder/data/dev/gameplayoptions.xml"
userid="$user_folder/userid.txt"
first_level_store > "$store"
mkdir -p "$(dirname "$settings")"
cat > "$settings" <<SETTINGS
<GameplayOptions>
  <ropeFriction>0.4</ropeFriction>
</GameplayOptions>
SETTINGS
# Not an id the game would take, but nothing reads it at the first start.
echo "the player's id" > "$userid"
solution="$XDG_DOCUMENTS_DIR/Quillomat/My Solutions/Draw a Box - 261225-1200.xml"
mkdir -p "$(dirname "$solution")"
cp "$repo/data/levels/tutorial_draw_a_box.solution.xml" "$solution"
for file in "$list" "$store" "$settings" "$userid"; do
  cp "$file" "$work/$(basename "$file").before"
done

# --- the first start: the three files not opened ------------------------------

export VORN_FAIL_OPENS="solution_manager.xml=EMFILE,gameplayoptions.xml=EACCES,player_level_list.xml=EIO,userid.txt=EMFILE,$(basename "$solution")=EIO"
start_game 600 "$failing"
wait_log "CQuilloManagerTask - the player is told of the files that could not be opened:" ||
  fail "the player was not told of the files that could not be opened"
wait_log "Pop-up in place" 1200 || fail "the message box did not come"
settled_snapshot not_opened
grep -qF "Message box: Not opened - Your progress, solutions, settings and account could not be opened just now; the game saves nothing over the files. Start it again to read them." "$log" ||
  fail "the box did not say what could not be opened: $(grep -F "Message box:" "$log" | head -n 1)"
for failed in "$store:Too many open files" "$settings:Permission denied" "$list:Input/output error"; do
  path="${failed%%:*}"
  grep -qF "The xml-file $path could not be opened (${failed#*:}), it is not read" "$log" ||
    fail "the log does not say why $path could not be opened"
  grep -qF "open failure preload - $(basename "$path"): ${failed#*:}" "$work/output" ||
    fail "the first open of $path did not fail"
done
grep -qF "The user id file $userid could not be opened (Too many open files), it is not read" "$log" ||
  fail "the log does not say why the player's id could not be opened"
grep -qF "open failure preload - userid.txt: Too many open files" "$work/output" ||
  fail "the first open of the player's id did not fail"
grep -qF "Can't load solution: $solution, because it could not be opened (Input/output error)" "$log" ||
  fail "the log does not say why the saved solution was not read: $(grep -F "Can't load solution" "$log" | head -n 1)"
grep -qF "open failure preload - $(basename "$solution"): Input/output error" "$work/output" ||
  fail "the first open of the saved solution did not fail"
grep -qE "holds no element|kept aside|kept as|\.damaged|too old" "$log" && fail "a file that could not be opened was taken for damaged or too old"
unset VORN_FAIL_OPENS
first_level_won_and_quit || fail "the first level was not played through at the first start"
for file in "$list" "$store" "$settings" "$userid"; do
  cmp -s "$work/$(basename "$file").before" "$file" || fail "$file was written over"
  for beside in "$file".damaged* "$file.part"; do
    [ -e "$beside" ] && fail "$beside lies beside the file"
  done
  [ "$(log_count "Not saved $file: it could not be opened when it was read")" = 1 ] ||
    fail "the refused saves of $file did not say so once"
done
grep -qF "Message box: Not saved" "$log" && fail "a box of a failed save came after the player was told"

# --- the second start: the files read whole ------------------------------------

rm -f "$log"
start_game
to_main_menu menu_second
[ "$(log_count "Pop-up in place")" = 0 ] || fail "a box came at the second start"
grep -qF "Can't load solution" "$log" && fail "the saved solution was not read at the second start: $(grep -F "Can't load solution" "$log")"
# Continue stands above New Game only for a player whose first level is done.
hand_glide 400 500 522 378
hand_click 522 378
wait_log 'CQuilloMainMenuTask - leaving: Game::StartSubTask( Game, "?open_map?");' ||
  fail "the main menu offered no Continue: the progress was not read"
settled_snapshot map_second
hand_key Escape
pause_menu_in_place map_menu_second || fail "the in-game menu over the map did not come to rest"
hand_click 511 494
wait_log "CQuilloTask - Game::StartSubTask( Menu )" || fail "Quit to menu did not switch to the main menu"
wait_until 900 more_lines "CQuilloMainMenuTask - menu" 0 || fail "Quit to menu did not show the main menu"
sleep 1
hand_glide 400 500 522 690
hand_click 522 690
wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken at the second start"
program_end "the second run"
grep -qE "<Solution [^>]*has_awesome_solution=\"1\"" "$store" || fail "the store written at the second start lost the awesome solution"
[ "$(element_text "$settings" ropeFriction)" = "0.4" ] || fail "the settings written at the second start lost the rope's friction"
grep -qE "<Level completed=\"1\" filename=\"$first_level\"" "$list" || fail "the progress written at the second start lost the level done"

save_shots
boxes_show_text not_opened
