#!/usr/bin/env bash
# The level editor of the game as it ships (the repository's own start
# script and data) as a player meets its details, played with xdotool at a
# person's pace on a German keyboard layout: the main menu's Level Editor
# opens the editor on a new level, where O and T pressed while it opens put
# the ball and a star at the pointer, and once the advanced toolbar has slid
# away nothing of it shows at the bottom. The ball is dragged out of the
# toolbar; B and a right stroke across the level's own hill (art the eraser
# must not take) leave the hill whole, as it still is after a test run (the
# play button, then Escape). Ctrl+S asks for a name: over the dialog the
# level's pencil gives way to the system's pointer; an empty name, one with
# "/" and ".." are refused with the reason under the name input. Letters
# beyond A to Z go into the name as they are typed: the keyboard's own Ü,
# and the é of "Café" typed with the dead accent key, which BackSpace takes
# whole before "e" is typed in its place. Keys whose meaning changes
# between press and release: the é a typing tool types, the Ö held and let
# go on another layout and the z held while the layout changed each type
# nothing more after their release. The name "ÜCafe" with the é's, the ö's
# and the z's saves the level. Snapshots of finished frames are kept as
# PNG pictures in the artefact folder and checked.
#
#   editor_details_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script editor_details_play "$@"
source "$repo/tests/e2e/editor_lib.sh"
need_tools setxkbmap
# Whatever was snapshotted is kept as pictures, also when a step fails.
on_exit() {
  save_shots
}

shipped_game
game_options fullscreen=0 showWelcomeMessage=0 playOffline=1
# A keyboard with letters beyond A to Z: its Ü comes as a key of its own,
# its acute accent as a dead key before the letter.
setxkbmap -layout de || fail "the display took no German layout"

# Python's answer on two snapshots: the count of pixels of the rectangle
# that are not the paper (ink), or that differ between the two.
ink_of() {
  python3 - "$run_dir/shot_$1.rgba" "$2" "$3" "$4" "$5" <<'INK'
import sys
from snapshots import is_paper, pixels, read_snapshot
shot = read_snapshot(sys.argv[1])
left, top, width, height = (int(v) for v in sys.argv[2:6])
print(sum(not is_paper(colour) for colour in pixels(shot, left, top, width, height)))
INK
}
changed_between() {
  python3 - "$run_dir/shot_$1.rgba" "$run_dir/shot_$2.rgba" "$3" "$4" "$5" "$6" <<'CHANGED'
import sys
from snapshots import pixels, read_snapshot
a, b = (read_snapshot(p) for p in sys.argv[1:3])
left, top, width, height = (int(v) for v in sys.argv[3:7])
print(sum(sum(abs(p - q) for p, q in zip(x, y)) > 60
          for x, y in zip(pixels(a, left, top, width, height), pixels(b, left, top, width, height))))
CHANGED
}

# --- The editor on a new level: the advanced toolbar slides away. ----------
start_game
main_menu_from_logo
open_editor
# O and T while the editor is still opening: O before the pointer has moved
# in the editor puts the ball where the pointer rests (where Level Editor
# was clicked), T after a glide the star where the pointer went. The editor
# zooms in as it opens, and what is put down zooms with the level: each
# shows between where its point lay before the zoom and where it lies after.
edit_step "O put no ball in" hand_key o
hand_glide 522 503 880 200
edit_step "T put no star in" hand_key t
xdotool mousemove --window "$window" 500 300
sleep 1
settled_snapshot editor
keep editor
[ "$(red_in editor 498 415 46 110)" -gt 300 ] || fail "O while the editor opened did not put the ball where the pointer rested"
[ "$(yellow_in editor 807 149 98 76)" -gt 100 ] || fail "T while the editor opened did not put the star where the pointer was"
# The desk shows below the toolbars, between the drawing tools and the play
# button, where the hidden toolbar's top edge peeked in as a white bar.
paper="$(python3 - "$run_dir/shot_editor.rgba" <<'PAPER'
import sys
from snapshots import is_paper, pixels, read_snapshot
print(sum(is_paper(colour) for colour in pixels(read_snapshot(sys.argv[1]), 440, 759, 183, 9)))
PAPER
)"
[ "$paper" -lt 50 ] || fail "the hidden advanced toolbar shows at the bottom: $paper paper pixels below the toolbars"

