#!/usr/bin/env bash
# The title screen as a new player meets it: the real program with the
# repository's own start script and data, in a home of its own, on a
# virtual display, driven by xdotool at a person's pace.
#
# First start: the welcome picture with the sign-up box beside it; Escape
# declines the offer, the logo follows, then the main menu over its scene
# (two pictures a second apart differ where the clouds drift). Quit ends the
# program with status 0, and the options (the welcome offer now off, a
# window), the level list, the solution store and the log are written.
# Second start: no welcome offer; Escape ends the logo; the menu says the
# game plays offline (no service is configured) and the program has loaded
# neither the web library nor SDL_image nor GLU; New Game shows its message
# and starts the level
# list's first level with its tutorial page, which a box drawn at a person's
# pace wins; the map follows and the player's level list records the level and its
# star; Escape and Quit to menu lead back to the main menu, now with
# Continue, whose Quit ends the program with status 0. Third start: the menu
# has Continue, which opens the map. Fourth
# start: Load Level opens the numbered level strip, whose button 3 loads the
# level list's entry 3.
#
# The player's "My Solutions" holds a solution copied in by hand whose head
# names no level: every run leaves it out of the solution store, and no
# start finds a file of the player's damaged.
#
# Any missing file or load warning in the log fails the test. Snapshots are
# kept as PNG pictures in the artefact folder.
#
#   main_menu_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script main_menu_play "$@"
shipped_game

fail() { save_shots; e2e_fail main_menu_play "$*"; }

solutions="$XDG_DOCUMENTS_DIR/Quillomat/My Solutions"
mkdir -p "$solutions"
cat > "$solutions/from a friend.xml" <<'SOLUTION'
<Playback version="1.2.0">
  <LevelStats time="900" drawn_objects="2" />
  <LevelData>
  </LevelData>
</Playback>
SOLUTION

# After a run: the solution of no level was left out, and nothing the game
# wrote was taken for damaged.
check_store() {
  grep -F "the player is told of the files kept aside" "$log" && fail "$1 told of files kept aside"
  find "$user_folder" -name '*.damaged*' | grep . && fail "$1 kept files aside"
  python3 - "$user_folder/data/solution_manager.xml" <<'STORE' || fail "$1 wrote a solution of no level"
import sys
import xml.etree.ElementTree as ET
for solution in ET.parse(sys.argv[1]).getroot().iter("Solution"):
    name = solution.find("LevelFilename")
    if name is None or not (name.text or "").strip():
        sys.exit(f"a solution of no level: {ET.tostring(solution).decode()}")
STORE
  grep -qF "names no level, it is not listed" "$log" || fail "$1 did not leave the solution of no level out of the store"
}

# A menu logs in by itself at the start of a run. The shipped server file
# names no level-sharing service, so it only says that the game plays offline
# and no login box comes; a person watches the menu fade in.
menu_settles() {
  wait_log "CWebInterface::AutoLogin - no level-sharing service is configured, the game plays offline" ||
    fail "the menu did not say it plays offline"
  settled_snapshot "${1:-settled_menu}"
}

start_game() {
  rm -f "$log"
  start_program 600
  window="$(wait_window '^Quillomat$')" || fail "the window did not appear"
}

# The pointer glides to the point, rests, and clicks, as a person does.
click_at() {
  xdotool mousemove --window "$window" "$1" "$2" sleep 0.4 click 1
}

key() {
  xdotool key --window "$window" "$1"
}

wait_exit() {
  for _ in $(seq 1 300); do
    kill -0 "$runner" 2>/dev/null || break
    sleep 0.1
  done
  wait "$runner"
  code=$?
  runner=""
}

# The libraries the running program has mapped, one file a line.
program_libraries() {
  local pid
  pid="$(pgrep -P "$runner" | head -n 1)"
  [ -n "$pid" ] && awk '$6 ~ /\.so/ { print $6 }' "/proc/$pid/maps" | sort -u
}

# Lines that tell of a file that could not be found or read.
check_log() {
  python3 - "$log" "$1" <<'LOG' || fail "the log of $1 tells of missing files or failed loads"
import re, sys
text = open(sys.argv[1], errors="replace").read()
bad = re.compile(r"could not|couldn't|couldnt|unable to|cannot|can't|not found|missing|failed|doesn't exist|no such", re.I)
lines = [line for line in text.splitlines() if bad.search(line)]
if lines:
    print(f"{sys.argv[2]}: " + "\n  ".join(lines[:20]))
    sys.exit(1)
LOG
}

# --- the first start -------------------------------------------------------

