#!/usr/bin/env bash
# The game task and the island map as one game, in the real program: a new
# player starts the sub-task "Game" on the map ("?open_map?"); the map opens
# at the first level of a new game (the draw-a-box level) with the ball on
# it. A click on its box plays it; its tutorial page comes up after 2 s and
# a box drawn with xdotool sends it away; the box rolls the ball to the star,
# and once the level ends the map shows again at that level, the big star
# rising and the star counted. Level 1's card shows its thumbnail under the
# pointer, and a click on it rolls the ball there and starts level 1. The
# player's level list holds the first level completed with its star.
# Snapshots are kept as PNG pictures in the artefact folder and checked.
#
#   game_map_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

program="$1"
preload="$2"
probe="$3"
repo="$4"
artefacts="$5"

source "$repo/tests/e2e/e2e_lib.sh"
play_setup game_map_play "$probe" "$@"
cp -R "$repo/data" "$run_dir/data"
[ -d "$repo/cache" ] && cp -R "$repo/cache" "$run_dir/cache"
mkdir -p "$user_folder/data/dev"

# The player's options: a window, and the map after a finished level.
cat > "$user_folder/data/dev/gameoptions.xml" <<'XML'
<GameOptions><fullscreen>0</fullscreen></GameOptions>
XML
cat > "$user_folder/data/dev/gameplayoptions.xml" <<'XML'
<GameplayOptions><showMapAfterLevelFinish>1</showMapAfterLevelFinish><showStarCounter>1</showStarCounter></GameplayOptions>
XML

cat > "$run_dir/autoexec.txt" <<'SCRIPT'
taskload(opengl)
taskload(sdl_mixer)
starttask(window, Window, 1000, 1024, 768, 0, 0, 0, "QuillomatGameMap")
starttask(event, Event, 10)
starttask(keyboard, Keys, 20)
starttask(mouse, Mouse, 30)
starttask(audio, Audio, 80)
starttask(gfx, Gfx, 900)
starttask(quillo, Game, 50, Game, "?open_map?")
Keys::Bind(escape, "quit()")
SCRIPT

start_program 900

window="$(wait_window QuillomatGameMap)" || fail "the window did not appear"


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

# The map at the first level of a new game; the camera settles on the ball.
sleep 4
keep_shot map_start
read -r bx by < <(ball_at map_start) || fail "no map ball on the opened map"
# The ball stands on its level's box: a click just below its middle.
glide "$bx" "$((by + 12))"
sleep 0.5
xdotool click 1
wait_log "Loaded level: data/levels/tutorial_draw_a_box.xml" || fail "the click on the first level did not play it"

# The dark pixels of the hand-lettered text in the page's place at the top of
# snapshot $1, and whether the level's paper shows (not the fade to black).
page_text() {
  python3 - "$run_dir/shot_$1.rgba" <<'PAGE'
import sys
from snapshots import pixel, read_snapshot
shot = read_snapshot(sys.argv[1])
dark = sum(1 for y in range(70, 220, 2) for x in range(232, 792, 2) if sum(pixel(shot, x, y)) < 330)
paper = sum(abs(a - b) for a, b in zip(pixel(shot, 900, 300), (236, 230, 214))) < 45
print(dark, 1 if paper else 0)
PAGE
}

# Snapshots $1 until page_text says the page is up ($2 = up; its dark pixels
# are kept in page_dark) or fading away while the level still shows (fewer
# than half of them; $2 = gone, also when the level has ended meanwhile);
# gives up after about 20 s.
page_dark=0
wait_page() {
  local dark paper
  for _ in $(seq 1 40); do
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
sleep 3
wait_page tutorial_page up || fail "the draw-a-box page did not come up"
sleep 1
# A box over the ball, a little to its left: it falls and pushes the ball
# down the slope to the star; the drawing sends the page away.
hand_stroke 214 411 259 411 259 456 214 456 214 414
wait_page tutorial_page_gone gone || fail "the drawn box did not send the page away"

wait_log "CLevelMapWidget::DoStarAnimation - called" || fail "the map did not come back after the level"
sleep 0.6
keep_shot map_star_rising
sleep 3
keep_shot map_after_win
read -r bx by < <(ball_at map_after_win) || fail "no map ball after the level"

# Level 1 lies 180 pixels right of and 60 above the first level on the map.
glide "$((bx + 180))" "$((by + 12 - 60))"
sleep 1.5
keep_shot hover_level1
xdotool click 1
wait_log "Loaded level: data/levels/island1/level1.xml" || fail "the click on level 1 did not play it"
sleep 4
keep_shot level1

xdotool key --window "$window" Escape
program_end

python3 - "$user_folder/data/player_level_list.xml" <<'LIST' || fail "the first level is not completed with its star in the player's list"
import re, sys
text = open(sys.argv[1]).read()
entry = re.search(r'<Level\b[^>]*filename="data/levels/tutorial_draw_a_box.xml"[^>]*>', text)
assert entry and re.search(r'completed="1"', entry.group(0)), text
assert re.search(r'<StarData\b[^>]*tutorial_draw_a_box[^>]*>', text), text
LIST

python3 - "$run_dir" "$artefacts" "$bx" "$by" <<'CHECK' || fail "the screens did not look as expected"
import sys

from snapshots import pixel, read_snapshot

folder, artefacts = sys.argv[1:3]
ball = (int(sys.argv[3]), int(sys.argv[4]))
errors = []
PAPER = (236, 230, 214)
EARTH = (112, 78, 48)

def expect(ok, what):
    if not ok:
        errors.append(what)

def distance(c, want):
    return sum(abs(a - b) for a, b in zip(c, want))

def count(shot, box, test):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1, 2) for x in range(x0, x1, 2) if test(pixel(shot, x, y)))

shots = {}
for name in ("map_start", "tutorial_page", "tutorial_page_gone", "map_star_rising", "map_after_win", "hover_level1", "level1"):
    shots[name] = read_snapshot(f"{folder}/shot_{name}.rgba")

# The levels are drawn on paper; the map is not.
for name in ("tutorial_page", "level1"):
    expect(distance(pixel(shots[name], 900, 300), PAPER) < 45, f"{name}: paper at 900,300: {pixel(shots[name], 900, 300)}")
for name in ("map_start", "map_after_win"):
    expect(distance(pixel(shots[name], 900, 300), PAPER) >= 45, f"{name}: the map, not a level: {pixel(shots[name], 900, 300)}")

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
