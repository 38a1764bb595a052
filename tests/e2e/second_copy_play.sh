#!/usr/bin/env bash
# Two copies of the game for one player, in the game as it ships (the
# repository's own start script and data), in a home of their own, on a
# virtual display, driven by xdotool at a person's pace.
#
# The first copy comes to its main menu. A second copy started then shows a
# box that says the game is already open, and Return ends it with status 0;
# the first copy's log, a file of its temp/ folder and a save of its own
# under way (a ".part" file) are as they were. Another second copy waits
# with its box while the player, in the first copy's window, plays the first
# level from New Game, takes its star and quits from the map; then that copy
# is told to end (SIGTERM). After both have ended the player's progress holds
# the level done with its star, the store its solution, and the first copy's
# log no line of the second copies.
#
#   second_copy_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script second_copy_play "$@"
fail() { save_shots; e2e_fail second_copy_play "$*"; }
shipped_game
game_options fullscreen=0 showWelcomeMessage=0

# The main menu's buttons and the pause menu's Quit to Menu (their middles).
menu_x=535
new_game_y=443
quit_y=695
pause_x=511
quit_to_menu_y=494
first_level="data/levels/tutorial_draw_a_box.xml"
list="$user_folder/data/player_level_list.xml"
store="$user_folder/data/solution_manager.xml"

# --- the first copy ----------------------------------------------------------

start_game 900
first="$runner"
first_window="$window"
to_main_menu menu
first_log_start="$(head -n 3 "$log")"
# What the first copy has under way: a file of its temp/ folder and a save
# not yet renamed into place.
mkdir -p "$user_folder/temp"
printf 'upload' > "$user_folder/temp/thumbnail_in_use.png"
printf '<Partly/>' > "$user_folder/data/save_under_way.xml.part"

# --- a second copy beside it -------------------------------------------------

# A second copy keeps its log lines out of the first copy's log, on its
# standard error; the helpers look there, in its window and at its pictures
# while they run for it.
second=""
second_log=""
second_window=""
second_request=""
start_second() {
  second_log="$work/output_$1"
  second_request="$work/snapshot_request_$1"
  (cd "$run_dir" && exec env VORN_SNAPSHOT_REQUEST="$second_request" LD_PRELOAD="$preload" timeout 600 "$program") \
    > "$second_log" 2>&1 &
  second=$!
}
as_second() {
  local own_runner="$runner" own_log="$log" own_window="$window" own_request="$VORN_SNAPSHOT_REQUEST" status
  runner="$second" log="$second_log" window="$second_window" VORN_SNAPSHOT_REQUEST="$second_request"
  "$@"
  status=$?
  runner="$own_runner" log="$own_log" window="$own_window" VORN_SNAPSHOT_REQUEST="$own_request"
  return "$status"
}
# The second copy's window: the one named like the first that is not it.
other_window() {
  xdotool search --onlyvisible --name '^Quillomat$' 2>/dev/null | grep -vx "$first_window" | tail -n 1
}
second_shows_its_box() {
  as_second wait_for 300 other_window > /dev/null || fail "the $1 copy showed no window"
  second_window="$(other_window)"
  as_second wait_log "another copy of the game runs for this player" || fail "the $1 copy did not find the first one"
  as_second wait_log "Pop-up in place" || fail "the $1 copy showed no box"
  as_second settled_snapshot "$1_box"
  as_second keep "$1_box"
}
# Keeps the second copy's log lines beside the pictures.
keep_second_log() {
  cp "$second_log" "$artefacts/$1_log.txt"
}

start_second second
second_shows_its_box second
# A person reads the box, then answers it.
sleep 1
as_second hand_key Return
as_second program_end "the second copy after Return"
keep_second_log second
grep -qF "The program ends: the player closed the box of a second copy of the game" "$second_log" ||
  fail "the second copy did not end with its box"
[ "$(head -n 3 "$log")" = "$first_log_start" ] || fail "the second copy wrote the first copy's log anew"
[ -f "$user_folder/temp/thumbnail_in_use.png" ] || fail "the second copy emptied the first copy's temp/ folder"
[ -f "$user_folder/data/save_under_way.xml.part" ] || fail "the second copy removed the first copy's save under way"

# --- another one waits while the first copy plays ----------------------------

start_second third
second_shows_its_box third
# The player goes back to the first copy's window.
xdotool windowraise "$first_window"
xdotool windowfocus "$first_window"
sleep 1
hand_click "$menu_x" "$new_game_y"
wait_log "Loaded level: $first_level" || fail "New Game did not play the first level"
wait_paper level 900 300 || fail "the first level did not fade in"
# The tutorial's page comes after two seconds; a person reads it, then draws
# a box over the ball, a little to its left: it falls and pushes the ball down
# to the star.
wait_log "Tutorial page shown: data/tutorials/text_draw_a_box.xml" || fail "the tutorial's page did not come"
sleep 1.5
hand_stroke 214 411 259 411 259 456 214 456 214 414
wait_log "CLevelMapWidget::DoStarAnimation - called" || fail "the map did not come after the level"
settled_snapshot map_after_win
keep map_after_win
hand_key Escape
wait_log "CGameMenu - open" || fail "Escape did not open the in-game menu over the map"
# The menu has slid in; a person reads it a moment.
settled_snapshot map_menu
sleep 1
hand_click "$pause_x" "$quit_to_menu_y"
main_menu_after 0 "Quit to Menu did not show the main menu"
hand_click "$menu_x" "$quit_y"
wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken"
program_end "the first copy"
cp "$list" "$work/list_after_first.xml" || fail "the first copy left no progress"
cp "$store" "$work/store_after_first.xml" || fail "the first copy left no store of solutions"

kill -TERM "$second"
as_second program_end "the third copy after SIGTERM"
keep_second_log third
grep -qF "The program ends: the signal 15" "$second_log" || fail "the third copy did not end on its signal"
[ "$(grep -c "Not saved .*: another copy of the game runs for this player, and this copy saves nothing of the player's" "$second_log")" = 1 ] ||
  fail "the third copy's end did not say once that it saves nothing"
grep -q "Not saved\|Unable to write\|Could not save\|trying to unload" <(grep -v "this copy saves nothing" "$second_log") &&
  fail "the third copy said more of what it does not save or unload than that once"

# --- after both --------------------------------------------------------------

cmp -s "$list" "$work/list_after_first.xml" || fail "the third copy wrote the progress anew at its end"
cmp -s "$store" "$work/store_after_first.xml" || fail "the third copy wrote the store of solutions anew at its end"
python3 - "$list" "$store" "$first_level" <<'PROGRESS' || fail "the first copy's progress is not whole"
import re, sys
import xml.etree.ElementTree as ET
listing, store, level = sys.argv[1:4]
text = open(listing).read()
done = [re.search(r'filename="([^"]*)"', e).group(1) for e in re.findall(r'<Level\b[^>]*>', text) if 'completed="1"' in e]
stars = re.findall(r'<StarData\b[^>]*value="1"', text)
solutions = [s for s in ET.parse(store).getroot().iter("Solution") if level in ET.tostring(s, encoding="unicode")]
print(f"done {done}, {len(stars)} stars, {len(solutions)} solutions")
sys.exit(0 if done == [level] and len(stars) == 1 and len(solutions) == 1 else 1)
PROGRESS
grep -qF "another copy of the game runs" "$log" && fail "a second copy wrote into the first copy's log"

save_shots
boxes_show_text second_box third_box
echo "PASS [second_copy_play]: snapshots in $artefacts"
