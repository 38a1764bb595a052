#!/usr/bin/env bash
# The start's clean-up of the temporary folder never goes through a link, in
# the real program with the repository's own start script and data, in a
# home of its own, on a virtual display, driven by xdotool at a person's
# pace.
#
# First start: the player's temp/ is a link of the player's own to a folder
# on another drive, with a note of the player's and a file named as the game
# names its uploads. The game goes to the main menu and Quit ends it: both
# files are there as they were, and the log says that temp/ was not cleared.
# Second start, run as root only: a start as root with the player's home
# (sudo keeping HOME), where the player's temp/ is a link to a folder of
# root's: root's files stay too. Third start: temp/ is a folder again, and
# the clean-up takes the game's own upload left there, but not the note the
# player put beside it.
#
#   temp_link_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script temp_link_play "$@"
fail() { save_shots; e2e_fail temp_link_play "$*"; }
shipped_game
game_options fullscreen=0 showWelcomeMessage=0

temp="$user_folder/temp"
not_cleared="Not clearing $temp: it is no folder of the game's (a link?)"

# The files of a folder, a line each, with their bytes' sums.
files_of() {
  (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r sha1sum)
}

start_to_menu_and_quit() {
  rm -f "$log"
  start_game
  to_main_menu "menu_$1"
  hand_glide 400 500 522 690
  hand_click 522 690
  wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken at the $1 start"
  program_end "the $1 run"
  cp "$log" "$artefacts/log_$1.txt"
}

# --- the player's own link ----------------------------------------------------

drive="$work/drive/ramdisk"
mkdir -p "$drive" "$user_folder"
printf 'the player'"'"'s notes\n' > "$drive/notes.txt"
printf 'a picture the player keeps\n' > "$drive/Ab3dEfGhzql.png"
ln -s "$drive" "$temp"
before="$(files_of "$drive")"
start_to_menu_and_quit first
[ "$(files_of "$drive")" = "$before" ] || fail "the start removed or changed files where the player's temp/ link points"
[ -L "$temp" ] || fail "the player's temp/ link is gone"
grep -qF "$not_cleared" "$log" || fail "the log does not say that temp/ was not cleared"
grep -qF "files that an earlier run left in" "$log" && fail "the start says it removed files"

# --- a start as root, with the player's link to a folder of root's -----------

if [ "$(id -u)" = 0 ]; then
  roots="$work/roots_folder"
  mkdir -p "$roots"
  printf 'root'"'"'s settings\n' > "$roots/important.conf"
  printf 'root'"'"'s notes\n' > "$roots/notes.txt"
  ln -s /etc/hostname "$roots/a_link"
  rm "$temp"
  ln -s "$roots" "$temp"
  chown -h nobody:nogroup "$temp"
  before="$(files_of "$roots"; ls -la "$roots" | awk '{ print $1, $NF }')"
  start_to_menu_and_quit root
  [ "$(files_of "$roots"; ls -la "$roots" | awk '{ print $1, $NF }')" = "$before" ] ||
    fail "the start as root removed or changed files of root's where the player's temp/ link points"
  grep -qF "$not_cleared" "$log" || fail "the start as root does not say that temp/ was not cleared"
fi

# --- a folder of the game's own -----------------------------------------------

rm "$temp"
mkdir "$temp"
printf 'an earlier run'"'"'s upload\n' > "$temp/Zy9xWv8uzql.png"
printf 'the player'"'"'s notes\n' > "$temp/notes.txt"
start_to_menu_and_quit last
[ -e "$temp/Zy9xWv8uzql.png" ] && fail "the game's own upload of an earlier run was not cleared"
[ "$(cat "$temp/notes.txt")" = "the player's notes" ] || fail "the clean-up took a file that is not the game's"
grep -qF "Removed 1 files that an earlier run left in $temp" "$log" || fail "the log does not say what was cleared"

save_shots
echo "PASS [temp_link_play]: snapshots in $artefacts"
