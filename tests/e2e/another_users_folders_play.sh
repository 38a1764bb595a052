#!/usr/bin/env bash
# Starts as another user leave nothing that blocks the player, in the real
# program with the repository's own start script and data, in a home of the
# player's own, on a virtual display, driven by xdotool at a person's pace.
# The player is "nobody", who exists on every Debian system; the other user
# is root (sudo keeping HOME).
#
# First start, as root with the player's home, where nothing of the game is
# yet: to the main menu and Quit; every folder and file it made under the
# player's ~/.local and ~/Documents is the player's. Second start, the
# player's: no box, and Quit saves every file without a fault. Then the
# folders an earlier version's start as root left are there, root's: the
# map folder with a drawing in it and one only root may read, the
# recordings and the temporary folder. Third start, the player's: one box
# says that a start as another user made folders the player may not write
# and where they are kept; Return closes it, the logo and the main menu
# follow, New Game's first level is won with a box drawn at a person's pace,
# and Quit from the menu ends the game. The folders are the player's again
# and hold the drawing; root's are kept beside as they were; no save failed
# and no box said so.
#
#   another_users_folders_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script another_users_folders_play "$@"
fail() { save_shots; e2e_fail another_users_folders_play "$*"; }
[ "$(id -u)" = 0 ] || { echo "SKIP [another_users_folders_play]: needs root to start as another user"; exit 0; }
need_tools setpriv
shipped_game
game_options fullscreen=0 showWelcomeMessage=0

give_home_to_player

# Every entry under the player's folders that is not the player's.
not_the_players() {
  find "$HOME/.local" "$HOME/Documents" ! -user nobody 2> /dev/null
}

# The per-user folders as a listing of owner and path, for the artefacts.
listing() {
  (cd "$HOME" && find .local Documents -printf '%u %M %p\n' 2> /dev/null | sort -k3)
}

player_starts() {
  rm -f "$log"
  start_as_player "$work/output_$1" "$requests/$1"
  window="$(wait_window '^Quillomat$')" || fail "the $1 start showed no window"
}

quit_from_menu() {
  hand_glide 400 500 522 690
  hand_click 522 690
  wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken at the $1 start"
  program_end "the $1 run"
  cp "$log" "$artefacts/log_$1.txt"
}

no_save_failed() {
  grep -E "Could not save|Not saved|the player is told that the game could not save|Making nothing in" "$log" &&
    fail "a save failed at the $1 start"
  return 0
}

# --- a start as root with the player's home ----------------------------------

rm -f "$log"
start_game
to_main_menu root_menu
quit_from_menu root
[ -f "$user_folder/data/dev/gameoptions.xml" ] || fail "the start as root saved no options"
left="$(not_the_players)"
[ -z "$left" ] || fail "the start as root left entries the player cannot use: $left"

# --- the player's start after it ---------------------------------------------

player_starts second
to_main_menu second_menu
grep -qF "CQuilloManagerTask - the player is told" "$log" && fail "a box came at the player's start after root's"
quit_from_menu second
no_save_failed second

# --- what an earlier version's start as root left -----------------------------

rm -rf "$user_folder/data/map" "$user_folder/data/recordings" "$user_folder/temp"
mkdir -p "$user_folder/data/map" "$user_folder/data/recordings/temp" "$user_folder/temp"
printf '<MapDrawing>root'"'"'s scribble</MapDrawing>\n' > "$user_folder/data/map/island00_drawing_by_root.xml"
printf 'only root may read this\n' > "$user_folder/data/map/private.xml"
chmod 600 "$user_folder/data/map/private.xml"
listing > "$artefacts/folders_before.txt"

# --- the player's start: the folders made anew --------------------------------

player_starts third
wait_log "CQuilloManagerTask - the player is told of the folders of another user kept aside:" ||
  fail "the player was not told of the folders of another user"
for folder in data/map data/recordings temp; do
  grep -qF "The folder $user_folder/$folder was another user's (uid 0)" "$log" || fail "the log does not name $folder"
done
wait_log "Pop-up in place" || fail "the box of the folders did not come to its place"
settled_snapshot folders_box
keep folders_box
grep -qF "Message box: Another user's folders - Another user's start left folders you may not write:" "$log" ||
  fail "the box does not say that another user's start made the folders"
sleep 1
hand_key Return
wait_log "Pop-ups closed" || fail "Return did not close the box"
wait_log "CQuilloMainMenuTask - logo" || fail "no logo after the box"
sleep 1
hand_key Escape
wait_log "CQuilloMainMenuTask - menu" || fail "Escape did not end the logo"
settled_snapshot third_menu
# New Game: the first level, won with a box drawn a little left of the
# ball, as a person draws it.
hand_glide 400 500 522 443
hand_click 522 443
first_level="$(level_file 1)" || fail "no first level in the level list"
wait_log "Loaded level: $first_level" || fail "New Game did not load the first level"
sleep 5
hand_stroke 214 411 259 411 259 456 214 456 214 414
wait_log "CLevelMapWidget::DoStarAnimation - called" || fail "the map did not follow the won level"
sleep 3
snapshot map_after_win
keep map_after_win
hand_key Escape
wait_log "CGameMenu - open" || fail "Escape did not open the in-game menu over the map"
pause_menu_in_place map_menu || fail "the in-game menu over the map did not come to rest"
hand_click 511 494
wait_until 900 more_lines "CQuilloMainMenuTask - menu" 1 || fail "Quit to menu did not show the main menu"
settled_snapshot menu_after_level
quit_from_menu third
no_save_failed third
listing > "$artefacts/folders_after.txt"

left="$(not_the_players | grep -v '\.aside')"
[ -z "$left" ] || fail "entries the player cannot use are left: $left"
for folder in data/map data/recordings temp; do
  [ "$(stat -c %U "$user_folder/$folder.aside")" = root ] || fail "root's $folder was not kept aside"
done
[ "$(cat "$user_folder/data/map/island00_drawing_by_root.xml")" = "<MapDrawing>root's scribble</MapDrawing>" ] ||
  fail "root's drawing was not copied into the new map folder"
[ -e "$user_folder/data/map/private.xml" ] && fail "a file the player may not read was copied"
[ "$(cat "$user_folder/data/map.aside/private.xml")" = "only root may read this" ] || fail "root's file was not kept"
find "$user_folder/data/recordings" -type f -user nobody | grep -q . || fail "the level's recording was not saved"
grep -qF "completed=\"1\"" "$user_folder/data/player_level_list.xml" || fail "the won level was not saved"

save_shots
boxes_show_text folders_box
echo "PASS [another_users_folders_play]: snapshots in $artefacts"
