#!/usr/bin/env bash
# A start as root with the player's home (sudo keeping HOME) follows none of
# the links the player planted in the per-user folders, in the real program
# with the repository's own start script and data, on a virtual display,
# driven by xdotool at a person's pace. The player is "nobody", who exists
# on every Debian system.
#
# The player's data/ and My Solutions are links of the player's to folders
# of root's. The start as root reads nothing through them: the welcome offer
# comes, as to a new player, and Escape leads to the main menu. New Game
# plays the first level: the recording cannot be saved, and a box says so;
# Return closes it, a box drawn at a person's pace wins the level, and the
# map follows with a second box, of the progress not saved. Root's folders
# hold what they held before, no file more, and the links are still the
# player's links.
#
#   another_users_links_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script another_users_links_play "$@"
fail() { save_shots; e2e_fail another_users_links_play "$*"; }
[ "$(id -u)" = 0 ] || { echo "SKIP [another_users_links_play]: needs root to start as another user"; exit 0; }
shipped_game
game_options fullscreen=0 showWelcomeMessage=0

roots="$work/roots_folder"
mkdir -p "$roots/data/dev" "$roots/solutions"
printf '<GameOptions><musicVolume>0.123</musicVolume></GameOptions>\n' > "$roots/data/dev/gameoptions.xml"
chmod 600 "$roots/data/dev/gameoptions.xml"
printf 'root'"'"'s own\n' > "$roots/important.conf"
rm -rf "$user_folder/data"
mkdir -p "$XDG_DOCUMENTS_DIR/Quillomat"
ln -s "$roots/data" "$user_folder/data"
ln -s "$roots/solutions" "$XDG_DOCUMENTS_DIR/Quillomat/My Solutions"
chown -R nobody:nogroup "$HOME"
chown -h nobody:nogroup "$user_folder/data" "$XDG_DOCUMENTS_DIR/Quillomat/My Solutions"

# The files of root's folder, a line each, with their bytes' sums.
roots_files() {
  (cd "$roots" && find . -type f -print0 | sort -z | xargs -0 -r sha1sum)
}
before="$(roots_files)"
printf '%s\n' "$before" > "$artefacts/roots_files_before.txt"

start_game
wait_log "CQuilloMainMenuTask - welcome offer" || fail "no welcome offer: the player's options were read through the link"
for link in "$user_folder/data" "$XDG_DOCUMENTS_DIR/Quillomat/My Solutions"; do
  wait_log "Not following the link $link: it belongs to another user (uid 65534)" || fail "the log does not name the link $link"
done
settled_snapshot welcome
sleep 1
hand_key Escape
to_main_menu menu
grep -qF "0.123" "$log" && fail "a value of root's file behind the player's link reached the log"

hand_glide 400 500 522 443
hand_click 522 443
first_level="$(level_file 1)" || fail "no first level in the level list"
wait_log "Loaded level: $first_level" || fail "New Game did not load the first level"
wait_log "Message box: Not saved - A file of the game could not be saved." || fail "no box said that the recording was not saved"
wait_log "Pop-up in place" || fail "the box did not come to its place"
settled_snapshot not_saved_box
keep not_saved_box
sleep 1
hand_key Return
wait_log "Pop-ups closed" || fail "Return did not close the box"
sleep 3
hand_stroke 214 411 259 411 259 456 214 456 214 414
wait_log "CLevelMapWidget::DoStarAnimation - called" || fail "the map did not follow the won level"
wait_log "Message box: Not saved - Your progress could not be saved." || fail "no box said that the progress was not saved"
sleep 3
settled_snapshot progress_not_saved
keep progress_not_saved
kill -TERM "$runner"
program_end "the start as root"
cp "$log" "$artefacts/log.txt"

after="$(roots_files)"
printf '%s\n' "$after" > "$artefacts/roots_files_after.txt"
[ "$after" = "$before" ] || fail "the start as root wrote into its own folder through the player's links: $(diff <(echo "$before") <(echo "$after"))"
for link in "$user_folder/data" "$XDG_DOCUMENTS_DIR/Quillomat/My Solutions"; do
  [ -L "$link" ] && [ "$(stat -c %U "$link")" = nobody ] || fail "the player's link $link is gone"
done

save_shots
boxes_show_text not_saved_box
echo "PASS [another_users_links_play]: snapshots in $artefacts"
