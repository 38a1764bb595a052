#!/usr/bin/env bash
# One Escape answers the top box only, in the level editor of the game as it
# ships (the repository's own start script and data), in a home of its own,
# on a virtual display, driven by xdotool at a person's pace.
#
# The editor's menu button (the toolbar's lines) opens the pause menu; its
# Upload Level shows the offline box over the menu (the game knows no
# level-sharing service). F5 over the box starts no test run under it.
# Escape closes the box alone: the pause menu stays in its place, and its
# Options box, closed by Escape too, leaves it as well. Only the next Escape
# closes the menu; the editor then takes the pointer again. The pictures of the box over the menu and of the menu
# after the Escapes are kept.
#
#   one_escape_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script one_escape_play "$@"
source "$repo/tests/e2e/editor_lib.sh"
fail() { save_shots; e2e_fail one_escape_play "$*"; }
shipped_game
game_options fullscreen=0 showWelcomeMessage=0

# The editor's menu button, the pause menu's rows.
read -r menu_button_x menu_button_y <<< "$(python3 - "$repo/data/gfx/editor/editor_menu_button.xml" <<'BUTTON'
import sys
import xml.etree.ElementTree as ET
# The toolbar slides up into the window: the button's picture stands where
# its rectangle says across, and its lines sit in the window's last hundred
# pixels.
rect = ET.parse(sys.argv[1]).getroot().find("ImageRect")
print(int(rect.get("x")), 735)
BUTTON
)"
pause_x=511
upload_y=394
options_y=494

# Escape closes the top box, and the pause menu stays: no line says it went,
# and a few seconds later it still stands in its place (picture <name>).
escape_closes_the_box_alone() {
  local closed gone
  closed="$(log_count "Pop-ups closed")"
  gone="$(log_count "$menu_gone")"
  hand_key Escape
  wait_more "Pop-ups closed" "$closed" || fail "Escape did not close $1"
  sleep 2
  [ "$(log_count "$menu_gone")" = "$gone" ] || fail "the Escape that closed $1 closed the pause menu under it as well"
  pause_menu_in_place "$2" editor || fail "the pause menu does not stand in its place after Escape closed $1"
  keep "$2"
}

start_game
to_main_menu
open_editor
sleep 1
menus="$(log_count "$menu_placed")"
hand_click "$menu_button_x" "$menu_button_y"
wait_more "$menu_placed" "$menus" || fail "the menu button did not bring the pause menu"
sleep 0.5

# --- Upload Level: the offline box over the menu ------------------------------

next_box hand_click "$pause_x" "$upload_y"
grep -qF "no level-sharing service is configured" "$log" || fail "Upload Level did not ask for the service"
grep -qF "Pop-up asked for: popup_offline" "$log" || fail "Upload Level showed no offline box"
keep_shot offline_over_editor_menu
runs="$(log_count "CLevelEditor - test run started")"
hand_key F5
sleep 0.5
[ "$(log_count "CLevelEditor - test run started")" = "$runs" ] || fail "F5 over the offline box started a test run under it"
escape_closes_the_box_alone "the offline box" editor_menu_after_offline_escape

# --- Options over the same menu -----------------------------------------------

next_box hand_click "$pause_x" "$options_y"
grep -qF "Pop-up asked for: popup_options" "$log" || fail "Options showed no options box"
escape_closes_the_box_alone "the options box" editor_menu_after_options_escape

# --- the next Escape closes the menu ------------------------------------------

gone="$(log_count "$menu_gone")"
hand_key Escape
wait_more "$menu_gone" "$gone" || fail "the Escape after the boxes did not close the pause menu"
settled_snapshot editor_after_menu
keep editor_after_menu
kill -TERM "$runner" 2> /dev/null
program_end "the end on SIGTERM"

save_shots
python3 - "$run_dir" <<'CHECK' || fail "the pictures did not look as expected"
import sys

from snapshots import is_quit_rose, pixels, read_snapshot

folder = sys.argv[1]
errors = []
def shot(name):
    return read_snapshot(f"{folder}/shot_{name}.rgba")
# The offline box (276, 250, 472, 261) shows its text over the menu.
box = shot("offline_over_editor_menu")
if sum(1 for c in pixels(box, 340, 301, 365, 90) if max(c) < 110) < 300:
    errors.append("no text of the offline box over the menu")
# The menu's rose Quit row shows while the menu stands, and not once it went.
def rose(name):
    return sum(1 for c in pixels(shot(name), 300, 100, 424, 660) if is_quit_rose(c))
for name in ("offline_over_editor_menu", "editor_menu_after_offline_escape", "editor_menu_after_options_escape"):
    if rose(name) < 500:
        errors.append(f"{name}: no pause menu")
if rose("editor_after_menu") > 50:
    errors.append("the pause menu still shows after the last Escape")
print("\n".join(errors))
sys.exit(1 if errors else 0)
CHECK
echo "PASS [one_escape_play]: pictures in $artefacts"
