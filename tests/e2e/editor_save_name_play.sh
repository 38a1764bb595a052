#!/usr/bin/env bash
# A name typed into the level editor's save dialog at once, in the game as it
# ships (the repository's own start script and data), played with xdotool at
# a person's pace from the main menu's Level Editor: Ctrl+S on the new level,
# and the name typed as soon as the dialog is asked for, while the pause
# menu still slides in behind it. The name holds a capital, a doubled letter,
# spaces and the letters of the editor's keys (P, B, O, F, T, W, C), and
# Return follows its last word at the same pace: every key is the name's, in
# order, none lost, and none reaches the editor under the dialog, also in
# the frame of the Return that takes the dialog away; the editor saves the
# empty level it had under that name. The dialog with the name typed so far
# is kept as a picture in the artefact folder.
#
#   editor_save_name_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script editor_save_name_play "$@"
source "$repo/tests/e2e/editor_lib.sh"
on_exit() {
  save_shots
}

shipped_game
game_options fullscreen=0 showWelcomeMessage=0 playOffline=1
name="Pebble of two cows"
saved="$HOME/Documents/Quillomat/My Levels/$name.png"

start_game
main_menu_from_logo
open_editor
# The pointer rests on the level's ground, where O, T, W and P would put
# their objects.
hand_glide 522 503 500 598
settled_snapshot editor

edits="$(log_count "$undo_line")"
dialogs="$(log_count "SaveFileDialog")"
menus="$(log_count "$menu_placed")"
gone="$(log_count "$menu_gone")"
lines="$(wc -l < "$log")"
# The hand goes on typing as soon as the dialog is asked for, without the
# pause of hand_key.
xdotool key --window "$window" ctrl+s
wait_more "SaveFileDialog" "$dialogs" || fail "Ctrl+S on a new level did not ask for a name"
# Whether the first key came before the menu was in its place says how the
# run went; a quiet machine may slide the menu in before the hand moves.
if more_lines "$menu_placed" "$menus"; then
  echo "the pause menu was in its place before the first key"
else
  echo "the first key came while the pause menu slid in"
fi
hand_type "${name% *}"
wait_more "$menu_placed" "$menus" || fail "the pause menu did not come with the save dialog"
keep_shot typed
# The last word and its Return in one go, a tenth of a second from key to
# key as hand_type types, through the same extension: on a slow frame
# letters of the word come in the frame of the Return that takes the dialog
# away.
xdotool type --delay 100 -- " ${name##* }"
sleep 0.1
hand_press Return
wait_for 30 test -f "$saved" || fail "the level was not saved as $saved; $(level_names)"
wait_more "$menu_gone" "$gone" || fail "the pause menu did not go after the save"
keep_level saved

python3 - "$saved" "$work/level_saved.txt" <<'EMPTY' || fail "a key of the name reached the editor under the dialog"
import sys
import xml.etree.ElementTree as ET
from level_picture import level_text
level = ET.fromstring(level_text(sys.argv[1]))
errors = [f"the level holds {len(list(level.iter(tag)))} {tag}" for tag in ("WallPin", "UserPin", "Collectable")
          if list(level.iter(tag))]
errors += [line.strip() for line in open(sys.argv[2]) if line.split()[:2] == ["body", "da_ball"]]
for error in errors:
    print(error)
sys.exit(1 if errors else 0)
EMPTY
[ "$(log_count "$undo_line")" -eq "$edits" ] || fail "a key of the name changed the level under the dialog"
tail -n +"$((lines + 1))" "$log" | grep -F -e "$run_started" -e "no test run is started again" &&
  fail "the space of the name reached the editor under the dialog"
echo "PASS [editor_save_name_play]: snapshots in $artefacts"
