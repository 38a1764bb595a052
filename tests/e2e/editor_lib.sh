# Steps of the end-to-end scripts that play the level editor of the game as
# it ships. Sourced after e2e_lib.sh and play_setup; the steps run with
# "$window" set (start_game) and "$saved", the picture file the level is
# saved as in the player's "My Levels" folder.
#
#   undo_line, menu_placed, menu_gone
#       the log lines of the editor taking a snapshot of its level after
#       each edit, of its pause menu come into its place and of the menu
#       slid away
#   run_started, run_ended
#       the log lines of the editor's test run starting (the play button,
#       F5) and ending (Escape, F5 again), back to editing
#   wait_edit <count> <message>
#       waits until the log holds more than <count> edit snapshots (the
#       action is done); fails with the message when none comes
#   edit_step <message> <command>...
#       runs the command (a player's action in the editor) and waits until
#       the editor has taken one more snapshot of its level (wait_edit)
#   open_editor
#       the main menu's Level Editor, and waits until the editor has loaded
#       its new level
#   keep_level <name>
#       keeps the objects of the level the picture "$saved" carries
#       (level_picture.py objects) as "$work/level_<name>.txt" and in the
#       artefact folder; fails when the picture carries no level
#   save_new_level <level name> [snapshot prefix]
#       Ctrl+S on a level that has no file yet: the pause menu comes with
#       its save dialog, the name is typed and Return saves the level as
#       "$saved"; waits until the file is there and the menu has slid away.
#       With a prefix it snapshots the dialog as "<prefix>dialog" and the
#       typed name as "<prefix>name"
#   level_names
#       prints what the folder of "$saved" holds, each name quoted, for the
#       message of a save that did not come
#   save_in_place <name>
#       Ctrl+S on the player's own level: waits until the editor has saved
#       it and the file "$saved" is written anew, and keeps its level
#       (keep_level <name>)
#   pause_menu [snapshot name]
#       Escape, and waits until the pause menu is in its place; snapshots it
#       when a name is given (its shades never hold still: a settled
#       snapshot would wait for ever)
#   load_first_level <x> <y>
#       from the pause menu in its place: Load Level opens the load dialog
#       (snapshot "load_dialog") and a click on its first entry loads that
#       level; the pointer glides away to the point, and the step waits until
#       the menu has slid away
#   quit_to_menu
#       from the pause menu in its place: Quit to Menu leaves the editor and
#       waits until the main menu has come back (the second time in the run)
#   no_error_lines [<from> <to> <text>]
#       fails when the log has an error line ("<!> "), but for lines with the
#       text after line <from> of the log and up to line <to> (what the game
#       says of a level it plays, which the editor handed it as it was)
#   quit_the_game
#       from the editor: Escape, Quit to Menu and the main menu's Quit; waits
#       until the program has ended by itself (program_end)
#   yellow_in <snapshot> <x> <y> <w> <h>
#       the number of yellow star pixels in a rectangle of a snapshot
#   red_in <snapshot> <x> <y> <w> <h>
#       the number of red ball pixels in a rectangle of a snapshot
#   play_and_kick <name>
#       F6 plays "$saved" in the game (snapshot "game_start"); a click on
#       the ball of the objects kept as <name> (keep_level) kicks it to the
#       right, and the step waits until the level ends: "$won" is 1 then,
#       else 0 (snapshot "game_end")
#   dot_at <snapshot> <x> <y>
#       the number of pixels of a pin's dot within 5 pixels of the display
#       point: each of the pin pictures has its rim and point darker than
#       the ball's red (which is brighter than 170 in red) and than the
#       paper, and the ball has no such pixels so near its middle
#   look <name>
#       a settled snapshot, kept as a picture
#
# The hand of a script that sets "$pointer_x" and "$pointer_y" (where the
# pointer is) and the array "rest" (a place away from everything):
#   glide_to <x> <y>
#       the pointer glides from where it is to the point
#   key_at <message> <key> <x> <y>
#       an edit: the key pressed at the point (edit_step), and the pointer
#       back at rest

