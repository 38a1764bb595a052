#!/usr/bin/env bash
# Folders another user left in the player's folders block nothing, in the
# real program with the repository's own start script and data, in a home of
# the player's own, on a virtual display, driven by xdotool at a person's
# pace. The player is "nobody", who exists on every Debian system; the other
# user is root.
#
# The player's folders hold what an older version's start as root (sudo
# keeping HOME) left in them, root's: the map folder with a drawing in it
# and a file only root may read, the recordings, the temporary folder with
# more small files than a start copies, and a "My Solutions" with a
# solution; and "My Levels" as a start that was cut off while it copied
# root's levels left it: root's folder under its name while copied, and in
# the player's new one a copy half-made beside its place. The player's
# start: one box says which folders were kept aside, by their real names,
# and that files lie only there; Return closes it, the
# logo and the main menu follow, New Game's first level is won with a box
# drawn at a person's pace, and Quit from the menu ends the game. The
# folders are the player's again and hold the drawing and the solution,
# copied first whatever else the folders held, and the level whole, its
# copy finished; root's are kept beside as they were; no save failed.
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

documents="$XDG_DOCUMENTS_DIR/Quillomat"

# Every entry under the player's folders that is not the player's.
not_the_players() {
  find "$HOME/.local" "$HOME/Documents" ! -user nobody 2> /dev/null
}

# The per-user folders as a listing of owner and path, for the artefacts;
# of the many small files, how many lie in each folder.
listing() {
  (cd "$HOME" && find .local Documents -printf '%u %M %p\n' 2> /dev/null | grep -v '/junk-' | sort -k3)
  (cd "$HOME" && find .local -name 'junk-*' -printf '%u %h\n' | sort | uniq -c)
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

# --- what an earlier version's start as root left -----------------------------

mkdir -p "$user_folder/data/map" "$user_folder/data/recordings/temp" "$user_folder/temp" "$documents/My Solutions"
chown nobody:nogroup "$user_folder" "$user_folder/data" "$XDG_DOCUMENTS_DIR" "$documents"
printf '<MapDrawing>root'"'"'s scribble</MapDrawing>\n' > "$user_folder/data/map/island00_drawing.xml"
printf 'only root may read this\n' > "$user_folder/data/map/private.xml"
chmod 600 "$user_folder/data/map/private.xml"
# More files than a start copies, in a folder walked before "My Solutions".
python3 -c 'import sys
for i in range(20100):
    open("%s/junk-%05d" % (sys.argv[1], i), "w").write("j")' "$user_folder/temp"
cp "$repo/data/levels/island1/level7.solution.xml" "$documents/My Solutions/Rocket Cart - by root.xml"
levels="$documents/My Levels"
mkdir -p "$levels.aside.copying" "$levels"
cp "$repo/data/levels/island1/level7.xml" "$levels.aside.copying/Rocket Cart.xml"
head -c 100 "$levels.aside.copying/Rocket Cart.xml" > "$levels/Rocket Cart.xml.part"
chown -R nobody:nogroup "$levels"
listing > "$artefacts/folders_before.txt"

# --- the player's start: the folders made anew --------------------------------

player_starts renewing
wait_log "CQuilloManagerTask - the player is told of the folders of another user kept aside:" ||
  fail "the player was not told of the folders of another user"
for folder in "$user_folder/data/map" "$user_folder/data/recordings" "$user_folder/temp" "$documents/My Solutions" "$levels"; do
  grep -qF "The folder $folder was another user's (uid 0) and could not be written: it is kept as $folder.aside" "$log" ||
    fail "the log does not name $folder"
done
grep -qF "it is kept as $levels.aside, and a new one of this user's holds copies of its files (a start cut off while it copied them left them unfinished, and this one went on), all of them" "$log" ||
  fail "the log does not say that the cut-off copy of the levels went on"
grep -qF "it is kept as $user_folder/data/map.aside, and a new one of this user's holds copies of its files; 1 of its entries were not copied and lie in $user_folder/data/map.aside only" "$log" ||
  fail "the log does not say what of the map folder lies only in the one kept aside"
not_copied="$(grep -oE "it is kept as $user_folder/temp.aside, and a new one of this user's holds copies of its files; [0-9]+ of its entries" "$log" | grep -oE '[0-9]+ of its' | cut -d' ' -f1)"
[ -n "$not_copied" ] && [ "$not_copied" -gt 0 ] || fail "the log does not say that files of the temporary folder were not copied"
wait_log "Pop-up in place" || fail "the box of the folders did not come to its place"
settled_snapshot folders_box
keep folders_box
grep -qF "Message box: Another user's folders - Kept aside as data/map.aside (one file only there) and temp.aside ($not_copied files only there) in ~/.local/share/Quillomat and 3 more; copies took their place." "$log" ||
  fail "the box does not name the folders kept and what lies only there"
sleep 1
hand_key Return
wait_log "Pop-ups closed" || fail "Return did not close the box"
wait_log "CQuilloMainMenuTask - logo" || fail "no logo after the box"
sleep 1
hand_key Escape
wait_log "CQuilloMainMenuTask - menu" || fail "Escape did not end the logo"
settled_snapshot renewing_menu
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
quit_from_menu renewing
no_save_failed renewing
listing > "$artefacts/folders_after.txt"

left="$(not_the_players | grep -v '\.aside')"
[ -z "$left" ] || fail "entries the player cannot use are left: $left"
for folder in "$user_folder/data/map" "$user_folder/data/recordings" "$user_folder/temp" "$documents/My Solutions" "$levels"; do
  [ "$(stat -c %U "$folder.aside")" = root ] || fail "root's $folder was not kept aside"
done
cmp -s "$levels.aside/Rocket Cart.xml" "$levels/Rocket Cart.xml" || fail "root's level was not copied whole"
{ [ -e "$levels/Rocket Cart.xml.part" ] || [ -e "$levels.aside.copying" ]; } && fail "the cut-off copy of the levels was not finished"
cmp -s "$documents/My Solutions.aside/Rocket Cart - by root.xml" "$documents/My Solutions/Rocket Cart - by root.xml" ||
  fail "root's solution was not copied into the player's solutions"
copied="$(find "$user_folder/temp" -name 'junk-*' | wc -l)"
[ "$copied" -gt 0 ] && [ $((copied + not_copied)) -eq 20100 ] ||
  fail "of the 20100 small files $copied were copied and $not_copied said not to be"
[ "$(cat "$user_folder/data/map/island00_drawing.xml")" = "<MapDrawing>root's scribble</MapDrawing>" ] ||
  fail "root's drawing was not copied into the new map folder"
[ -e "$user_folder/data/map/private.xml" ] && fail "a file the player may not read was copied"
[ "$(cat "$user_folder/data/map.aside/private.xml")" = "only root may read this" ] || fail "root's file was not kept"
find "$user_folder/data/recordings" -type f -user nobody | grep -q . || fail "the level's recording was not saved"
grep -qF "completed=\"1\"" "$user_folder/data/player_level_list.xml" || fail "the won level was not saved"

save_shots
boxes_show_text folders_box
echo "PASS [another_users_folders_play]: snapshots in $artefacts"
