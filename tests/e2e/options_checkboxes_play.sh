#!/usr/bin/env bash
# The options box's check boxes under a person's clicks, in the game as it
# ships: the repository's own start script and data, on a virtual display
# driven by xdotool at a person's pace.
#
# The person opens Options from the main menu and clicks the box's empty
# places: beside and below the check boxes' labels, above Credits and Close,
# and on the description under "Automatic updates". None of them changes a
# check box (each click is compared with the box as it opened). Then a
# click on the "Tablet controls" box and one on the "Automatic updates"
# label each flip their own setting, and Close stores both: the player's
# options file holds them at exit.
#
#   options_checkboxes_play.sh <quillo> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script options_checkboxes_play "$@"
shipped_game
game_options fullscreen=0 showWelcomeMessage=0 playOffline=1 automaticUpdates=0 touchpadControlsInUse=0
fail() { save_shots; e2e_fail options_checkboxes_play "$*"; }

# The main menu's Options button; in the options box (at 276, 110 on the
# 1024 x 768 window) the three check boxes' squares and their labels, and
# its Close button.
options_x=535
options_y=570
fullscreen_box=(380 372)
updates_box=(380 432)
tablet_box=(380 492)
updates_label=(470 432)
close_x=656
close_y=581
# Empty places of the box: beside and below "Tablet controls", above
# Credits and Close, and the description under "Automatic updates".
empty_places=("527 567" "470 545" "380 548" "650 545" "527 470")

# How many pixels of the 24 x 24 square at (x, y) differ between two
# snapshots.
square_changed() {
  python3 - "$run_dir/shot_$1.rgba" "$run_dir/shot_$2.rgba" "$3" "$4" <<'CHANGED'
import sys
from snapshots import pixels, read_snapshot
a, b = (read_snapshot(p) for p in sys.argv[1:3])
x, y = int(sys.argv[3]) - 12, int(sys.argv[4]) - 12
print(sum(sum(abs(p - q) for p, q in zip(u, v)) > 60 for u, v in zip(pixels(a, x, y, 24, 24), pixels(b, x, y, 24, 24))))
CHANGED
}

# Fails unless exactly the named squares changed from the box as it opened.
expect_flipped() {
  local shot="$1" what="$2" name square changed
  shift 2
  for name in fullscreen_box updates_box tablet_box; do
    declare -n square="$name"
    changed="$(square_changed options_opened "$shot" "${square[0]}" "${square[1]}")"
    if [[ " $* " == *" $name "* ]]; then
      [ "$changed" -gt 10 ] || fail "$what did not flip the ${name%_box} check box"
    else
      [ "$changed" -le 10 ] || fail "$what flipped the ${name%_box} check box ($changed pixels changed)"
    fi
  done
}

start_game
main_menu_from_logo
next_box hand_click "$options_x" "$options_y"
keep_shot options_opened

place=0
for spot in "${empty_places[@]}"; do
  place=$((place + 1))
  read -r x y <<< "$spot"
  hand_click "$x" "$y"
  sleep 0.5
  keep_shot "empty_click_$place"
  expect_flipped "empty_click_$place" "a click on empty space at $x, $y"
done

hand_click "${tablet_box[@]}"
sleep 0.5
keep_shot tablet_box_clicked
expect_flipped tablet_box_clicked "a click on the Tablet controls box" tablet_box
hand_click "${updates_label[@]}"
sleep 0.5
keep_shot updates_label_clicked
expect_flipped updates_label_clicked "a click on the Automatic updates label" tablet_box updates_box

closed="$(log_count "Pop-ups closed")"
hand_click "$close_x" "$close_y"
wait_more "Pop-ups closed" "$closed" || fail "Close did not close the options"
sleep 1
hand_click 522 690
wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken"
program_end

python3 - "$user_folder/data/dev/gameoptions.xml" <<'OPTIONS' || fail "the options file does not hold the two flipped settings: $(cat "$user_folder/data/dev/gameoptions.xml")"
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
values = {name: (root.findtext(name) or "").strip() for name in ("touchpadControlsInUse", "automaticUpdates", "fullscreen")}
assert values == {"touchpadControlsInUse": "1", "automaticUpdates": "1", "fullscreen": "0"}, values
OPTIONS
echo "PASS [options_checkboxes_play]: snapshots in $artefacts"
