#!/usr/bin/env bash
# A start whose per-user folders another user may change by a way the mode
# bits do not show uses nothing of them, in the real program with the
# repository's own start script and data, on a virtual display, driven by
# xdotool at a person's pace. Two starts, each in a home of its own:
#
# - root's own start, whose application-data folder has an access list
#   entry that lets "nobody" write it: nobody has put a data/ of its own
#   there, with options of its own;
# - the start of the player "nobody", whose application-data folder is of
#   mode 0775 and of its own group "nogroup", which is also the primary
#   group of _apt (and sync), though the group database names no member:
#   _apt has put a data/ of its own there.
#
# Each start finds the way another user's before it opens anything there:
# its log goes to the standard error, which names the folder, who else may
# change it and what to do, and one box ("Not your folders") says the same
# over the black screen. Return closes the box and ends the game. Not one
# entry below the home has changed, nor the home itself, and nothing of the
# other user's files was read.
#
#   another_users_way_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script another_users_way_play "$@"
fail() { save_shots; e2e_fail another_users_way_play "$*"; }
[ "$(id -u)" = 0 ] || { echo "SKIP [another_users_way_play]: needs root to start as other users"; exit 0; }
need_tools setpriv setfacl
shipped_game
# Every user walks to the homes below the scratch folder.
chmod 755 "$work"

# A home of its own for each start, under the scratch folder.
home_of() {
  export HOME="$work/$1"
  export XDG_DATA_HOME="$HOME/.local/share"
  export XDG_DOCUMENTS_DIR="$HOME/Documents"
  user_folder="$XDG_DATA_HOME/Quillomat"
  mkdir -p "$HOME"
}

# Runs the command as the user, with the user's primary group alone.
as_user() {
  local user="$1"
  shift
  setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups "$@"
}

# The other user puts a data/ of its own in place of the player's, with
# options of its own that the start must never read.
swap_data() {
  as_user "$1" sh -c 'mv "$1/data" "$1/data.players" && mkdir -p "$1/data/dev" &&
    printf "<GameOptions><fullscreen>0</fullscreen><showWelcomeMessage>0</showWelcomeMessage><musicVolume>0.111</musicVolume></GameOptions>\n" \
      > "$1/data/dev/gameoptions.xml"' swap "$user_folder" || fail "$1 could not put its data/ in place of the player's"
}

# The start is refused: the standard error and the box say why, and the
# box comes to rest; Return ends the game; nothing changed below the home.
refused_start() {
  local name="$1" said="$2" before after
  before="$(entries_below "$HOME")"
  printf '%s\n' "$before" > "$artefacts/${name}_before.txt"
  wait_log "$said" || fail "the standard error does not say who else may change the folder"
  wait_log "Message box: Not your folders - " || fail "no box said that the folders are not the runner's"
  grep -F "Message box: Not your folders - " "$log" | grep -qF "other users may change" ||
    fail "the box does not say that other users may change the folder"
  wait_log "Pop-up in place" || fail "the box did not come to its place"
  settled_snapshot "$name"
  keep "$name"
  # A person reads the box, then answers it.
  sleep 1
  hand_key Return
  program_end "the $name start after Return"
  cp "$log" "$artefacts/${name}_output.txt"
  after="$(entries_below "$HOME")"
  printf '%s\n' "$after" > "$artefacts/${name}_after.txt"
  [ "$after" = "$before" ] || fail "the $name start changed entries below the home: $(diff <(echo "$before") <(echo "$after"))"
  grep -qF "0.111" "$log" && fail "the $name start read the other user's options"
  grep -qE "Not following the link|Could not save|Loaded level" "$log" && fail "the $name start reached into the folders"
  [ -e "$user_folder/log.txt" ] && fail "the $name start wrote a log in the folders"
  return 0
}

# --- root's own folder, which an access list entry lets nobody write ---------

home_of root_home
game_options fullscreen=0 showWelcomeMessage=0
acl_said="$(setfacl -m u:nobody:rwx "$user_folder" 2>&1)"
if [ -n "$acl_said" ] && printf '%s' "$acl_said" | grep -qi "not supported"; then
  echo "SKIP [another_users_way_play]: the file system of $work keeps no access lists; the access list start is left out"
else
  [ -z "$acl_said" ] || fail "setfacl: $acl_said"
  swap_data nobody
  log="$work/output"
  start_game
  refused_start access_list "Quillomat runs as root, but $user_folder may be changed by other users (the user nobody, by its access list): make it writable by root alone (chmod go-w), or start it with its folders elsewhere"
fi

# --- the player's home of a group that is other users' primary group ---------

home_of players_home
game_options fullscreen=0 showWelcomeMessage=0
give_home_to_player
chmod 775 "$user_folder"
[ "$(stat -c %G "$user_folder")" = nogroup ] || fail "the player's folder is not of the group nogroup"
swap_data _apt
log="$work/output_player"
start_as_player "$log" "$requests/player"
window="$(wait_window '^Quillomat$')" || fail "the player's start showed no window"
refused_start primary_group "Quillomat runs as nobody, but $user_folder may be changed by other users (the group nogroup, the primary group of "

save_shots
boxes_show_text primary_group $([ -f "$artefacts/access_list.png" ] && echo access_list)
echo "PASS [another_users_way_play]: snapshots in $artefacts"