start_game
wait_log "CQuilloMainMenuTask - welcome offer" || fail "no welcome offer at the first start"
# The sign-up box slides in; a person reads the welcome.
settled_snapshot welcome
key Escape
wait_log "CQuilloMainMenuTask - logo" || fail "declining the offer did not lead to the logo"
sleep 2
snapshot logo
wait_log "CQuilloMainMenuTask - menu" || fail "the logo did not end in the menu"
settled_snapshot menu_a
sleep 1
snapshot menu_b
# Quit on the menu's red button.
click_at 522 690
wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken"
wait_exit
[ "$code" -eq 0 ] || fail "the first run ended with status $code"
check_log "the first run"
check_store "the first run"
cp "$log" "$work/first_log.txt"
for file in data/dev/gameoptions.xml data/dev/gameplayoptions.xml data/dev/debugoptions.xml data/solution_manager.xml data/player_level_list.xml; do
  [ -f "$user_folder/$file" ] || fail "the first run did not write $file"
done
python3 - "$user_folder/data/dev/gameoptions.xml" <<'OPTIONS' || fail "the welcome offer is still on in the player's options"
import sys
import xml.etree.ElementTree as ET
game = ET.parse(sys.argv[1]).getroot()
assert game.find("showWelcomeMessage").text.strip() == "0"
assert game.find("fullscreen").text.strip() == "0"
OPTIONS

# --- the second start ------------------------------------------------------

start_game
wait_log "CQuilloMainMenuTask - logo" || fail "no logo at the second start"
grep -qF "CQuilloMainMenuTask - welcome offer" "$log" && fail "the welcome offer came again"
sleep 1.5
key Escape
wait_log "CQuilloMainMenuTask - menu" || fail "Escape did not end the logo"
menu_settles menu_second
# Nothing went online, no picture was a BMP and no outline was cut into
# triangles: neither the web library nor SDL_image nor GLU is loaded.
libraries="$(program_libraries)"
grep -q 'libSDL-' <<< "$libraries" || fail "no list of the running program's libraries: $libraries"
grep 'libcurl' <<< "$libraries" && fail "the main menu loaded libcurl while the game plays offline"
grep 'libSDL_image' <<< "$libraries" && fail "the main menu loaded SDL_image, its pictures being PNG"
grep 'libGLU' <<< "$libraries" && fail "the main menu loaded GLU before any outline was cut into triangles"
click_at 522 443
wait_log "CQuilloMainMenuTask - leaving: Game::StartSubTask( Game, " || fail "New Game did not leave the menu"
snapshot new_game_message
first_level="$(level_file 1)" || fail "no first level in the level list"
wait_log "Loaded level: $first_level" || fail "New Game did not load the first level $first_level"
# A person reads the tutorial's page, then draws a box over the ball, a
# little to its left: it falls and pushes the ball down to the star.
sleep 5
snapshot first_level
hand_stroke 214 411 259 411 259 456 214 456 214 414
wait_log "CLevelMapWidget::DoStarAnimation - called" || fail "the map did not follow the won level"
sleep 3
snapshot map_after_win
# Escape: the pause menu over the map; Quit to menu, back in the main menu,
# now with Continue; there Quit ends the program.
key Escape
wait_log "CGameMenu - open" || fail "Escape did not open the in-game menu over the map"
pause_menu_in_place map_menu || fail "the in-game menu over the map did not come to rest"
click_at 511 494
wait_log "CQuilloTask - Game::StartSubTask( Menu )" || fail "Quit to menu did not switch to the main menu"
wait_until 900 more_lines "CQuilloMainMenuTask - menu" 1 || fail "Quit to menu did not show the main menu"
# The menu logs in by itself only at the start of a run: back from the
# map, a person sees it fade in.
settled_snapshot menu_after_level
click_at 522 690
wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken after Quit to menu"
wait_exit
[ "$code" -eq 0 ] || fail "the second run ended with status $code"
check_log "the second run"
check_store "the second run"
python3 - "$user_folder/data/player_level_list.xml" "$first_level" <<'LIST' || fail "the first level is not completed with its star in the player's list"
import re, sys
text = open(sys.argv[1]).read()
entry = re.search(r'<Level\b[^>]*filename="%s"[^>]*>' % re.escape(sys.argv[2]), text)
assert entry and re.search(r'completed="1"', entry.group(0)), text
assert re.search(r'<StarData\b[^>]*tutorial_draw_a_box[^>]*>', text), text
LIST

# --- the third start: Continue ---------------------------------------------

start_game
wait_log "CQuilloMainMenuTask - logo" || fail "no logo at the third start"
sleep 1
key Escape
wait_log "CQuilloMainMenuTask - menu" || fail "Escape did not end the logo"
menu_settles menu_continue
# Continue stands above New Game once the first level is done.
click_at 522 378
wait_log 'CQuilloMainMenuTask - leaving: Game::StartSubTask( Game, "?open_map?");' || fail "Continue did not leave the menu"
# The map fades in once it is made: on a busy machine the screen stays black
# while it loads, long enough to pass for settled.
wait_log "CQuilloTask - island map at: " || fail "Continue did not open the map"
settled_snapshot continued
kill -TERM "$runner" 2>/dev/null
wait_exit
check_log "the third run"
check_store "the third run"

# --- the fourth start: Load Level ------------------------------------------

