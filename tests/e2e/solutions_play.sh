#!/usr/bin/env bash
# A level's solutions window in the game as it ships (the repository's own
# start script and data). The test writes the player's progress into its
# throw-away home: every level of the first island done but level 7 (the
# rocket cart), no stars, the map last at level 10, and an earlier solution
# of level 7 in the player's solution folder (quick, but with two pins).
# Escape ends the logo and the main menu's Continue opens the map there.
# Level 7 is played from the map (the chock rubbed out with the right
# button): finishing it saves its solution as a new file of the folder. Back
# on the map a click on the finished level opens its solutions window, which
# logs the level's kinds of solution; its tab shows the table with each
# solution's play time, a click on the pins header sorts it so that the new
# solution comes first, its row is selected and marked awesome, and the
# view-level button replays it (the game logs which solution it plays)
# before the map comes back. Escape, Quit to Menu and the menu's Quit end
# the game; the solution store then holds both solutions, only the new one
# marked. Snapshots at each step are kept as PNG pictures in the artefact
# folder and checked.
#
#   solutions_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script solutions_play "$@"
shipped_game
solutions="$XDG_DOCUMENTS_DIR/Quillomat/My Solutions"
mkdir -p "$solutions"

# The player's options: a window, the welcome offer declined before, always
# offline (the main menu would otherwise offer the login), and the map after
# a finished level with the star counter.
game_options fullscreen=0 showWelcomeMessage=0 playOffline=1
cat > "$user_folder/data/dev/gameplayoptions.xml" <<'XML'
<GameplayOptions><showMapAfterLevelFinish>1</showMapAfterLevelFinish><showStarCounter>1</showStarCounter></GameplayOptions>
XML

# The player's progress: the shipped level list with the first island done
# but level 7, no stars.
python3 "$repo/tests/e2e/player_progress.py" "$repo/data/level_list.xml" "$user_folder/data/player_level_list.xml" \
  --island 1 --except data/levels/island1/level7.xml --last data/levels/island1/level10.xml || fail "no progress file"

# The earlier solution: the shipped recording of level 7, said to take
# 2.99 s with two pins, so that it sorts first by objects (a tie, then by
# time) and last by pins; the table shows its time as 00:02:99.
earlier="$solutions/Rocket Cart - earlier.xml"
sed -e 's/drawn_pins="0"/drawn_pins="2"/' -e 's/time="[0-9]*"/time="2990"/' \
  "$repo/data/levels/island1/level7.solution.xml" > "$earlier"
grep -qF 'drawn_pins="2"' "$earlier" || fail "no earlier solution written"

start_game 1500
source "$repo/tests/e2e/map_pictures.sh"
main_menu_from_logo
# Continue opens the map at the level last played.
hand_click 535 378
wait_log 'CQuilloMainMenuTask - leaving: Game::StartSubTask( Game, "?open_map?");' || fail "Continue did not leave the menu"
wait_log "CQuilloTask - island map at: data/levels/island1/level10.xml" || fail "Continue did not open the map at level 10"

# The first island's top, the ball on level 10.
wait_picture map_start "count((600, 0, 1024, 40), sea) > 1400 and count((300, 250, 900, 700), grass) > 2000" \
  || fail "no island map at its top"
# Level 7's box: the level is played, the chock rubbed out after a look.
click_at 230 612
wait_log "Loaded level: data/levels/island1/level7.xml" || fail "the click on level 7 did not play it"
wait_picture level7 "count((600, 200, 1000, 500), paper) > 3000" || fail "level 7 did not show"
sleep 3
click_at 192 635 3
# The finished level saves its solution and the map comes back.
wait_log "Saving solution to: " || fail "the finished level saved no solution"
wait_log "CLevelMapWidget::DoStarAnimation - called" || fail "the map did not come back after the level"
wait_picture map_after_level "count((600, 200, 1000, 500), paper) < 300 and count((100, 250, 900, 700), grass) > 2000" \
  || fail "no island map after the level"
sleep 3
keep_shot map_level7_done

# The new solution's file, beside the earlier one.
fresh="$(find "$solutions" -name '*.xml' ! -name 'Rocket Cart - earlier.xml' | head -n 1)"
[ -n "$fresh" ] || fail "no new solution file in $solutions"
[ "$(find "$solutions" -name '*.xml' | wc -l)" -eq 2 ] || fail "not one new solution file: $(ls "$solutions")"
grep -qF "data/levels/island1/level7.xml" "$fresh" && grep -qF 'erased_objects="1"' "$fresh" \
  || fail "the new solution file does not hold level 7 with its rubbed-out chock"

read -r bx by < <(map_ball map_level7_done) || fail "no map ball after the level"

# A click on the finished level opens its solutions window; the window logs
# the kinds of solution the level has: the new one rubbed one object out and
# drew nothing, so no single object, no pins and no ropes, and none marked.
click_at "$bx" "$((by + 14))"
wait_log "Solutions for << data/levels/island1/level7.xml" || fail "the click on the finished level opened no solutions window"
missing="$(first_missing_line "$log" \
  "( ) Solutions for << data/levels/island1/level7.xml" \
  "( )   Single Object: 0" \
  "( )   No hinges: 1" \
  "( )   No ropes: 1" \
  "( )   Has Awesome: 0")" || fail "the solutions window's report lacks: $missing"
wait_log "Pop-up in place" || fail "the solutions window did not slide in"
sleep 1
# The summary: the level's picture and the kinds, old school ticked.
keep_shot solutions_summary

