#!/usr/bin/env bash
# The game task and the island map as one game, in the game as it ships (the
# repository's own start script and data): a new player clicks New Game on
# the main menu, which plays the first level (the draw-a-box level); its
# tutorial page comes up after 2 s and a box drawn with xdotool sends it
# away; the box rolls the ball to the star, and once the level ends the map
# shows at that level, the big star rising and the star counted. Level 1's
# card shows its thumbnail under the pointer, and a click on it rolls the
# ball there and starts level 1. Escape and Quit to Menu lead back to the
# main menu, whose Continue opens the map at level 1 with the ball on it; a
# click on its box plays it again. Escape, Quit to Menu and the menu's Quit
# end the game; the player's level list holds the first level completed
# with its star. Snapshots are kept as PNG pictures in the artefact folder
# and checked.
#
#   game_map_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script game_map_play "$@"
fail() { save_shots; e2e_fail game_map_play "$*"; }
shipped_game

# The player's options: a window, the welcome offer declined before, and the
# map after a finished level with the star counter.
game_options fullscreen=0 showWelcomeMessage=0
cat > "$user_folder/data/dev/gameplayoptions.xml" <<'XML'
<GameplayOptions><showMapAfterLevelFinish>1</showMapAfterLevelFinish><showStarCounter>1</showStarCounter></GameplayOptions>
XML

# The main menu's buttons and the pause menu's Quit to Menu (their middles).
menu_x=535
continue_y=378
new_game_y=443
quit_y=695
pause_x=511
quit_to_menu_y=494
first_level="data/levels/tutorial_draw_a_box.xml"
second_level="data/levels/island1/level1.xml"

echo "[$SECONDS s] start"
start_game 900
to_main_menu menu
echo "[$SECONDS s] new game"
hand_click "$menu_x" "$new_game_y"
wait_log "Loaded level: $first_level" || fail "New Game did not play the first level"

# The map ball's place in snapshot $1 while it stands on the first level
# (x 200 on the map, and on the display: the island's camera keeps x): the
# middle of its red in a band around that x below the hints, as "x y".
# Pictures of the hints have red too, higher up.
ball_at() {
  python3 - "$run_dir/shot_$1.rgba" <<'BALL'
import sys
from snapshots import read_snapshot
width, height, px = read_snapshot(sys.argv[1])
xs, ys = [], []
for y in range(300, height, 2):
    for x in range(150, 250, 2):
        i = (y * width + x) * 4
        r, g, b = px[i], px[i + 1], px[i + 2]
        if r > 170 and g < 90 and b < 90:
            xs.append(x)
            ys.append(y)
if len(xs) < 20:
    sys.exit("no ball in the picture")
print(round(sum(xs) / len(xs)), round(sum(ys) / len(ys)))
BALL
}

# The pointer glides to a point from the bottom middle, as a hand moves it.
glide() { hand_glide 512 700 "$1" "$2"; }

# The dark pixels of the hand-lettered text in the page's place at the top of
# snapshot $1, and whether the level's paper shows (not the fade to black).
page_text() {
  python3 - "$run_dir/shot_$1.rgba" <<'PAGE'
import sys
from snapshots import is_paper, pixel, read_snapshot
shot = read_snapshot(sys.argv[1])
dark = sum(1 for y in range(70, 220, 2) for x in range(232, 792, 2) if sum(pixel(shot, x, y)) < 330)
paper = is_paper(pixel(shot, 900, 300))
print(dark, 1 if paper else 0)
PAGE
}

# Snapshots $1 until page_text says the page is up ($2 = up; its dark pixels
# are kept in page_dark) or fading away while the level still shows (fewer
# than half of them; $2 = gone, also when the level has ended meanwhile);
# gives up after a minute.
page_dark=0
wait_page() {
  local dark paper deadline=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$deadline" ]; do
    rm -f "$run_dir/shot_$1.rgba"
    keep_shot "$1"
    read -r dark paper < <(page_text "$1")
    if [ "$2" = up ] && [ "$dark" -gt 200 ]; then page_dark="$dark"; return 0; fi
    if [ "$2" = gone ] && [ "$paper" = 1 ] && [ "$((dark * 2))" -lt "$page_dark" ]; then return 0; fi
    # On a slow display the level may end first: its page goes with it.
    if [ "$2" = gone ] && grep -qsF "CLevelMapWidget::DoStarAnimation - called" "$log"; then return 0; fi
    sleep 0.2
  done
  return 1
}

# The tutorial's first page comes 2 s of tutorial time into the level (its
# time runs in fixed steps of 15 ms a frame, so on a slow display later) and
# fades in.
wait_log "Tutorial page shown: " || fail "the level showed no tutorial page"
echo "[$SECONDS s] tutorial page"
wait_page tutorial_page up || fail "the draw-a-box page did not come up"
sleep 1
# A box over the ball, a little to its left: it falls and pushes the ball
# down the slope to the star; the drawing sends the page away.
hand_stroke 214 411 259 411 259 456 214 456 214 414
wait_page tutorial_page_gone gone || fail "the drawn box did not send the page away"

