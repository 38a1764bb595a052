#!/usr/bin/env bash
# A start as root with the player's home (sudo keeping HOME) uses nothing of
# the player's folders, in the real program with the repository's own start
# script and data, on a virtual display, driven by xdotool at a person's
# pace. The player is "nobody", who exists on every Debian system.
#
# The player has played before: options, progress, a solution, and the
# player's own links (data/dev and My Solutions to folders of root's). The
# start as root finds the home another user's before it opens anything in
# it: its log goes to the standard error, which names the folder and what
# to do, and one box says the same over the black screen. Return closes the
# box and ends the game. Not one entry below the home has changed, nor the
# home itself: no file read through a link, made, given away or saved.
#
#   another_users_home_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script another_users_home_play "$@"
fail() { save_shots; e2e_fail another_users_home_play "$*"; }
[ "$(id -u)" = 0 ] || { echo "SKIP [another_users_home_play]: needs root to start with another user's home"; exit 0; }
shipped_game
game_options fullscreen=0 showWelcomeMessage=0

# What the player's earlier starts left, and links of the player's to
# folders of root's.
roots="$work/roots_folder"
mkdir -p "$roots/dev" "$roots/solutions" "$user_folder/data" "$XDG_DOCUMENTS_DIR/Quillomat"
printf '<GameOptions><musicVolume>0.123</musicVolume></GameOptions>\n' > "$roots/dev/gameoptions.xml"
chmod 600 "$roots/dev/gameoptions.xml"
printf '<LevelList/>\n' > "$user_folder/data/player_level_list.xml"
ln -s "$roots/solutions" "$XDG_DOCUMENTS_DIR/Quillomat/My Solutions"
give_home_to_player
chown -h nobody:nogroup "$XDG_DOCUMENTS_DIR/Quillomat/My Solutions"

# Every entry below the home and the home itself (entries_below).
home_entries() {
  entries_below "$HOME"
}
roots_files() {
  (cd "$roots" && find . -type f -print0 | sort -z | xargs -0 -r sha1sum)
}
before="$(home_entries)"
roots_before="$(roots_files)"
printf '%s\n' "$before" > "$artefacts/home_before.txt"

# Its log lines go to the standard error, the program's output.
log="$work/output"
start_game
said="Quillomat runs as root, but $HOME belongs to nobody: start it as nobody, or with sudo -H"
wait_log "$said" || fail "the standard error does not say whose the folders are"
wait_log "Message box: Not your folders - $said." || fail "no box said whose the folders are"
wait_log "Pop-up in place" || fail "the box did not come to its place"
settled_snapshot refused_box
keep refused_box
# A person reads the box, then answers it.
sleep 1
hand_key Return
program_end "the start as root after Return"
cp "$log" "$artefacts/output.txt"

after="$(home_entries)"
printf '%s\n' "$after" > "$artefacts/home_after.txt"
[ "$after" = "$before" ] || fail "the start as root changed entries below the player's home: $(diff <(echo "$before") <(echo "$after"))"
[ "$(roots_files)" = "$roots_before" ] || fail "the start as root wrote into its own folder through the player's links"
grep -qF "0.123" "$log" && fail "a value of root's file behind the player's link reached the log"
grep -qE "Not following the link|Could not save" "$log" && fail "the start as root reached into the player's folders"
[ -e "$HOME/.local/share/Quillomat/log.txt" ] && fail "the start as root wrote a log in the player's folders"

save_shots
boxes_show_text refused_box
echo "PASS [another_users_home_play]: snapshots in $artefacts"
