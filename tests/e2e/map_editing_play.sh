#!/usr/bin/env bash
# The map's editing mode (the debug option mapEditing) in the real program,
# started with the repository's own start script and a line appended to it
# that switches the mode on, in a copy of the repository's data with its
# CMakeLists.txt beside it (the edited map is written in a source checkout
# only). The player's progress: the first level done. Title screen, Continue:
# the map shows every island at once through the sea's camera, each level
# under a red edit handle. A level's handle is dragged with the right button
# to a new place; a left press on one level and a release on another joins
# the two. Escape, Quit to menu and the menu's Quit end the program, and the
# edited map in data/map/map_data.xml_out then holds the dragged level at its
# new place and the new route, everything else as the installation's map
# data, which stays as it was. Drawing the routes of every island, the
# second's right of the first screens among them, logs no error line.
#
# Snapshots of each step are kept as PNG pictures in the artefact folder,
# and the edited map data beside them.
#
#   map_editing_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script map_editing_play "$@"
shipped_game "Game::debug_mapEditing = 1"
cp "$repo/CMakeLists.txt" "$run_dir/CMakeLists.txt"
game_options fullscreen=0 showWelcomeMessage=0

first_level="data/levels/tutorial_draw_a_box.xml"
python3 "$repo/tests/e2e/player_progress.py" "$repo/data/level_list.xml" "$user_folder/data/player_level_list.xml" \
  --done "$first_level" --last "$first_level" --stars "$first_level" || fail "no progress file"

map_data="$run_dir/data/map/map_data.xml"
edited="$map_data"_out

# The display point of a level of the map data: the sea's camera shows the
# map point P at O + Z (P - (512, 384)), O and Z from its camera file.
display_of() {
  python3 - "$map_data" "$run_dir/data/map/sea_camera.xml" "$1" <<'WHERE'
import sys
import xml.etree.ElementTree as ET
levels = {int(e.get("id")): e for e in ET.parse(sys.argv[1]).getroot().findall("LevelEntry")}
camera = ET.parse(sys.argv[2]).getroot()
offset = camera.find("CameraRectLow")
zoom = float(camera.find("CameraScale").text)
at = levels[int(sys.argv[3])].find("GfxPosition")
x = float(offset.get("x")) + zoom * (int(at.get("x")) - 512)
y = float(offset.get("y")) + zoom * (int(at.get("y")) - 384)
print(round(x), round(y))
WHERE
}

read -r x0 y0 < <(display_of 0) || fail "no place for level 0"
read -r x2 y2 < <(display_of 2) || fail "no place for level 2"
read -r x5 y5 < <(display_of 5) || fail "no place for level 5"
# Level 5 goes 60 pixels right and 45 down on the display.
to5x=$((x5 + 60))
to5y=$((y5 + 45))

start_game 900
to_main_menu menu
keep menu
# Continue stands above New Game once a level is done.
hand_glide 512 700 522 378
xdotool sleep 0.4 mousedown 1 sleep 0.08 mouseup 1
wait_log 'CQuilloMainMenuTask - leaving: Game::StartSubTask( Game, "?open_map?");' || fail "Continue did not leave the menu"
# The camera glides to the sea's view of every island.
sleep 3
settled_snapshot editing
keep editing

# Each level shows its red handle around its place: the three levels this
# test uses, at least.
python3 - "$run_dir/shot_editing.rgba" "$x0" "$y0" "$x2" "$y2" "$x5" "$y5" <<'HANDLES' || fail "the edit handles are not where the levels are"
import sys
from snapshots import pixel, read_snapshot
shot = read_snapshot(sys.argv[1])
numbers = [int(v) for v in sys.argv[2:]]
for cx, cy in zip(numbers[0::2], numbers[1::2]):
    red = sum(1 for y in range(cy - 10, cy + 11) for x in range(cx - 10, cx + 11)
              if (lambda c: c[0] > 140 and c[1] < 90 and c[2] < 80)(pixel(shot, x, y)))
    assert red >= 6, f"{red} red handle pixels around ({cx}, {cy})"
HANDLES

# The right button drags level 5's handle; the level follows it when it is
# let go.
moved="$(log_count "map editing: level 5 moved to")"
hand_rub "$x5" "$y5" "$to5x" "$to5y"
wait_more "map editing: level 5 moved to" "$moved" || fail "the right-button drag did not move level 5"
hand_glide "$to5x" "$to5y" 512 700
sleep 0.5
keep_shot dragged

