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
# Quit button where it shows. Options again, "1024 x 768" and Close bring
# the first size back. Options once more, "800 x 600", the pointer left
# where Quit showed in the small window, and Escape: the window is
# 800 x 600 again with Quit under the pointer, and a click without a move
# is taken as Quit (not as what lay there in the large picture): the
# program quits with status 0. The pictures are kept in the artefact folder.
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
# slider at its middle notch (800 x 600) and at its last (1024 x 768) and
# its Close button, on the 1024 x 768 window.
quit_x=522
quit_y=686
options_x=535
options_y=570
slider_800_x=606
slider_1024_x=662
slider_y=318
close_x=656
close_y=581
# A point of the 1024 x 768 window where it shows in the 800 x 600 one.
small() { echo "$(($1 * 800 / 1024)) $(($2 * 600 / 768))"; }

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

# The window shows the whole menu: its size is the one given and no band
# of it is black (the scene has no black).
whole_menu() {
  python3 - "$run_dir/shot_$1.rgba" "$2" "$3" <<'WHOLE'
import sys
from snapshots import read_snapshot
width, height, px = read_snapshot(sys.argv[1])
if (width, height) != (int(sys.argv[2]), int(sys.argv[3])):
    sys.exit(f"the window is {width} x {height}")
black_rows = [y for y in range(0, height, 2)
              if sum(1 for i in range((y * width) * 4, (y + 1) * width * 4, 16) if max(px[i:i + 3]) < 24) > width // 8]
if black_rows:
    sys.exit(f"{len(black_rows)} of {height // 2} rows are black, from row {black_rows[0]} to {black_rows[-1]}")
WHOLE
}
# Waits (up to a minute: the window is being made anew on a busy machine)
# until the window shows the whole menu at the size, and keeps its picture.
menu_at_size() {
  local name="$1" width="$2" height="$3" why deadline=$((SECONDS + 60))
  while :; do
    window_picture "$name" || fail "no picture of the window"
    why="$(whole_menu "$name" "$width" "$height" 2>&1)" && break
    [ "$SECONDS" -lt "$deadline" ] || { keep "$name"; fail "the $width x $height window does not show the whole menu: $why"; }
    sleep 0.5
  done
  keep "$name"
}
# Where the person sees the Quit button in a picture of the window: the
# middle of its rose colour among the menu's blue, green and yellow buttons,
# then the left, top, right and bottom of that colour (the menu's camera
# drifts slowly, so the button moves a little while the menu shows).
quit_shown() {
  python3 - "$run_dir/shot_$1.rgba" <<'QUIT'
import sys
from snapshots import is_quit_rose, pixel, read_snapshot
shot = read_snapshot(sys.argv[1])
width, height, _ = shot
xs, ys = [], []
for y in range(0, height, 2):
    for x in range(0, width, 2):
        if is_quit_rose(pixel(shot, x, y)):
            xs.append(x)
            ys.append(y)
if len(xs) < 400:
    sys.exit(f"no Quit button in the window ({len(xs)} rose samples)")
xs.sort()
ys.sort()
edge = len(xs) // 50
print(xs[len(xs) // 2], ys[len(ys) // 2], xs[edge], ys[edge], xs[-1 - edge], ys[-1 - edge])
QUIT
}
menu_at_size window_800x600 800 600
quit_at="$(quit_shown window_800x600)" || fail "the person does not see the Quit button: $quit_at"
read -r quit_x quit_y _ <<< "$quit_at"

# --- Options: 1024 x 768 again, in the small window --------------------------

modes="$(log_count "Setting screen mode: 1024, 768")"
next_box hand_click $(small "$options_x" "$options_y")
hand_click $(small "$slider_1024_x" "$slider_y")
closed="$(log_count "Pop-ups closed")"
hand_click $(small "$close_x" "$close_y")
wait_more "Pop-ups closed" "$closed" || fail "Close did not close the options in the small window"
wait_more "Setting screen mode: 1024, 768" "$modes" || fail "the window was not set back to 1024 x 768"
menu_at_size window_1024x768 1024 768

# --- Options: 800 x 600 with Escape, the pointer left where Quit will show ---

modes="$(log_count "Setting screen mode: 800, 600")"
next_box hand_click "$options_x" "$options_y"
hand_click "$slider_800_x" "$slider_y"
hand_glide "$slider_800_x" "$slider_y" "$quit_x" "$quit_y"
sleep 0.5
closed="$(log_count "Pop-ups closed")"
hand_key Escape
wait_more "Pop-ups closed" "$closed" || fail "Escape did not close the options"
wait_more "Setting screen mode: 800, 600" "$modes" || fail "Escape did not set the window to 800 x 600"
menu_at_size window_escape_800x600 800 600
# The person sees the Quit button under the pointer, which has not moved:
# well inside the button as it shows, as the camera drifts on.
pointer_at="$(python3 - "$(xdotool getwindowgeometry --shell "$window")" "$(xdotool getmouselocation --shell)" <<'AT'
import sys
window = dict(line.split("=", 1) for line in sys.argv[1].split())
mouse = dict(line.split("=", 1) for line in sys.argv[2].split())
print(int(mouse["X"]) - int(window["X"]), int(mouse["Y"]) - int(window["Y"]))
AT
)"
read -r pointer_x pointer_y <<< "$pointer_at"
quit_at="$(quit_shown window_escape_800x600)" || fail "the person does not see the Quit button: $quit_at"
read -r _ _ left top right bottom <<< "$quit_at"
margin=6
[ "$pointer_x" -ge $((left + margin)) ] && [ "$pointer_x" -le $((right - margin)) ] \
  && [ "$pointer_y" -ge $((top + margin)) ] && [ "$pointer_y" -le $((bottom - margin)) ] \
  || fail "the pointer rests at ($pointer_x, $pointer_y), Quit shows from ($left, $top) to ($right, $bottom)"
# The picture with a ring where the pointer rests.
convert "$artefacts/window_escape_800x600.png" -fill none -stroke red -strokewidth 2 \
  -draw "circle $pointer_x,$pointer_y $((pointer_x + 8)),$pointer_y" "$artefacts/pointer_on_quit.png" \
  || fail "no picture of the pointer on Quit"
xdotool click 1
wait_log "CQuilloMainMenuTask - leaving: Quit()" \
  || fail "a click without a move on the Quit button where it shows ($pointer_x, $pointer_y) after the window became smaller was not taken as Quit: $(grep -F "CQuilloMainMenuTask - leaving" "$log")"
[ "$(log_count "Pop-up asked for")" -eq 3 ] || fail "the click opened a box: $(grep -F "Pop-up asked for" "$log")"
program_end "Quit"

save_shots
echo "PASS [menu_pointer_play]: pictures in $artefacts"