# --- The eraser across the level's hill. ------------------------------------
# The hill's line crosses x 420 a little below y 350.
hill_before="$(ink_of editor 412 330 16 70)"
[ "$hill_before" -gt 100 ] || fail "no hill where the new level has it: $hill_before ink pixels"
# The ball out of the basic toolbar, far from the hill, for the test run.
edits="$(log_count "$undo_line")"
hand_glide 500 300 188 714
hand_drag 188 714 188 654 250 200
wait_log "AddBallOnDrag(" || fail "no ball was dragged out of the toolbar"
wait_edit "$edits" "the ball was not put down"
hand_glide 250 200 900 160
hand_key b
hand_rub 420 310 420 480
hand_glide 420 480 900 160
sleep 1
settled_snapshot hill_erased
keep hill_erased
hill_erased="$(ink_of hill_erased 412 330 16 70)"

# A test run from the play button, and Escape back to editing.
runs="$(log_count "$run_started")"
hand_click 695 713
wait_more "$run_started" "$runs" || fail "the play button did not start a test run"
hand_glide 695 713 900 160
sleep 1
ends="$(log_count "$run_ended")"
hand_key Escape
wait_more "$run_ended" "$ends" || fail "Escape did not end the test run"
settled_snapshot after_run
keep after_run
hill_after_run="$(ink_of after_run 412 330 16 70)"
# The hill's pale line is drawn anew after the stroke and after the run, and
# its count of ink pixels moves by up to a sixth from one drawing to the next
# (117 against 137 seen on a busy machine); the 20-pixel eraser along x 420
# leaves none of it in the strip, so the counts must agree within half.
[ "$((hill_erased * 2))" -ge "$hill_before" ] \
  || fail "the eraser cut the level's hill on the screen: $hill_erased ink pixels where it had $hill_before"
[ "$((hill_after_run * 2))" -ge "$hill_erased" ] && [ "$hill_after_run" -le "$((hill_erased * 2))" ] \
  || fail "the hill after the test run ($hill_after_run ink pixels) is not the hill the editor showed ($hill_erased)"

# --- The save dialog. -------------------------------------------------------
dialogs="$(log_count "SaveFileDialog")"
menus="$(log_count "$menu_placed")"
hand_key ctrl+s
wait_more "SaveFileDialog" "$dialogs" || fail "Ctrl+S on a new level did not ask for a name"
wait_more "$menu_placed" "$menus" || fail "the pause menu did not come with the save dialog"
# The pointer rests on the card's margin, then lower down: a pointer that
# the game draws would show in the first place in one picture only.
hand_glide 900 160 300 250
sleep 1
snapshot pointer_high
keep pointer_high
hand_glide 300 250 300 420
sleep 1
snapshot pointer_low
drawn="$(changed_between pointer_high pointer_low 295 175 80 80)"
[ "$drawn" -lt 40 ] || fail "the game draws its pencil over the save dialog: $drawn pixels change where the pointer rested"

# Names the level cannot be saved under: each is refused with its reason
# under the name input, and Backspace takes back what the input holds.
refusals=(
  "|0|Type a name for the level."
  "a/b|3|A name cannot hold / or \\."
  "..|2|A name cannot be . or .."
)
refused=0
for refusal in "${refusals[@]}"; do
  IFS='|' read -r name held reason <<< "$refusal"
  refused=$((refused + 1))
  before="$(log_count "CFileDialogWindow - the name is not saved: $reason")"
  [ -z "$name" ] || hand_type "$name"
  hand_key Return
  wait_more "CFileDialogWindow - the name is not saved: $reason" "$before" \
    || fail "\"$name\" was not refused with the reason \"$reason\""
  snapshot "refused_$refused"
  for ((i = 0; i < held; i++)); do
    hand_press BackSpace
  done
done
[ -z "$(ls "$HOME/Documents/Quillomat/My Levels/" 2>/dev/null)" ] || fail "a refused name saved a file: $(ls "$HOME/Documents/Quillomat/My Levels/")"

# The name input at (351, 528), 322 x 26.
name_ink() { ink_in "$1" 351 528 322 26; }