wait_log "CLevelMapWidget::DoStarAnimation - called" || fail "the map did not come back after the level"
sleep 0.6
echo "[$SECONDS s] star rising"
keep_shot map_star_rising
sleep 3
keep_shot map_after_win
read -r bx by < <(ball_at map_after_win) || fail "no map ball after the level"

# Level 1 lies 180 pixels right of and 60 above the first level on the map.
glide "$((bx + 180))" "$((by + 12 - 60))"
sleep 1.5
keep_shot hover_level1
xdotool click 1
wait_log "Loaded level: $second_level" || fail "the click on level 1 did not play it"
# A person looks at the level while it fades in from black.
sleep 3
wait_paper level1 900 300 || fail "level 1 did not fade in"
echo "[$SECONDS s] level 1"
keep level1

# Escape and Quit to Menu lead to the main menu ($1 says from where; the
# pause menu's picture is kept as $2, the main menu's as $3).
quit_to_menu() {
  local menus opened
  menus="$(log_count "CQuilloMainMenuTask - menu")"
  opened="$(log_count "CGameMenu - open")"
  hand_key Escape
  wait_more "CGameMenu - open" "$opened" || fail "Escape did not open the in-game menu $1"
  pause_menu_in_place "$2" || fail "the in-game menu did not come to rest $1"
  keep "$2"
  hand_click "$pause_x" "$quit_to_menu_y"
  wait_more "CQuilloMainMenuTask - menu" "$menus" || fail "Quit to Menu did not show the main menu $1"
  settled_snapshot "$3"
}

echo "[$SECONDS s] quit to menu"
quit_to_menu "in level 1" level1_menu menu_with_continue
# Continue opens the map at the level last played; the camera settles on the
# ball.
echo "[$SECONDS s] continue"
hand_click "$menu_x" "$continue_y"
wait_log 'CQuilloMainMenuTask - leaving: Game::StartSubTask( Game, "?open_map?");' || fail "Continue did not leave the menu"
wait_log "CQuilloTask - island map at: $second_level" || fail "Continue did not open the map at level 1"
sleep 4
settled_snapshot map_start
keep map_start
read -r mx my < <(map_ball map_start) || fail "no map ball on the opened map"
# The ball stands on its level's box: a click just below its middle.
loads="$(log_count "Loaded level: $second_level")"
glide "$mx" "$((my + 12))"
sleep 0.5
xdotool click 1
wait_more "Loaded level: $second_level" "$loads" || fail "the click on the ball's level did not play it"
sleep 3
wait_paper level1_again 900 300 || fail "level 1 did not fade in again"
echo "[$SECONDS s] level 1 again"
keep level1_again

# The game ends as a player ends it: Escape, Quit to Menu, the menu's Quit.
quit_to_menu "in level 1 again" level1_again_menu menu_after
echo "[$SECONDS s] quit"
hand_click "$menu_x" "$quit_y"
wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken"
program_end "Quit"

python3 - "$user_folder/data/player_level_list.xml" <<'LIST' || fail "the first level is not completed with its star in the player's list"
import re, sys
text = open(sys.argv[1]).read()
entry = re.search(r'<Level\b[^>]*filename="data/levels/tutorial_draw_a_box.xml"[^>]*>', text)
assert entry and re.search(r'completed="1"', entry.group(0)), text
assert re.search(r'<StarData\b[^>]*tutorial_draw_a_box[^>]*>', text), text
LIST

python3 - "$run_dir" "$artefacts" "$bx" "$by" <<'CHECK' || fail "the screens did not look as expected"
import sys

from snapshots import distance, is_paper, pixel, read_snapshot

folder, artefacts = sys.argv[1:3]
ball = (int(sys.argv[3]), int(sys.argv[4]))
errors = []
EARTH = (112, 78, 48)

def expect(ok, what):
    if not ok:
        errors.append(what)

def count(shot, box, test):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1, 2) for x in range(x0, x1, 2) if test(pixel(shot, x, y)))

shots = {}
for name in ("map_start", "tutorial_page", "tutorial_page_gone", "map_star_rising", "map_after_win", "hover_level1", "level1", "level1_again"):
    shots[name] = read_snapshot(f"{folder}/shot_{name}.rgba")

# The levels are drawn on paper; the map is not.
for name in ("tutorial_page", "level1", "level1_again"):
    expect(is_paper(pixel(shots[name], 900, 300)), f"{name}: paper at 900,300: {pixel(shots[name], 900, 300)}")
for name in ("map_start", "map_after_win"):
    expect(not is_paper(pixel(shots[name], 900, 300)), f"{name}: the map, not a level: {pixel(shots[name], 900, 300)}")

# The card over level 1 shows the level's picture: its earth, not a blank card.
x, y = ball[0] + 180, ball[1] - 60
card = (max(0, x - 110), max(0, y - 260), min(1024, x + 110), max(1, y - 20))
earth = count(shots["hover_level1"], card, lambda c: distance(c, EARTH) < 60)
expect(earth > 30, f"level 1's thumbnail on its card: {earth} earth pixels in {card}")

if errors:
    print("failed checks:\n  " + "\n  ".join(errors))
    sys.exit(1)
CHECK
echo "PASS [game_map_play]: snapshots in $artefacts"