undo_line="Profiler UpdateUndoState()"
menu_placed="CEditorMenu - in place"
menu_gone="CLevelEditorTask - the menu is gone"
run_started="CLevelEditor - test run started"
run_ended="CLevelEditor - test run ended, editing again"

wait_edit() {
  wait_more "$undo_line" "$1" || fail "$2"
}

edit_step() {
  local message="$1" edits
  shift
  edits="$(log_count "$undo_line")"
  "$@"
  wait_edit "$edits" "$message"
}

open_editor() {
  local loads
  loads="$(log_count "$undo_line")"
  hand_click 522 503
  wait_log 'CQuilloMainMenuTask - leaving: Game::StartSubTask( Editor, "data/editor/empty_level.xml" );' \
    || fail "Level Editor did not leave the menu"
  wait_edit "$loads" "the editor did not load its level"
}

keep_level() {
  python3 "$e2e_dir/level_picture.py" objects "$saved" > "$work/level_$1.txt" || fail "the saved picture holds no level"
  cp "$work/level_$1.txt" "$artefacts/"
}

save_new_level() {
  local prefix="${2:-}" dialogs menus
  dialogs="$(log_count "SaveFileDialog")"
  menus="$(log_count "$menu_placed")"
  hand_key ctrl+s
  wait_more "SaveFileDialog" "$dialogs" || fail "Ctrl+S on a new level did not ask for a name"
  wait_more "$menu_placed" "$menus" || fail "the pause menu did not come with the save dialog"
  [ -z "$prefix" ] || snapshot "${prefix}dialog"
  hand_type "$1"
  [ -z "$prefix" ] || snapshot "${prefix}name"
  save_typed_name
}

# The open pause menu's Save Level, which asks for a name whether the level
# has one or not: the save dialog opens, and the pointer leaves its rows.
save_level_dialog() {
  local dialogs
  dialogs="$(log_count "SaveFileDialog")"
  hand_click 511 341
  wait_more "SaveFileDialog" "$dialogs" || fail "Save Level did not open the save dialog"
  hand_glide 511 341 500 500
}

# Return in the save dialog: the level is saved as $saved and the pause menu
# goes.
save_typed_name() {
  local gone
  gone="$(log_count "$menu_gone")"
  hand_key Return
  wait_for 30 test -f "$saved" || fail "the level was not saved as $saved; $(level_names)"
  wait_more "$menu_gone" "$gone" || fail "the pause menu did not go after the save"
}

# What the player's level folder holds, for a failure message: the name of
# each file in it as Python writes a text (a control character shows as its
# escape), or that it holds none.
level_names() {
  python3 - "$(dirname "$saved")" <<'NAMES'
import os
import sys
folder = sys.argv[1]
try:
    names = sorted(os.listdir(folder))
    print(f"{folder} holds " + (", ".join(repr(name) for name in names) if names else "no file"))
except OSError as error:
    print(f"{folder} cannot be listed: {error.strerror}")
NAMES
}

# Whether the file is there under another inode than the one given: the
# editor writes a level to a new file and renames it over the old one.
file_replaced() {
  local now
  now="$(stat -c %i "$1" 2>/dev/null)" && [ "$now" != "$2" ]
}

save_in_place() {
  local saves inode
  saves="$(log_count "Update meta data done")"
  inode="$(stat -c %i "$saved")"
  hand_key ctrl+s
  wait_more "Update meta data done" "$saves" || fail "Ctrl+S did not save the level"
  wait_for 30 file_replaced "$saved" "$inode" || fail "Ctrl+S did not write $saved"
  keep_level "$1"
}

pause_menu() {
  local menus
  menus="$(log_count "$menu_placed")"
  hand_key Escape
  wait_more "$menu_placed" "$menus" || fail "Escape did not bring the pause menu"
  [ -z "${1:-}" ] || snapshot "$1"
}