start_game
wait_log "CQuilloMainMenuTask - logo" || fail "no logo at the fourth start"
sleep 1
key Escape
wait_log "CQuilloMainMenuTask - menu" || fail "Escape did not end the logo"
menu_settles
# Load Level stands between Options and Quit.
click_at 522 627
wait_log "CQuilloMainMenuTask - load-level menu" || fail "Load Level did not open its menu"
# The menu fades in over a second and a half.
settled_snapshot load_level
third_level="$(python3 - "$run_dir/data/level_list.xml" <<'LIST'
import re, sys
text = open(sys.argv[1]).read()
entry = re.search(r'<Level\b[^>]*\bposition="3"[^>]*>', text)
print(re.search(r'filename="([^"]*)"', entry.group(0)).group(1))
LIST
)"
# Level button 3, the third from the left on the strip.
click_at 392 665
wait_log "CQuilloMainMenuTask - leaving: Game::StartSubTask( Game, \"$third_level\");" || fail "button 3 did not choose $third_level"
wait_log "Loaded level: $third_level" || fail "button 3 did not load $third_level"
sleep 4
snapshot third_level
kill -TERM "$runner" 2>/dev/null
wait_exit
check_log "the fourth run"
check_store "the fourth run"

save_shots
python3 - "$run_dir" "$artefacts" <<'CHECK' || fail "the screens did not look as expected"
import sys

from snapshots import distance, pixel, read_snapshot

folder, artefacts = sys.argv[1:3]
errors = []


def expect(ok, what):
    if not ok:
        errors.append(what)


shots = {}
for name in ("welcome", "logo", "menu_a", "menu_b", "menu_second", "new_game_message", "first_level", "map_after_win",
             "map_menu", "menu_after_level", "menu_continue", "continued", "load_level", "third_level"):
    shots[name] = read_snapshot(f"{folder}/shot_{name}.rgba")

PAPER = (246, 240, 224)
# The welcome text's paper on the left, the sign-up box on the right.
welcome = shots["welcome"]
expect(distance(pixel(welcome, 500, 330), PAPER) < 60, f"welcome paper: {pixel(welcome, 500, 330)}")
# The sign-up box opens at (543, 371): its ink frame crosses the row below.
frame = [x for x in range(530, 570) if sum(pixel(welcome, x, 520)[:3]) < 300]
expect(frame, "no sign-up box beside the welcome")
# The logo's name in dark blue ink across the middle.
logo = shots["logo"]
ink = sum(1 for x in range(200, 824, 2) for y in range(300, 420, 2) if sum(pixel(logo, x, y)[:3]) < 400)
expect(ink > 150, f"the logo shows no name ({ink} ink pixels)")
# The menu: sky at the top, the hill below, and clouds that drifted.
menu = shots["menu_a"]
expect(pixel(menu, 960, 720)[1] > pixel(menu, 960, 720)[0], f"no hill at the bottom right: {pixel(menu, 960, 720)}")
changed = sum(1 for x in range(0, 1024, 4) for y in range(0, 200, 4)
              if distance(pixel(shots["menu_a"], x, y), pixel(shots["menu_b"], x, y)) > 24)
expect(changed > 40, f"the clouds did not move in a second ({changed} changed samples)")

# The main menu after Quit to menu has Continue, as the next start's has:
# above New Game, the button's dark outline along its top and its lettering,
# where the menu of a player without a won level shows only pale sky (the
# button's pale blue is too near the sky's to tell them apart).
# The menu's camera drifts for half a minute after the menu comes: the
# button's place is looked for over the few pixels it moves meanwhile.
def continue_button(shot):
    def dark(x, y):
        return sum(pixel(shot, x, y)[:3]) < 330
    lettering = sum(1 for y in range(354, 400, 2) for x in range(440, 610, 2) if dark(x, y))
    outline = sum(1 for x in range(300, 740, 4) if any(dark(x, y) for y in range(330, 362)))
    return lettering, outline


lettering, outline = continue_button(shots["menu_second"])
expect(lettering < 10 and outline < 20, f"Continue before a won level: {lettering} dark lettering samples, {outline} of 110 outline")
for name in ("menu_after_level", "menu_continue"):
    lettering, outline = continue_button(shots[name])
    expect(lettering > 60 and outline > 80, f"{name}: no Continue button ({lettering} dark lettering samples, {outline} of 110 outline)")

# Continue shows the island map: the sea where the menu has its hill.
sea = pixel(shots["continued"], 1000, 740)
expect(sea[2] > sea[0] + 30 and sea[2] > sea[1], f"Continue did not show the map: {sea}")

# The load-level menu covers the scene: no sky at the top right, where the
# menu scene shows it.
top = pixel(shots["load_level"], 1000, 20)
sky = pixel(shots["menu_continue"], 1000, 20)
expect(distance(top, sky) > 30, f"the load-level menu did not cover the scene: {top} like the sky {sky}")

if errors:
    print("failed checks:\n  " + "\n  ".join(errors))
    sys.exit(1)
CHECK
echo "PASS [main_menu_play]: snapshots in $artefacts"
