#!/usr/bin/env bash
# Names with letters past ASCII in the game as it ships (the repository's
# own start script and data), on a virtual display with a German keyboard
# layout, played with xdotool at a person's pace. Each name is drawn as the
# same name without those letters is drawn, plus the letters: where such a
# letter took no room and showed nothing, the two would look alike.
#
# The box of files kept aside: the settings of a player whose data folder
# is "~/Jürgen Müller/ß ö ä" hold an effects volume that is no volume, and
# the box at the start names the folder they are kept in. A first start
# with the folder "~/Jrgen Mller/  " (the same without its letters) shows
# the same box; the box of the letters shows more ink, about as much as the
# font's sheet gives the letters, and the log names both folders whole.
#
# The editor's lists: in the second start the main menu's Level Editor
# opens the editor; its level is saved twice through the save dialog, as
# "Jrgen abcdx" and as "Jürgen aßböcädšx", typed on the German keys and the
# š on the Czech layout's (no letter twice in a row: the window layer takes
# a key pressed again at once for its repeat). The menu's Load Level lists
# both, one row under the other: the row of the letters reaches further
# right by the letters' widths in the font (read from the font's
# description) and holds their ink. Save Level, a click on each row and
# Return ask whether to save over the level, with its name as the
# question's title: the title of the letters is wider by their widths in
# the title's font. Return (No) keeps the level each time. Last the level
# is saved as "Test 中文 😀 x", its letters past the layout typed as a
# typing tool types them: no font holds them, the last lies beyond 16 bits,
# and each leaves a mark in the name input and stands in the saved name.
# Quit to Menu and the main menu's Quit end the program. Snapshots are kept
# as PNG pictures in the artefact folder.
#
#   letters_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script letters_play "$@"
source "$repo/tests/e2e/editor_lib.sh"
need_tools setxkbmap
# Whatever was snapshotted is kept as pictures, also when a step fails.
on_exit() {
  save_shots
}

shipped_game
# Keys for ü, ö, ä and ß.
setxkbmap -layout de || fail "the display took no German layout"
levels="$HOME/Documents/Quillomat/My Levels"
small_font="$repo/data/fonts/quillo_font_small.ogf"
title_font="$repo/data/fonts/quillo_font.ogf"

# The per-user data folder of the next start, in the home, so that the box
# names it from "~" whatever folder the test runs in.
data_folder() {
  export XDG_DATA_HOME="$HOME/$1"
  user_folder="$XDG_DATA_HOME/Quillomat"
  log="$user_folder/log.txt"
}

extent() {
  python3 "$e2e_dir/drawn_names.py" extent "$run_dir/shot_$1.rgba" "$2" "$3" "$4" "$5"
}

# Sets the variable $1 to the width or the ink ($2) of the text $4 in the
# font $3, as drawn_names.py reads them from the font's files; fails when
# it cannot.
font_figure() {
  local figure
  figure="$(python3 "$e2e_dir/drawn_names.py" "$2" "$3" "$4")" && [ "$figure" -gt 0 ] 2>/dev/null \
    || fail "no $2 of \"$4\" in $3: $figure"
  printf -v "$1" '%s' "$figure"
}

# A start whose settings are damaged, up to the box that names the folder
# they are kept in (snapshot <name>).
start_with_damaged_settings() {
  data_folder "$1"
  game_options fullscreen=0 showWelcomeMessage=0 playOffline=1 soundFxVolume=-2147483649
  start_game
  wait_log "CQuilloManagerTask - the player is told of the files kept aside: $user_folder/data/dev/gameoptions.xml.damaged" \
    || fail "the player was not told of the settings kept aside in $user_folder"
  wait_log "Pop-up in place" || fail "the box of the settings kept aside did not come"
  sleep 1
  settled_snapshot "$2"
  keep "$2"
  grep -F "Message box: " "$log" | grep -qF " The file is kept in ~/$1/Quillomat/data/dev." \
    || fail "the box did not name ~/$1 whole: $(grep -F "Message box:" "$log" | head -n 1)"
}

