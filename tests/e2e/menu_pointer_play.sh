#!/usr/bin/env bash
# The main menu under a person's pointer, from the repository's own start
# script and data, in a home of its own, on a virtual display without a
# window manager, at a person's pace.
#
# A resting pointer: the person left the pointer where the menu's Quit
# button will be before the game starts and never moves it. A click on the
# logo presses nothing (the menu stays, no pop-up opens); Escape ends the
# logo, and a click three seconds after the menu came, the pointer still
# unmoved, is taken as Quit: the program quits with status 0.
#
# A second start: Options, the resolution slider on "800 x 600" and Close:
# the window becomes 800 x 600, and the picture the X server shows in it
# (what the person sees, taken with ImageMagick's import, not the frame the
# game drew) holds the whole menu, with no black band; the person finds the
# Quit button where it shows, clicks it, and the program quits with status
# 0. The pictures are kept in the artefact folder.
#
#   menu_pointer_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script menu_pointer_play "$@"
need_tools import identify convert
shipped_game
game_options fullscreen=0 showWelcomeMessage=0 playOffline=1
fail() { save_shots; e2e_fail menu_pointer_play "$*"; }

# The main menu's Quit and Options buttons, and the options box's resolution
# slider at its middle notch (800 x 600) and its Close button, on the
# 1024 x 768 window.
quit_x=522
quit_y=686
options_x=535
options_y=570
slider_800_x=606
slider_y=318
close_x=656
close_y=581

# --- a resting pointer ---------------------------------------------------------

# The pointer rests where the window's Quit button will be: the window, with
# no window manager, opens at the screen's corner.
xdotool mousemove "$quit_x" "$quit_y"
start_game
resting_at="$(python3 - "$(xdotool getwindowgeometry --shell "$window")" "$(xdotool getmouselocation --shell)" "$quit_x" "$quit_y" <<'AT'
import sys
window = dict(line.split("=", 1) for line in sys.argv[1].split())
mouse = dict(line.split("=", 1) for line in sys.argv[2].split())
x, y = int(mouse["X"]) - int(window["X"]), int(mouse["Y"]) - int(window["Y"])
if (x, y) != (int(sys.argv[3]), int(sys.argv[4])):
    sys.exit(f"the pointer rests at ({x}, {y}) of the window, not on Quit")
AT
)" || fail "$resting_at"
wait_log "CQuilloMainMenuTask - logo" || fail "the game did not start with the logo"
# The person looks at the logo and clicks it, the pointer where it is.
sleep 1.5
[ "$(log_count "CQuilloMainMenuTask - menu")" -eq 0 ] || fail "the logo was gone before the person clicked it"
xdotool click 1
sleep 1
keep_shot logo_clicked
hand_key Escape
wait_log "CQuilloMainMenuTask - menu" || fail "Escape did not end the logo in the main menu"
for line in "CQuilloMainMenuTask - leaving" "CQuilloMainMenuTask - load-level menu" "Pop-up asked for"; do
  [ "$(log_count "$line")" -eq 0 ] || fail "the click on the logo pressed a button of the menu: $(grep -F "$line" "$log")"
done
# The person watches the menu come and clicks Quit, which the pointer has
# rested on all along.
sleep 3
keep_shot resting_pointer_menu
xdotool click 1
wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "a click of the resting pointer on Quit was not taken"
program_end "Quit by the resting pointer"
[ "$(log_count "CQuilloMainMenuTask - leaving")" -eq 1 ] || fail "the menu was left more than once: $(grep -F "CQuilloMainMenuTask - leaving" "$log")"

# --- the second start ----------------------------------------------------------

rm -f "$log"
start_game
main_menu_from_logo

# --- Options: 800 x 600 ------------------------------------------------------

next_box hand_click "$options_x" "$options_y"
hand_click "$slider_800_x" "$slider_y"
keep_shot options_800x600
closed="$(log_count "Pop-ups closed")"
hand_click "$close_x" "$close_y"
wait_more "Pop-ups closed" "$closed" || fail "Close did not close the options"
wait_log "Setting screen mode: 800, 600" || fail "the window was not set to 800 x 600"

# What the X server shows in the window, as "$run_dir/shot_<name>.rgba".
window_picture() {
  local png="$work/window_$1.png" size
  import -window "$window" "$png" 2> /dev/null || return 1
  size="$(identify -format '%w %h' "$png")" || return 1
  { echo "$size"; convert "$png" -depth 8 rgba:-; } > "$run_dir/shot_$1.rgba"
}

# The window shows the whole menu: its size is the chosen one and no band
# of it is black (the scene has no black), checked again for up to a minute
# while the window is being made anew on a busy machine.
whole_menu() {
  python3 - "$run_dir/shot_$1.rgba" <<'WHOLE'
import sys
from snapshots import read_snapshot
width, height, px = read_snapshot(sys.argv[1])
if (width, height) != (800, 600):
    sys.exit(f"the window is {width} x {height}")
black_rows = [y for y in range(0, height, 2)
              if sum(1 for i in range((y * width) * 4, (y + 1) * width * 4, 16) if max(px[i:i + 3]) < 24) > width // 8]
if black_rows:
    sys.exit(f"{len(black_rows)} of {height // 2} rows are black, from row {black_rows[0]} to {black_rows[-1]}")
WHOLE
}
deadline=$((SECONDS + 60))
while :; do
  window_picture window_800x600 || fail "no picture of the window"
  why="$(whole_menu window_800x600 2>&1)" && break
  [ "$SECONDS" -lt "$deadline" ] || { keep window_800x600; fail "the 800 x 600 window does not show the whole menu: $why"; }
  sleep 0.5
done
keep window_800x600

# The person finds the Quit button where it shows, by its rose colour
# among the menu's blue, green and yellow buttons, and clicks its middle.
quit_at="$(python3 - "$run_dir/shot_window_800x600.rgba" <<'QUIT'
import sys
from snapshots import pixel, read_snapshot
shot = read_snapshot(sys.argv[1])
width, height, _ = shot
xs, ys = [], []
for y in range(0, height, 2):
    for x in range(0, width, 2):
        r, g, b = pixel(shot, x, y)
        if r > 235 and 200 <= g <= 232 and 188 <= b <= 222 and r - g > 14 and g - b > 4:
            xs.append(x)
            ys.append(y)
if len(xs) < 400:
    sys.exit(f"no Quit button in the window ({len(xs)} rose samples)")
xs.sort()
ys.sort()
print(xs[len(xs) // 2], ys[len(ys) // 2])
QUIT
)" || fail "the person does not see the Quit button: $quit_at"
read -r quit_x quit_y <<< "$quit_at"
hand_click "$quit_x" "$quit_y"
wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "a click on the Quit button where it shows ($quit_x, $quit_y) was not taken as Quit"
program_end "Quit"

save_shots
echo "PASS [menu_pointer_play]: pictures in $artefacts"