# The solutions tab shows the table sorted by objects: both drew none, so
# the earlier, quicker one comes first.
click_at 517 95
sleep 2
keep_shot solutions_table
# The pins header sorts by pins: the new solution, without pins, first.
click_at 517 165
sleep 2
keep_shot solutions_by_pins
# Its row is selected; the mark and view-level buttons come.
click_at 513 210
sleep 2
keep_shot solution_selected
# The mark: "A" in the row, the button now offers to remove it.
click_at 508 586
sleep 2
keep_shot solution_marked

# The view-level button replays the selected solution: the window slides
# out, the level loads again and plays itself, and the map comes back.
click_at 671 648
wait_log "Playing solution: $fresh of data/levels/island1/level7.xml" || fail "the view-level button did not replay the new solution"
wait_picture replay "count((600, 200, 1000, 500), paper) > 3000" || fail "the replay did not show the level"
sleep 2
keep_shot replay_playing
back() { [ "$(grep -cF "CLevelMapWidget::DoStarAnimation - called" "$log")" -ge 2 ]; }
wait_until 1800 back || fail "the map did not come back after the replay"
wait_picture map_after_replay "count((600, 200, 1000, 500), paper) < 300 and count((100, 250, 900, 700), grass) > 2000" \
  || fail "no island map after the replay"

# The game ends as a player ends it: Escape opens the map's menu, Quit to
# Menu shows the main menu and its Quit ends the game, which writes the
# solution store.
menus="$(log_count "CQuilloMainMenuTask - menu")"
opened="$(log_count "CGameMenu - open")"
hand_key Escape
wait_more "CGameMenu - open" "$opened" || fail "Escape did not open the map's menu"
pause_menu_in_place map_menu || fail "the map's menu did not come to rest"
hand_click 511 494
main_menu_after "$menus" "Quit to Menu did not show the main menu"
hand_click 535 695
wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken"
program_end "the program after the replay"

# A replay saves no solution of its own.
[ "$(find "$solutions" -name '*.xml' | wc -l)" -eq 2 ] || fail "the replay changed the solution folder: $(ls "$solutions")"
python3 - "$user_folder/data/solution_manager.xml" "$fresh" "$earlier" <<'STORE' || fail "the solution store does not hold the new solution marked awesome and the earlier one unmarked"
import sys
import xml.etree.ElementTree as ET
store, fresh, earlier = sys.argv[1:4]
root = ET.parse(store).getroot()
seen = {}
for solution in root.iter("Solution"):
    text = ET.tostring(solution, encoding="unicode")
    for name, path in (("fresh", fresh), ("earlier", earlier)):
        if path in text:
            seen[name] = 'has_awesome_solution="1"' in text or "<has_awesome_solution>1" in text.replace(" ", "").replace("\n", "")
print(seen)
sys.exit(0 if seen == {"fresh": True, "earlier": False} else 1)
STORE

# The Time column shows each solution's play time, minutes, seconds and
# hundredths: the earlier one's 00:02:99 in the first row, the new one's as
# its file records it in the second, each matched glyph for glyph against
# the table's font where the row's cell centres it.
fresh_ms="$(python3 - "$fresh" <<'TIME'
import re, sys
print(re.search(r'<LevelStats\b[^>]*\btime="([0-9]+)"', open(sys.argv[1]).read()).group(1))
TIME
)" || fail "the new solution file records no time"
fresh_time="$(printf '%02d:%02d:%02d' $((fresh_ms / 60000)) $((fresh_ms % 60000 / 1000)) $((fresh_ms % 1000 / 10)))"
row=0
for shown in "00:02:99" "$fresh_time"; do
  read -r at_x at_y missed stray inked < <(python3 "$e2e_dir/drawn_names.py" match "$run_dir/shot_solutions_table.rgba" \
    "$repo/data/fonts/quillo_font_table.ogf" "$shown" 325 $((195 + 20 * row)) 9 9) || fail "no match of $shown"
  echo "row $row: $shown best at ($at_x, $at_y), $missed of its $inked inked pixels missed, $stray stray" >> "$artefacts/figures.txt"
  # One digit for another leaves a dozen pixels or more apart.
  [ "$((missed + stray))" -le $((inked / 30)) ] \
    || fail "the table's row $row does not show the time $shown: $missed of its $inked inked pixels missed, $stray stray at best ($at_x, $at_y)"
  row=$((row + 1))
done

# The pictures: old school ticked alone in the summary; the mark cell of the
# first row empty until the mark, then an "A".
python3 - "$run_dir" <<'CHECK' || fail "the solutions window did not look as expected"
import sys
from snapshots import pixel, read_snapshot
folder = sys.argv[1]
def count(name, box, test):
    shot = read_snapshot(f"{folder}/shot_{name}.rgba")
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(pixel(shot, x, y)))
tick = lambda c: c[1] > c[0] + 40 and c[1] > c[2] + 30 and c[1] < 200
dark = lambda c: sum(c) < 300
errors = []
ticks = [count("solutions_summary", (340, y, 378, y + 40), tick) for y in (400, 452, 505)]
if not (ticks[0] < 10 and ticks[1] > 60 and ticks[2] < 10):
    errors.append(f"ticks of elegant, old school, awesome: {ticks}")
marks = [count(name, (300, 198, 322, 220), dark) for name in ("solution_selected", "solution_marked")]
if not (marks[0] < 5 and marks[1] > 20):
    errors.append(f"dark pixels in the first row's mark cell before and after the mark: {marks}")
if errors:
    print("failed checks:\n  " + "\n  ".join(errors))
    sys.exit(1)
CHECK

echo "PASS [solutions_play]: snapshots in $artefacts"
