#!/usr/bin/env bash
# A start as another user with the player's home (sudo) leaves running.lock
# and log.txt behind that the player may not write; the player's next start
# in the game as it ships (the repository's own start script and data), in a
# home of its own, on a virtual display, driven by xdotool at a person's
# pace. The player is "nobody", who exists on every Debian system; run as
# root, the script makes the files left behind root's.
#
# The player's copy, started in a sandbox (a PID namespace of its own),
# puts the unusable lock file and log.txt aside and makes new ones of its
# own: no box comes, the logo does, and Escape leads to the main menu. A
# second copy started then, outside the sandbox, finds the new lock held:
# its box says that the game is already open, and Return ends it with
# status 0; Quit in the main menu ends the player's copy. The other user's
# log is kept aside as it was. A last start, after the other
# user took the folder as well and the one that holds it, so that the
# player can neither write it nor move it aside (its data/ still the
# player's), as a new player whose id has yet to be saved, gets no lock at
# all and cannot save the id: its first box says so together with where its
# log goes, and once Return has closed it, the box of the id comes; Return
# closes that too and the game plays on.
#
#   another_users_files_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script another_users_files_play "$@"
fail() { save_shots; e2e_fail another_users_files_play "$*"; }
[ "$(id -u)" = 0 ] || { echo "SKIP [another_users_files_play]: needs root to leave another user's files"; exit 0; }
need_tools setpriv unshare
shipped_game
game_options fullscreen=0 showWelcomeMessage=0

# The player owns the home and everything in it but what the other start
# left: a lock file only it may open and a log only it may write.
give_home_to_player
lock_file="$user_folder/running.lock"
: > "$lock_file"
chmod 600 "$lock_file"
printf 'the other start'"'"'s log\n' > "$log"
chmod 644 "$log"
other_log="$(cat "$log")"

# Each copy runs as the player; its log lines are on its standard error.
# The player's copy writes a log.txt of its own. Where no PID namespace can
# be made (a container that refuses it), it starts as any start does.
sandbox=sandbox
unshare --pid --fork --mount-proc true 2> /dev/null ||
  { sandbox=""; echo "NOTE [another_users_files_play]: no PID namespace can be made here, the player's copy starts outside a sandbox"; }
start_as_player "$work/output" "$requests/first" "$sandbox"
first="$runner"
window="$(wait_window '^Quillomat$')" || fail "the player's copy showed no window"
first_window="$window"
wait_log "is kept as $lock_file.aside and a new one is used" || fail "the unusable lock file was not put aside"
wait_log "The log file $log could not be written (a start as another user or a link may leave such): it is kept as $log.aside and a new one is used" ||
  fail "the other user's log.txt was not put aside"
wait_log "CQuilloMainMenuTask - logo" || fail "the game did not go on to its logo"
settled_snapshot start_without_box
keep start_without_box
grep -qF "CQuilloManagerTask - the player is told" "$log" && fail "a box came over the logo"
[ "$(log_count "Message box:")" = 0 ] || fail "a box came at the start"
[ "$(stat -c %U "$lock_file")" = nobody ] || fail "the new lock file is not the player's"
[ "$(stat -c %U "$lock_file.aside")" = root ] || fail "the other user's lock file was not kept aside"
[ "$(stat -c %U "$log")" = nobody ] || fail "the new log.txt is not the player's"
# A person looks at the logo, then goes on to the menu.
sleep 1
hand_key Escape
wait_log "CQuilloMainMenuTask - menu" || fail "Escape did not end the logo in the main menu"

# --- a second copy beside it -------------------------------------------------

# The helpers look at the second copy's output, window and pictures while
# they run for it.
log="$work/output_second"
start_as_player "$log" "$requests/second"
other_window() {
  xdotool search --onlyvisible --name '^Quillomat$' 2>/dev/null | grep -vx "$first_window" | tail -n 1
}
wait_for 300 other_window > /dev/null || fail "the second copy showed no window"
window="$(other_window)"
wait_log "another copy of the game runs for this player" || fail "the second copy did not find the player's copy"
wait_log "Pop-up in place" || fail "the second copy showed no box"
settled_snapshot second_box
keep second_box
sleep 1
hand_key Return
program_end "the second copy after Return"
cp "$log" "$artefacts/second_log.txt"

runner="$first" log="$user_folder/log.txt" VORN_SNAPSHOT_REQUEST="$requests/first" window="$first_window"
# The player goes back to the first copy's window and quits it.
xdotool windowraise "$window"
xdotool windowfocus "$window"
sleep 1
hand_glide 400 500 522 690
hand_click 522 690
wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken in the player's copy"
program_end "the player's copy after Quit"
cp "$log" "$artefacts/first_log.txt"
[ "$(cat "$log.aside")" = "$other_log" ] || fail "the other user's log.txt was not kept aside as it was"

# --- no lock at all ----------------------------------------------------------

# The other user's start also took the folder, and the one above it: the
# folder cannot be made anew, its lock file and its log can be neither
# opened nor put aside, nor the player's id saved. The game plays all the
# same: one box says both, and the box of the id follows it.
mv "$lock_file.aside" "$lock_file"
mv "$user_folder/log.txt.aside" "$user_folder/log.txt"
rm -f "$user_folder/userid.txt"
chown root:root "$user_folder" "$XDG_DATA_HOME"
log="$work/output_third"
start_as_player "$log" "$requests/third"
window="$(wait_window '^Quillomat$')" || fail "the third start showed no window"
wait_log "could not be locked ($lock_file: Permission denied), so a second copy of the game would not be stopped" ||
  fail "the third start did not say that it has no lock"
wait_log "Pop-up in place" || fail "the third start showed no box"
grep -qF "The folder $user_folder is another user's (uid 0), and it cannot be moved aside" "$log" ||
  fail "the third start did not say that the other user's folder cannot be moved aside"
settled_snapshot no_lock_box
keep no_lock_box
no_lock="Message box: Please note - The game cannot stop a second copy from writing over this one: keep just this one open. Its log goes to the standard error."
not_saved="Message box: Not saved - Your player id could not be saved. The folder may not be written."
[ "$(log_count "Message box:")" = 1 ] && [ "$(log_count "$no_lock")" = 1 ] ||
  fail "the first box of the third start was not the one of the lock"
# A person reads the box and closes it; the box of the id comes next, in
# its turn, and waits for its own Return.
sleep 1
next_box hand_key Return
settled_snapshot not_saved_box
keep not_saved_box
[ "$(log_count "Message box:")" = 2 ] && [ "$(log_count "$not_saved")" = 1 ] ||
  fail "the box of the player id did not come after the one of the lock"
[ "$(log_count "Pop-ups closed")" = 0 ] || fail "the boxes of the start ended before the second was answered"
sleep 1
hand_key Return
wait_log "Pop-ups closed" || fail "Return did not close the second box of the start"
first_missing_line "$log" "(d) $no_lock" "(d) Pop-up in place" "(d) $not_saved" "(d) Pop-up in place" "(d) Pop-ups closed" \
  > /dev/null || fail "the two boxes of the start did not come one after the other"
kill -TERM "$runner"
program_end "the third start after SIGTERM"
cp "$log" "$artefacts/third_log.txt"

save_shots
boxes_show_text second_box no_lock_box not_saved_box
echo "PASS [another_users_files_play]: snapshots in $artefacts"