# A left press on level 0 and the release on level 2 join the two.
hand_stroke "$x0" "$y0" "$((x0 + 40))" "$((y0 - 25))" "$x2" "$y2"
wait_log "map editing: levels 2 and 0 joined" || fail "the left-button stroke from level 0 to level 2 joined nothing"
hand_glide "$x2" "$y2" 512 700
sleep 0.5
keep_shot joined

[ -f "$edited" ] && fail "the edited map was written before the map closed"

# Escape, Quit to menu: the map closes and writes the edited map.
menus="$(log_count "CQuilloMainMenuTask - menu")"
hand_key Escape
sleep 1.5
keep_shot pause
hand_glide 512 700 511 494
xdotool sleep 0.4 mousedown 1 sleep 0.08 mouseup 1
wait_log "CQuilloTask - Game::StartSubTask( Menu )" || fail "Quit to menu did not switch to the main menu"
wait_log "the edited map is in data/map/map_data.xml_out" || fail "the map wrote no edited map"
wait_more "CQuilloMainMenuTask - menu" "$menus" || fail "Quit to menu did not show the main menu"
sleep 4.5
hand_key Escape
sleep 2
keep_shot menu_after
hand_glide 512 700 522 690
xdotool sleep 0.4 mousedown 1 sleep 0.08 mouseup 1
wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken"
program_end "the editing run"
grep "^<!> " "$log" && fail "the log has error lines"

[ -f "$edited" ] || fail "no edited map $edited"
cp "$edited" "$artefacts/map_data.xml_out.txt"
cmp -s "$map_data" "$repo/data/map/map_data.xml" || fail "the installation's map data changed"

# The dragged level is where its handle was let go: the handle moved by the
# pointer's way in map points (the display through the camera, rounded).
python3 - "$map_data" "$edited" "$run_dir/data/map/sea_camera.xml" "$x5" "$y5" "$to5x" "$to5y" <<'CHECK' || fail "the edited map is not the map with level 5 moved and levels 0 and 2 joined"
import sys
import xml.etree.ElementTree as ET


def read(file):
    root = ET.parse(file).getroot()
    levels = {}
    for entry in root.findall("LevelEntry"):
        at = entry.find("GfxPosition")
        levels[int(entry.get("id"))] = ((entry.findtext("LevelFilename") or "").strip(), int(entry.get("type")), int(entry.get("island_id")),
                                        int(at.get("x")), int(at.get("y")))
    routes = [(int(c.get("id_first")), int(c.get("id_second"))) for c in root.findall("Connection")]
    return levels, routes


shipped, shipped_routes = read(sys.argv[1])
edited, edited_routes = read(sys.argv[2])
camera = ET.parse(sys.argv[3]).getroot()
ox, oy = (float(camera.find("CameraRectLow").get(a)) for a in ("x", "y"))
zoom = float(camera.find("CameraScale").text)
fx, fy, tx, ty = (int(v) for v in sys.argv[4:8])


def to_map(x, y):
    return (round((x - ox) / zoom + 512), round((y - oy) / zoom + 384))


errors = []
assert sorted(edited) == sorted(shipped), f"levels {sorted(edited)}"
for index, level in shipped.items():
    if index != 5 and edited[index] != level:
        errors.append(f"level {index} changed: {level} -> {edited[index]}")
start, end = to_map(fx, fy), to_map(tx, ty)
want = (shipped[5][3] + end[0] - start[0], shipped[5][4] + end[1] - start[1])
got = edited[5][3:5]
if abs(got[0] - want[0]) > 4 or abs(got[1] - want[1]) > 4:
    errors.append(f"level 5 at {got}, the handle was let go at {want}")
if edited[5][:3] != shipped[5][:3]:
    errors.append(f"level 5's file, type or island changed: {edited[5]}")
if edited_routes != shipped_routes + [(2, 0)]:
    errors.append(f"routes {edited_routes}")
if errors:
    print("\n".join(errors))
    sys.exit(1)
print(f"level 5 {shipped[5][3:5]} -> {got}")
CHECK

echo "PASS [map_editing_play]: snapshots in $artefacts"