# Letters beyond A to Z go into the name as they are typed, with no reason
# under the input (at (351, 558)): the keyboard's own Ü, and the é of
# "Café" typed with the dead accent key; BackSpace takes the é whole and
# "e" is typed in its place.
snapshot before_letters
hand_type "Ü"
snapshot typed_letter
[ "$(name_ink typed_letter)" -gt "$(($(name_ink before_letters) + 20))" ] || fail "the keyboard's Ü does not show in the name"
hand_type Caf
hand_key dead_acute
hand_key e
snapshot typed_accent
[ "$(ink_in typed_accent 351 558 337 21)" -lt 10 ] || fail "a reason shows under the name input after a letter beyond A to Z"
hand_key BackSpace
snapshot accent_backspace
caf_accent="$(name_ink typed_accent)"
caf="$(name_ink accent_backspace)"
[ "$caf" -lt "$caf_accent" ] || fail "BackSpace after the é took no letter that the input shows: $caf_accent ink pixels before, $caf after"
gone="$(log_count "$menu_gone")"
hand_type e
snapshot name_typed

# Keys whose meaning changes between their press and their release. A
# typing tool's é: the tool lends a spare key the letter for one press and
# takes it back, and the game reads the release after that (see
# typing_tool.py). Each press types the é (again and again, as a held key,
# when the game is slow to show it), and once the key is let go nothing
# more of it comes.
for press in 1 2; do
  tool_letter eacute 351 528 322 26 || fail "the é a typing tool typed does not show in the name (press $press)"
  snapshot tool_released
  sleep 1
  snapshot tool_accent
  released="$(name_ink tool_released)"
  later="$(name_ink tool_accent)"
  [ "$later" -le "$((released + 5))" ] \
    || fail "the é of a typing tool went on typing after its release: $released ink pixels in the name, $later a second later (press $press)"
done
# The keyboard's Ö held until the game shows it (and typed again and again
# while the game is slow to show it), and let go after the layout became
# the US one, on which the key is a semicolon, types no more.
ink_changes 351 528 322 26 xdotool keydown --window "$window" odiaeresis || fail "the held Ö did not show in the name"
setxkbmap -layout us || fail "the display took no US layout"
xdotool keyup --window "$window" semicolon
snapshot held_letter_released
sleep 1
snapshot after_held_letter
released="$(name_ink held_letter_released)"
later="$(name_ink after_held_letter)"
[ "$later" -le "$((released + 5))" ] \
  || fail "the Ö held and let go on another layout went on typing after its release: $released ink pixels in the name, $later a second later"
# The German z, held and let go once the US layout made the key a y: its
# release ends its repeat, and after a moment the name has no more z.
setxkbmap -layout de || fail "the display took no German layout"
ink_changes 351 528 322 26 xdotool keydown --window "$window" z || fail "the held z did not show in the name"
snapshot key_held
setxkbmap -layout us || fail "the display took no US layout"
xdotool keyup --window "$window" y
snapshot held_key_released
sleep 1
snapshot after_held_key
released="$(name_ink held_key_released)"
later="$(name_ink after_held_key)"
[ "$later" -le "$((released + 5))" ] \
  || fail "the z held while the layout changed went on typing after its release: $released ink pixels in the name, $later a second later"
hand_key Return
# The name is "ÜCafe", the é's of the typing tool's two presses, the ö's
# typed while the Ö was down and the z's typed while the z was.
saved_name() {
  saved="$(find "$HOME/Documents/Quillomat/My Levels" -maxdepth 1 -name 'ÜCafe*.png' -print -quit 2>/dev/null)"
  [ -n "$saved" ]
}
wait_for 30 saved_name || fail "the level was not saved as ÜCafe with the letters typed after it: $(ls "$HOME/Documents/Quillomat/My Levels/" 2>/dev/null)"
[[ "$(basename "$saved")" =~ ^ÜCafeéé+ö+z+\.png$ ]] || fail "the level was saved as $(basename "$saved")"
wait_more "$menu_gone" "$gone" || fail "the pause menu did not go after the save"

# Quit to Menu, and the main menu's Quit.
quit_the_game
# A new level has no ball until one is put in: no fault of the level.
no_error_lines
echo "hill ink: $hill_before before, $hill_erased erased across, $hill_after_run after the test run" > "$artefacts/figures.txt"
echo "PASS [editor_details_play]: snapshots in $artefacts"
