#!/usr/bin/env bash
# New Game in the main menu of a player who has progress to lose, from the
# repository's own start script and data, in a home of its own, on a virtual
# display, at a person's pace.
#
# First start, the first level won with its star: New Game asks in the
# message box whether to start anew, with a button that keeps the progress
# beside the one that starts, marked as the answer Return gives; a click
# beside the box leaves it, the keeping button closes it. A key bound to the
# line "Game::StartNewGame()" then asks again instead of starting anew;
# Escape closes that box, and Return the next. Pressed while the Options box
# shows, the key is the box's: it neither starts nor asks anything, then or
# once Escape has closed the options, and the menu stays with Continue. Quit
# leaves the player's level list with the level and its star. Second start: New Game, and the box's start button starts the
# first level; the player's level list then holds neither. Third start,
# with nothing to lose: New Game starts the first level at once, with no
# box. The pictures are kept in the artefact folder.
#
#   new_game_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script new_game_play "$@"
shipped_game 'Keyboard::Bind("f9", "Game::StartNewGame()", 5)'
game_options fullscreen=0 showWelcomeMessage=0 playOffline=1
fail() { save_shots; e2e_fail new_game_play "$*"; }

# The main menu's New Game and Quit buttons, and the question's two buttons
# (keep the progress, start anew), on the 1024 x 768 window.
new_game_x=522
new_game_y=443
quit_x=522
quit_y=686
options_x=535
options_y=570
keep_x=453
start_x=572
box_button_y=395
question="Message box: New Game - Start a new game? Your progress on the islands will be forgotten."
player_list="$user_folder/data/player_level_list.xml"
forgotten="CQuilloMainMenuTask - new game: the progress is forgotten"

first_level_played || fail "no progress for the player"

# Whether the player's level list holds the first level done and its star
# ("yes") or neither ("no").
progress_is() {
  python3 - "$player_list" "$first_level" "$1" <<'LIST'
import re, sys
path, level, want = sys.argv[1:4]
text = open(path).read()
entry = re.search(r'<Level\b[^>]*filename="%s"[^>]*>' % re.escape(level), text)
done = bool(entry and re.search(r'completed="1"', entry.group(0)))
stars = bool(re.search(r'<StarData\b[^>]*value="1"', text))
if (done, stars) != ((want == "yes"),) * 2:
    sys.exit(f"the level done: {done}, a star: {stars}, in:\n{text}")
LIST
}

# The question, asked by the action (the remaining arguments) for the
# count-th time in this run, kept as the picture <name>.
new_game_question() {
  local name="$1" count="$2"
  shift 2
  next_box "$@"
  [ "$(log_count "$question")" -eq "$count" ] || fail "$* did not ask before forgetting the progress"
  keep_shot "$name"
  [ "$(log_count "CQuilloMainMenuTask - leaving")" -eq 0 ] || fail "$* left the menu before the answer"
}

# The action closes the question, the progress kept.
question_closes() {
  local closed
  closed="$(log_count "Pop-ups closed")"
  "$@"
  wait_more "Pop-ups closed" "$closed" || fail "$* did not close the question"
  [ "$(log_count "CQuilloMainMenuTask - leaving")" -eq 0 ] || fail "$* started a new game"
  [ "$(log_count "$forgotten")" -eq 0 ] || fail "$* forgot the progress"
}

# The program, ended by the system as a player's logout would, saves and
# ends with status 0.
end_program() {
  kill -TERM "$runner" 2>/dev/null
  program_end "$1"
}

# --- the first start: the keeping button and Escape keep the progress -------

start_game
to_main_menu menu_with_progress
new_game_question new_game_question 1 hand_click "$new_game_x" "$new_game_y"
# A click beside the box, where the menu's Quit shows under it, answers
# nothing.
closed="$(log_count "Pop-ups closed")"
hand_click "$quit_x" "$quit_y"
sleep 1
[ "$(log_count "Pop-ups closed")" -eq "$closed" ] || fail "a click beside the question closed it"
question_closes hand_click "$keep_x" "$box_button_y"
settled_snapshot menu_after_keep
keep menu_after_keep
# The start line of a key binding, with the question closed, asks again.
new_game_question new_game_question_by_key 2 hand_key F9
question_closes hand_key Escape
settled_snapshot menu_after_escape
keep menu_after_escape
# Return gives the keeping answer, as the box shows.
new_game_question new_game_question_return 3 hand_click "$new_game_x" "$new_game_y"
question_closes hand_key Return
settled_snapshot menu_after_return
keep menu_after_return
# The key while the options show is theirs: it asks nothing, neither behind
# them nor once Escape has closed them.
next_box hand_click "$options_x" "$options_y"
waiting="$(log_count "Pop-up waits for the one shown")"
hand_key F9
hand_key F9
sleep 1
[ "$(log_count "$forgotten")" -eq 0 ] || fail "the key pressed under the options started a new game"
[ "$(log_count "Pop-up waits for the one shown")" -eq "$waiting" ] || fail "the key pressed under the options asked its question behind them"
closed="$(log_count "Pop-ups closed")"
hand_key Escape
wait_more "Pop-ups closed" "$closed" || fail "Escape did not close the options"
sleep 2
[ "$(log_count "$question")" -eq 3 ] || fail "the key pressed under the options asked once they had gone"
settled_snapshot menu_after_options
keep menu_after_options
hand_click "$quit_x" "$quit_y"
wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken after the question"
program_end "Quit after the question"
why="$(progress_is yes)" || fail "the question's keeping button, Escape or Return lost the progress: $why"

# --- the second start: the box's button starts anew ------------------------------

rm -f "$log"
start_game
to_main_menu
new_game_question new_game_question_again 1 hand_click "$new_game_x" "$new_game_y"
hand_click "$start_x" "$box_button_y"
wait_log "CQuilloMainMenuTask - leaving: Game::StartSubTask( Game, \"$first_level\");" ||
  fail "the question's button did not start the first level"
wait_log "Loaded level: $first_level" || fail "the new game did not load the first level"
sleep 2
end_program "the new game"
why="$(progress_is no)" || fail "the new game kept the progress: $why"

# --- the third start: nothing to lose --------------------------------------------

rm -f "$log"
start_game
main_menu_from_logo
hand_click "$new_game_x" "$new_game_y"
wait_log "CQuilloMainMenuTask - leaving: Game::StartSubTask( Game, \"$first_level\");" ||
  fail "New Game without progress did not start the first level"
[ "$(log_count "Message box:")" -eq 0 ] || fail "New Game asked with nothing to lose"
wait_log "Loaded level: $first_level" || fail "the new game did not load the first level"
end_program "the new game without progress"

save_shots
echo "PASS [new_game_play]: pictures in $artefacts"