quit_from_menu() {
  hand_glide 400 500 522 690
  hand_click 522 690
  wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken at the $1 start"
  program_end "the $1 start"
}

# --- The first start: the folder without its letters. -----------------------
start_with_damaged_settings "Jrgen Mller/  " box_without_letters
main_menu_from_logo
quit_from_menu first

# --- The second start: the folder with its letters. ---------------------------
start_with_damaged_settings "Jürgen Müller/ß ö ä" box_with_letters
# The box's text on the long card.
read -r _ _ box_without < <(extent box_without_letters 299 283 424 118)
read -r _ _ box_with < <(extent box_with_letters 299 283 424 118)
font_figure letters_ink ink "$small_font" "üüßöä"
echo "the box's text: $box_without ink pixels without the letters, $box_with with them; their glyphs hold $letters_ink" > "$artefacts/figures.txt"
[ "$((box_with - box_without))" -ge "$((letters_ink / 2))" ] \
  || fail "the box does not show the folder's letters: $box_with ink pixels with them, $box_without without, the letters hold $letters_ink"
main_menu_from_logo

# --- The editor's lists. --------------------------------------------------------
open_editor
hand_glide 522 503 900 160
saved="$levels/Jrgen abcdx.png"
save_new_level "Jrgen abcdx" plain_
saved="$levels/Jürgen aßböcädšx.png"
pause_menu
save_level_dialog
# The German keys, and the š of the Czech layout's own key, read by the
# game before the layout changes back (the name input at (351, 528), 322
# x 26).
hand_type "Jürgen aßböcäd"
setxkbmap -layout cz || fail "the display took no Czech layout"
ink_changes 351 528 322 26 hand_type "š" || fail "the š of the Czech layout did not show in the name input"
setxkbmap -layout de || fail "the display took no German layout"
hand_type "x"
snapshot letters_name
save_typed_name

# The two rows of the load dialog: the first (the name without letters
# sorts first) at (351, 204), the second 31 lower, each 322 x 26; their
# text lies within their hand-drawn frames, 311 x 19 from (355, 207).
pause_menu
dialogs="$(log_count "OpenFileDialog")"
hand_click 511 291
wait_more "OpenFileDialog" "$dialogs" || fail "Load Level did not open the dialog"
hand_glide 511 291 900 700
sleep 1
snapshot load_dialog
keep load_dialog
read -r left_without right_without ink_without < <(extent load_dialog 355 207 311 19)
read -r left_with right_with ink_with < <(extent load_dialog 355 238 311 19)
[ "$left_without" != - ] && [ "$left_with" != - ] || fail "the load dialog lists no names in its first two rows"
font_figure widths width "$small_font" "üßöäš"
font_figure letters_ink ink "$small_font" "üßöäš"
grown=$((right_with - right_without))
echo "the load dialog's rows: ink from $left_without to $right_without ($ink_without pixels) without the letters, from $left_with to $right_with ($ink_with) with them; their glyphs are $widths wide and hold $letters_ink" >> "$artefacts/figures.txt"
[ "$left_with" -eq "$left_without" ] && [ "$grown" -ge $((widths - 1)) ] && [ "$grown" -le $((widths + 1)) ] \
  || fail "the row of the name with letters is not wider by their $widths pixels: ink from $left_without to $right_without without them, from $left_with to $right_with with them"
[ "$((ink_with - ink_without))" -ge "$((letters_ink / 2))" ] \
  || fail "the row of the name with letters lacks their ink: $ink_with ink pixels with them, $ink_without without, the letters hold $letters_ink"
# Escape closes the dialog; the menu stays.
hand_key Escape
sleep 1

