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
# The start keeps the player's whole environment (sudo -E), the cache
# folder that the player's session names among it, where the OpenGL driver
# of the box keeps its shaders. The game starts four times, each on a home
# of another shape: with no ~/.cache yet, with the player's ~/.cache, with
# the player's link at ~/.cache/mesa_shader_cache and with ~/.cache itself
# the player's link, both to a folder of the player's outside the home;
# nothing below that folder changes either.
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

roots_files() {
  (cd "$roots" && find . -type f -print0 | sort -z | xargs -0 -r sha1sum)
}
export XDG_CACHE_HOME="$HOME/.cache"
players_cache="$work/players_cache"
mkdir -p "$players_cache/fontconfig"
printf 'the player cached this\n' > "$players_cache/fontconfig/cache"
chown -R nobody:nogroup "$players_cache"
roots_before="$(roots_files)"

# One start on the home as it is: the box, Return, the program's end, and
# every entry as before.
said="Quillomat runs as root, but $HOME belongs to nobody: start it as nobody, or with sudo -H"
refused_start() {
  local shape="$1" before after cache_before cache_after
  before="$(entries_below "$HOME")"
  cache_before="$(entries_below "$players_cache")"
  printf '%s\n' "$before" > "$artefacts/home_before_$shape.txt"
  start_game
  wait_log "$said" || fail "$shape: the standard error does not say whose the folders are"
  wait_log "Message box: Not your folders - $said." || fail "$shape: no box said whose the folders are"
  wait_log "Pop-up in place" || fail "$shape: the box did not come to its place"
  settled_snapshot "refused_box_$shape"
  keep "refused_box_$shape"
  # A person reads the box, then answers it.
  sleep 1
  hand_key Return
  program_end "$shape: the start as root after Return"
  cp "$log" "$artefacts/output_$shape.txt"

  after="$(entries_below "$HOME")"
  cache_after="$(entries_below "$players_cache")"
  printf '%s\n' "$after" > "$artefacts/home_after_$shape.txt"
  [ "$after" = "$before" ] || fail "$shape: the start as root changed entries below the player's home: $(diff <(echo "$before") <(echo "$after"))"
  [ "$cache_after" = "$cache_before" ] || fail "$shape: the start as root changed entries in the player's folder behind the link: $(diff <(echo "$cache_before") <(echo "$cache_after"))"
  [ "$(roots_files)" = "$roots_before" ] || fail "$shape: the start as root wrote into its own folder through the player's links"
  grep -qF "0.123" "$log" && fail "$shape: a value of root's file behind the player's link reached the log"
  grep -qE "Not following the link|Could not save" "$log" && fail "$shape: the start as root reached into the player's folders"
  [ -e "$HOME/.local/share/Quillomat/log.txt" ] && fail "$shape: the start as root wrote a log in the player's folders"
}

# Its log lines go to the standard error, the program's output.
log="$work/output"
refused_start no_cache
mkdir "$HOME/.cache"
chown nobody:nogroup "$HOME/.cache"
refused_start players_cache
ln -s "$players_cache" "$HOME/.cache/mesa_shader_cache"
chown -h nobody:nogroup "$HOME/.cache/mesa_shader_cache"
refused_start shader_cache_link
rm -r "$HOME/.cache"
ln -s "$players_cache" "$HOME/.cache"
chown -h nobody:nogroup "$HOME/.cache"
refused_start cache_link

save_shots
boxes_show_text refused_box_no_cache refused_box_players_cache refused_box_shader_cache_link refused_box_cache_link
echo "PASS [another_users_home_play]: snapshots in $artefacts"