load_first_level() {
  local dialogs loads gone
  dialogs="$(log_count "OpenFileDialog")"
  hand_click 511 291
  wait_more "OpenFileDialog" "$dialogs" || fail "Load Level did not open the dialog"
  snapshot load_dialog
  loads="$(log_count "$undo_line")"
  gone="$(log_count "$menu_gone")"
  hand_click 511 216
  wait_edit "$loads" "the level was not loaded from the dialog"
  hand_glide 511 216 "$1" "$2"
  wait_more "$menu_gone" "$gone" || fail "the pause menu did not go after the level was loaded"
}

quit_to_menu() {
  hand_click 511 541
  wait_log "CLevelEditorTask - Game::StartSubTask( Menu )" || fail "the editor did not leave for the menu"
  main_menu_after 1 "the main menu did not come back"
}

play_and_kick() {
  local kicks ball_x ball_y
  hand_key F6
  wait_log "CLevelEditorTask - Game::StartSubTask( Game, \"$saved\", 1 )" || fail "F6 did not hand the saved level to the game"
  wait_log "Loaded level: $saved" || fail "the game did not load the saved level"
  settled_snapshot game_start
  read -r ball_x ball_y < <(python3 - "$work/level_$1.txt" <<'BALL'
import sys
from level_picture import played_display
for line in open(sys.argv[1]):
    words = line.split()
    if words[:2] == ["body", "da_ball"]:
        x, y = played_display(float(words[2]), float(words[3]))
        print(round(x), round(y))
        break
BALL
)
  [ -n "${ball_x:-}" ] || fail "the saved level has no ball"
  kicks="$(log_count "CPhysicsTask - ball kicked to the right")"
  hand_click "$ball_x" "$ball_y"
  wait_more "CPhysicsTask - ball kicked to the right" "$kicks" || fail "the click did not kick the ball"
  # The level ends once the star it shows is taken; a star left hidden
  # keeps it going (the wait fails, and the caller's checks say so).
  won=0
  wait_log "CPhysicsTask - level end: every star collected" 600 && won=1
  snapshot game_end
}

quit_the_game() {
  pause_menu
  quit_to_menu
  hand_click 522 690
  wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken"
  program_end
}

no_error_lines() {
  local errors
  errors="$(awk -v from="${1:-0}" -v to="${2:-0}" -v text="${3:-}" \
    '/^<!> / && !(text != "" && NR > from && NR <= to && index($0, text)) { print NR ": " $0 }' "$log")"
  [ -z "$errors" ] || fail "the log has error lines: $errors"
}

# The pixels of a rectangle of a snapshot in a colour range.
colour_in() {
  python3 - "$run_dir/shot_$1.rgba" "$2" "$3" "$4" "$5" "$6" <<'COLOUR'
import sys
from snapshots import pixels, read_snapshot
shot = read_snapshot(sys.argv[1])
x, y, w, h = map(int, sys.argv[2:6])
colours = {
    "yellow": lambda r, g, b: r > 200 and g > 160 and b < 120,
    "red": lambda r, g, b: r > 170 and g < 90 and b < 90,
}
print(sum(1 for r, g, b in pixels(shot, x, y, w, h) if colours[sys.argv[6]](r, g, b)))
COLOUR
}
yellow_in() { colour_in "$@" yellow; }
red_in() { colour_in "$@" red; }

dot_at() {
  python3 - "$run_dir/shot_$1.rgba" "$2" "$3" <<'DOT'
import sys
from snapshots import pixel, read_snapshot
shot = read_snapshot(sys.argv[1])
cx, cy = int(sys.argv[2]), int(sys.argv[3])
print(sum(1 for y in range(cy - 5, cy + 6) for x in range(cx - 5, cx + 6)
          if (x - cx) ** 2 + (y - cy) ** 2 <= 25 and max(pixel(shot, x, y)) < 170))
DOT
}

look() {
  settled_snapshot "$1"
  keep "$1"
}

glide_to() {
  hand_glide "$pointer_x" "$pointer_y" "$1" "$2"
  pointer_x="$1" pointer_y="$2"
}

key_at() {
  glide_to "$3" "$4"
  edit_step "$1" hand_key "$2"
  glide_to "${rest[@]}"
}