# The question before saving over each level, its name as its title. No,
# which Return gives, keeps the level and leaves the menu open.
title_extent() {
  local row_y="$1" name="$2" dialogs questions
  dialogs="$(log_count "SaveFileDialog")"
  hand_click 511 341
  wait_more "SaveFileDialog" "$dialogs" || fail "Save Level did not open the save dialog"
  hand_click 511 "$row_y"
  questions="$(log_count "asks whether to save over")"
  hand_key Return
  wait_more "asks whether to save over" "$questions" || fail "saving under the name of a row asked nothing"
  grep -F "asks whether to save over" "$log" | tail -n 1 | grep -qF "asks whether to save over $levels/$name.png" \
    || fail "the question was not about $name: $(grep -F "asks whether to save over" "$log" | tail -n 1)"
  hand_glide 511 "$row_y" 900 700
  sleep 1
  snapshot "question_$3"
  keep "question_$3"
  read -r "${3}_left" "${3}_right" _ < <(extent "question_$3" 300 290 425 30)
  hand_key Return
  sleep 1
}
title_extent 216 "Jrgen abcdx" plain
title_extent 247 "Jürgen aßböcädšx" letters
font_figure widths width "$title_font" "üßöäš"
grown=$(((letters_right - letters_left) - (plain_right - plain_left)))
echo "the question's titles: from $plain_left to $plain_right without the letters, from $letters_left to $letters_right with them; their glyphs are $widths wide" >> "$artefacts/figures.txt"
[ "$grown" -ge $((widths - 2)) ] && [ "$grown" -le $((widths + 2)) ] \
  || fail "the question's title of the name with letters is not wider by their $widths pixels: from $plain_left to $plain_right without them, from $letters_left to $letters_right with them"
[ "$(log_count "Update meta data done")" -eq 2 ] || fail "No to the question saved the level"

# A name with letters no font holds, the last beyond 16 bits (which the
# window layer hands over in 16 bits, and not at all beyond them): each is
# taken whole, drawn as a mark of its own, and saved in the name.
# The pause menu is still open after the questions.
saved="$levels/Test 中文 😀 x.png"
save_level_dialog
hand_type "Test "
tool_letter U4E2D 351 528 322 26 || fail "the 中 a typing tool typed left no mark in the name input"
tool_letter U6587 351 528 322 26 || fail "the 文 a typing tool typed left no mark in the name input"
hand_type " "
snapshot wide_name_before
tool_letter U1F600 351 528 322 26 || fail "the 😀 a typing tool typed left no mark in the name input"
snapshot wide_name_after
hand_type " x"
snapshot wide_name
keep wide_name
# The text of the name input lies within its frame, 311 x 19 from (355,
# 531): its ink reaches further right by the blank and the mark.
read -r _ right_before _ < <(extent wide_name_before 355 531 311 19)
read -r _ right_after _ < <(extent wide_name_after 355 531 311 19)
font_figure widths width "$small_font" " 😀"
grown=$((right_after - right_before))
echo "the name input: ink up to $right_before before the 😀, up to $right_after after it; a blank and a mark are $widths wide" >> "$artefacts/figures.txt"
[ "$right_before" != - ] && [ "$grown" -ge $((widths - 1)) ] && [ "$grown" -le $((widths + 1)) ] \
  || fail "the 😀 left no mark of its own in the name input: its ink reached $right_before before it and $right_after after it, a blank and a mark are $widths wide"
save_typed_name

pause_menu
quit_to_menu
quit_from_menu second
[ -f "$levels/Jrgen abcdx.png" ] && [ -f "$levels/Jürgen aßböcädšx.png" ] && [ -f "$levels/Test 中文 😀 x.png" ] \
  || fail "a level went: $(ls "$levels")"
# The damaged settings and a level without a ball say so; nothing else
# is an error.
grep "^<!> " "$log" | grep -v -e "RecheckBallPosition() - couldn't find any reference to the ball" -e 'holds soundFxVolume "-2147483649"' \
  && fail "the log has error lines"
echo "PASS [letters_play]: snapshots in $artefacts"
