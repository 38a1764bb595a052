#!/usr/bin/env bash
# The island map's moving parts in the game as it ships (the repository's own
# start script and data). The test writes the player's progress into its
# throw-away home: the first island's first three levels done (the draw-a-box
# level, levels 1 and 2), the map last at the first. Escape ends the logo and
# the main menu's Continue opens the map there. The map's first-visit hint
# page comes up and goes; the pointer rests at the top edge and the view
# scrolls up, and at the bottom edge back down; a click on level 2 rolls the
# ball there along the route through level 1; a click on level 4, behind
# level 3 that is not done yet, finds no route; a click on level 3, next to
# done level 2, rolls the ball there and plays it. Escape, Quit to Menu and
# the main menu's Quit end the game. The game's debug log tells where a click
# sent the ball; snapshots are kept as PNG pictures in the artefact folder
# and checked.
#
#   map_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script map_play "$@"
fail() { save_shots; e2e_fail map_play "$*"; }
shipped_game

# The player's options: a window, the welcome offer declined before, and
# offline (the main menu would otherwise offer the login).
game_options fullscreen=0 showWelcomeMessage=0 playOffline=1
levels=data/levels/island1
python3 "$repo/tests/e2e/player_progress.py" "$repo/data/level_list.xml" "$user_folder/data/player_level_list.xml" \
  --done data/levels/tutorial_draw_a_box.xml "$levels/level1.xml" "$levels/level2.xml" \
  --last data/levels/tutorial_draw_a_box.xml || fail "no progress file"

start_game 600
source "$repo/tests/e2e/map_pictures.sh"
main_menu_from_logo
# Continue opens the map at the level last played.
hand_click 535 378
wait_log "CQuilloTask - island map at: data/levels/tutorial_draw_a_box.xml" || fail "Continue did not open the map at the first level"

# The view's vertical shift from snapshot $1 to snapshot $2 in pixels (up to
# 600; positive when the picture moved down, the view up): the shift at which
# the rows' colours, right of the star counter and below the top bar, match
# best.
map_shift() {
  python3 - "$run_dir/shot_$1.rgba" "$run_dir/shot_$2.rgba" <<'SHIFT'
import sys
from snapshots import pixel, read_snapshot
a, b = read_snapshot(sys.argv[1]), read_snapshot(sys.argv[2])
def rows(shot):
    return [tuple(sum(pixel(shot, x, y)[c] for x in range(200, 1024, 8)) for c in range(3)) for y in range(768)]
ra, rb = rows(a), rows(b)
def mismatch(d):
    ys = range(max(80, 80 + d), min(768, 768 + d))
    return sum(sum(abs(p - q) for p, q in zip(ra[y - d], rb[y])) for y in ys) / len(ys)
print(min(range(-600, 601), key=lambda d: mismatch(d) if 768 - abs(d) - 80 >= 120 else float("inf")))
SHIFT
}

# The map's first-visit hint comes 2 s of map time after the map opens at
# the first level and goes after 6 s: its paper over the island at the top,
# along its upper and lower edge, in front of the island's trees and routes
# and beside the star counter; then the island's grass all over a strip of
# its place.
wait_picture map_hint "sum(1 for x in range(350, 680, 6) for y in (28, 112) if min(pixel(shot, x, y)) > 190) > 90" \
  || fail "the map's first-visit hint did not come"
wait_picture map_hint_gone "sum(1 for x in range(560, 661, 4) for y in (40, 50, 60) if grass(pixel(shot, x, y))) >= 70" \
  || fail "the map's first-visit hint did not go"

# The pointer rests in the middle, then at the top edge: the view scrolls up
# (the picture moves down); in the middle again it comes to rest. The camera
# moves a step per frame, so the pointer goes back to the edge until the view
# has gone far enough (a slow machine draws fewer frames in the same time):
# it fails when three visits in a row move the view no farther.
glide 512 420
wait_still before_scroll || fail "the map did not come to rest at its start"
farthest=0 still=0
while :; do
  glide 512 15
  glide 512 420
  wait_still scrolled || fail "the map did not come to rest after the top edge"
  shift="$(map_shift before_scroll scrolled)" || fail "no shift of the view"
  echo "[$SECONDS s] the view moved by $shift"
  [ "$shift" -gt 44 ] && break
  if [ "$shift" -gt "$farthest" ]; then
    farthest="$shift" still=0
  else
    still=$((still + 1))
    [ "$still" -lt 3 ] || fail "resting at the top edge did not scroll the view: $shift pixels"
  fi
done
# At the bottom edge it goes back down to where it started, the island's
# bottom, and no farther; it fails when ten pictures in a row show it no
# nearer.
glide 512 755
nearest="$shift" still=0
while :; do
  rm -f "$run_dir/shot_scrolling_back.rgba"
  snapshot scrolling_back
  back="$(map_shift before_scroll scrolling_back)" || fail "no shift of the view"
  [ "$back" -eq 0 ] && break
  if [ "$back" -lt "$nearest" ]; then
    nearest="$back" still=0
  else
    still=$((still + 1))
    [ "$still" -lt 10 ] || fail "resting at the bottom edge did not bring the view back: $back pixels"
  fi
  sleep 0.3
done
sleep 1
glide 512 420
wait_still scrolled_back || fail "the map did not come to rest after the bottom edge"
back="$(map_shift before_scroll scrolled_back)"
[ "$back" -eq 0 ] || fail "the view went past the island's bottom: $back pixels"

# A click on done level 2 rolls the ball there from the first level, along
# the route through level 1; the level's window opens over the map, and its
# Close shows the map with the ball on level 2.
# (next_box: the window slides in; its buttons are clicked once it is in place.)
next_box click_at 570 612
wait_log "CLevelMapWidget - the ball rolls to $levels/level2.xml via $levels/level1.xml $levels/level2.xml" \
  || fail "the click on level 2 did not send the ball along the route through level 1"
