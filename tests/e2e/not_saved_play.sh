#!/usr/bin/env bash
# Saves of the player's files that fail, in the game as it ships (the
# repository's own start script and data), in a home of its own, on a
# virtual display, driven by xdotool at a person's pace.
#
# A folder stands where the player id file "userid.txt" goes: at the start
# the message box says that the player id could not be saved, over the
# logo, and the log names the file and the system's reason. The player
# closes the box, leaves the logo for the main menu, opens the level editor
# and saves the new level under a name of 300 letters: the box says that
# the level could not be saved, over the pause menu, and the log names the
# picture's path and why; Return closes the box and leaves the menu for
# another try. Escape closes the menu; the pointer rests on the pins icon,
# whose hover text shows whole on its paper. The level is saved under a
# short name (the menu's Save Level); its folder is then made one that
# others may change, and
# Ctrl+S, which saves it again in place, tells in a box of three lines that
# others may now change a folder on its way. The boxes, the menu and the
# hover text are kept as pictures.
#
#   not_saved_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script not_saved_play "$@"
source "$repo/tests/e2e/editor_lib.sh"
fail() { save_shots; e2e_fail not_saved_play "$*"; }
shipped_game
game_options fullscreen=0 showWelcomeMessage=0 playOffline=1
mkdir -p "$user_folder/userid.txt"

told="CQuilloManagerTask - the player is told that the game could not save"

# --- the player id, over the logo --------------------------------------------

start_game
wait_log "CQuilloMainMenuTask - logo" || fail "the game did not start with the logo"
wait_log "$told" || fail "nobody told the player that the player id was not saved"
wait_log "Pop-up in place" || fail "the box did not come"
grep -qxF "<!> Could not save $user_folder/userid.txt: Is a directory" "$log" ||
  fail "the log does not say which file could not be saved and why"
grep -qxF "(d) Message box: Not saved - Your player id could not be saved. The log file tells why." "$log" ||
  fail "the box does not say that the player id could not be saved"
sleep 1
keep_shot user_id_box
# A person reads the box and answers it, then leaves the logo.
hand_key Return
sleep 2
hand_key Escape
main_menu_after 0 "the main menu did not come after the logo"

# --- a level under a name too long for a file --------------------------------

open_editor
# No letter twice in a row: typed so, the window would take the second for
# the first one's repeat.
long_name="$(printf 'abcdefghij%.0s' $(seq 1 30))"
dialogs="$(log_count "SaveFileDialog")"
boxes="$(log_count "$told")"
placed="$(log_count "Pop-up in place")"
hand_key ctrl+s
wait_more "SaveFileDialog" "$dialogs" || fail "Ctrl+S on a new level did not ask for a name"
wait_more "$menu_placed" 0 || fail "the pause menu did not come with the save dialog"
hand_type "$long_name"
hand_key Return
wait_more "$told" "$boxes" || fail "nobody told the player that the level was not saved"
level="$HOME/Documents/Quillomat/My Levels/$long_name.png"
grep -qxF "<!> Could not save $level: File name too long" "$log" ||
  fail "the log does not say which level could not be saved and why"
grep -qxF "(d) Message box: Not saved - Your level could not be saved. The log file tells why." "$log" ||
  fail "the box does not say that the level could not be saved"
# The box comes over the pause menu, which stays for another try.
wait_more "Pop-up in place" "$placed" || fail "the box did not come over the editor"
sleep 1
keep_shot level_box
gone="$(log_count "$menu_gone")"
closed="$(log_count "Pop-ups closed")"
hand_key Return
wait_more "Pop-ups closed" "$closed" || fail "Return did not close the box of the level"
sleep 2
[ "$(log_count "$menu_gone")" = "$gone" ] || fail "the pause menu went with the box of the level"
pause_menu_in_place menu_after_level_box editor || fail "the pause menu does not stand for another try"
keep menu_after_level_box

# --- the pins icon's hover text, on the editor --------------------------------

hand_key Escape
wait_more "$menu_gone" "$gone" || fail "Escape did not close the pause menu"
sleep 2
hand_glide 500 300 117 715
sleep 1
keep_shot pins_tip
hand_glide 117 715 500 300
sleep 1

# --- a level saved again on a way others may now change -----------------------

# The menu's Save Level asks for a name, which Ctrl+S no longer does: it
# saves under the name of the last try.
levels="$HOME/Documents/Quillomat/My Levels"
saved="$levels/Quick.png"
pause_menu
save_level_dialog
hand_type "Quick"
save_typed_name
sleep 1
chmod o+w "$HOME/Documents/Quillomat"
boxes="$(log_count "$told")"
placed="$(log_count "Pop-up in place")"
hand_key ctrl+s
wait_more "$told" "$boxes" || fail "nobody told the player that the level was not saved on a way others may change"
grep -qF "<!> Could not save $saved: " "$log" || fail "the log does not say that the level could not be saved"
grep -F "<!> Could not save $saved: " "$log" | grep -qF "$HOME/Documents/Quillomat" || fail "the log does not name the folder others may change"
grep -qxF "(d) Message box: Not saved - Your level could not be saved. Other users may now change a folder on its way, which the log names." "$log" ||
  fail "the box does not say that others may now change a folder on the level's way"
wait_more "Pop-up in place" "$placed" || fail "the box of the way did not come over the editor"
sleep 1
keep_shot way_box
closed="$(log_count "Pop-ups closed")"
hand_key Return
wait_more "Pop-ups closed" "$closed" || fail "Return did not close the box of the way"
chmod o-w "$HOME/Documents/Quillomat"

kill -TERM "$runner"
program_end "the end on SIGTERM"
echo "PASS [not_saved_play]: snapshots in $artefacts"