wait_picture level2_window "count((300, 150, 700, 550), lambda c: min(c) > 200) > 8000" || fail "the window of level 2 did not open"
click_at 520 646
wait_picture level2_closed "count((300, 150, 700, 550), grass) > 5000" || fail "Close did not close the window of level 2"
glide 512 420
wait_still at_level2 || fail "the map did not come to rest with the ball on level 2"

# Level 4 lies behind level 3, which is not done: no route, and the ball
# stays.
click_at 820 362
wait_log "CLevelMapWidget - no route to $levels/level4.xml" || fail "the ball found a way to level 4 past level 3"
glide 512 420
sleep 1.5
keep_shot after_level4

# Level 3 is not done but next to done level 2: the ball may roll there, and
# its level starts.
click_at 770 522
wait_log "CLevelMapWidget - the ball rolls to $levels/level3.xml via " || fail "the click on level 3 did not send the ball there"
grep -F "CLevelMapWidget - the ball rolls to $levels/level3.xml via " "$log" | grep -qE " via( $levels/level[23]\.xml)+\$" \
  || fail "the ball went to level 3 by a way other than level 2's: $(grep -F "rolls to $levels/level3.xml" "$log")"
wait_log "Loaded level: $levels/level3.xml" || fail "the click on level 3 did not play it"
wait_picture level3 "count((600, 200, 1000, 500), paper) > 3000" || fail "level 3 did not show"
grep -qF "Loaded level: $levels/level4.xml" "$log" && fail "the click on level 4 played it"

# The game ends as a player ends it: Escape, Quit to Menu, the menu's Quit.
menus="$(log_count "CQuilloMainMenuTask - menu")"
opened="$(log_count "CGameMenu - open")"
sleep 1
hand_key Escape
wait_more "CGameMenu - open" "$opened" || fail "Escape did not open the in-game menu"
pause_menu_in_place map_menu || fail "the in-game menu did not come to rest"
hand_click 511 494
main_menu_after "$menus" "Quit to Menu did not show the main menu"
hand_click 535 695
wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken"
program_end "Quit"
grep -q "^<!> " "$log" && fail "the log has error lines"

python3 - "$run_dir" "$artefacts" <<'CHECK' || fail "the map did not show as expected"
import sys

from snapshots import pixel, read_snapshot

folder, artefacts = sys.argv[1:3]
errors = []


def expect(ok, what):
    if not ok:
        errors.append(what)


def ball(shot):
    """The red map ball's middle below the top bar (the median of its red)."""
    xs, ys = [], []
    for y in range(80, 768, 2):
        for x in range(0, 1024, 2):
            r, g, b = pixel(shot, x, y)
            if r > 170 and g < 90 and b < 90:
                xs.append(x)
                ys.append(y)
    if len(xs) < 40:
        return None
    xs.sort()
    ys.sort()
    return xs[len(xs) // 2], ys[len(ys) // 2]


def near(point, want, distance):
    return point is not None and abs(point[0] - want[0]) <= distance and abs(point[1] - want[1]) <= distance


def count(shot, box, test):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1, 2) for x in range(x0, x1, 2) if test(pixel(shot, x, y)))


shots = {name: read_snapshot(f"{folder}/shot_{name}.rgba")
         for name in ("before_scroll", "scrolled", "scrolled_back", "at_level2", "after_level4")}
for name, shot in shots.items():
    magenta = count(shot, (0, 0, 1024, 768), lambda c: c[0] > 200 and c[2] > 200 and c[1] < 90)
    expect(magenta == 0, f"{name}: {magenta} magenta pixels")

# The ball stands on the first level's box at the start, on level 2's after
# the roll, and stayed there after the click on level 4.
start = ball(shots["before_scroll"])
expect(near(start, (200, 603), 15), f"the ball on the first level at the start: {start}")
at2 = ball(shots["at_level2"])
expect(near(at2, (570, 593), 15), f"the ball on level 2 after the roll: {at2}")
expect(near(ball(shots["after_level4"]), (570, 593), 15), f"the ball stayed on level 2: {ball(shots['after_level4'])}")

# The route between done levels 0 and 1 is inked dark; level 3, next to be
# played, shows its red dot, and level 4 its grey lock.
shot = shots["before_scroll"]
dark = count(shot, (250, 560, 330, 610), lambda c: c[1] < 140 and c[1] > c[2] + 20)
expect(dark > 60, f"the route from the first level to level 1 is inked: {dark} dark green pixels")
dot = count(shot, (755, 503, 785, 533), lambda c: c[0] > 170 and c[1] < 90)
expect(dot > 15, f"level 3 shows its red dot: {dot} pixels")
lock = count(shot, (800, 338, 840, 378), lambda c: c[0] > 170 and c[1] < 90)
grey = count(shot, (800, 338, 840, 378), lambda c: max(c) - min(c) < 20 and 150 < c[0] < 235)
expect(lock == 0 and grey > 100, f"level 4 shows its lock: {lock} red, {grey} grey pixels")

# The view scrolled up: the ball went down the screen by the view's shift,
# or out of it.
scrolled = ball(shots["scrolled"])
expect(scrolled is None or scrolled[1] > start[1] + 40, f"the ball moved down with the view: {start} -> {scrolled}")
expect(near(ball(shots["scrolled_back"]), start, 3), f"the ball is back in its place: {ball(shots['scrolled_back'])}")

if errors:
    print("failed checks:\n  " + "\n  ".join(errors))
    sys.exit(1)
CHECK
echo "PASS [map_play]: snapshots in $artefacts"
