#!/usr/bin/env bash
# The game task in the game as it ships: the repository's own start script
# and data, in a home of its own whose options say windowed, offline and no
# map after a level. xdotool plays the person: Escape ends the logo, Load
# Level and the strip's second button start the first island's first level,
# whose solution (a box that falls on the ball) is drawn at a person's pace;
# the level ends, the screen fades to black and level 2 loads, and the
# player's level list holds level 1 completed. Then a level of the test's
# own, which no menu lists (a key the test adds to the start script starts
# it), opens the movie bars from its start-up script. Then the level's saved
# solution is dropped on the game (another added key drops it, as no
# pointer of xdotool can): it replays, credits nothing and ends with the
# switch to the main menu, whose Quit ends the game. Snapshots are kept as
# PNG pictures in the artefact folder and checked.
#
#   game_task_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script game_task_play "$@"
shipped_game \
  'Keyboard::Bind("f8", "Game::DragNDropFile(data/levels/island1/level1.solution.xml)", 5)' \
  'Keyboard::Bind("f9", "Game::StartSubTask(Game, data/levels/e2e/moviebars.xml)", 5)'
mkdir -p "$run_dir/data/levels/e2e"

# The player's options: a window, always offline (the main menu would
# otherwise offer the login), and the next level after a finished one.
game_options fullscreen=0 showWelcomeMessage=0 playOffline=1
cat > "$user_folder/data/dev/gameplayoptions.xml" <<'XML'
<GameplayOptions><showMapAfterLevelFinish>0</showMapAfterLevelFinish></GameplayOptions>
XML

# The level list's second and third entries: the first island's first two
# levels.
level1="$(level_file 2)" || fail "no second level in the level list"
level2="$(level_file 3)" || fail "no third level in the level list"

# A level that opens the movie bars as it starts.
python3 - "$run_dir/$level1" "$run_dir/data/levels/e2e/moviebars.xml" <<'LEVEL' || fail "no movie-bar level"
import sys
text = open(sys.argv[1]).read()
events = '<Events><OnEvent event="event_startup"><ExecuteScript>Game::MovieBarsOpen()</ExecuteScript></OnEvent></Events>'
assert "<Events/>" in text
open(sys.argv[2], "w").write(text.replace("<Events/>", events, 1))
LEVEL

echo "[$SECONDS s] start"
start_game 300
main_menu_from_logo
# Load Level, then the strip's second button, as a person finds them.
echo "[$SECONDS s] load level"
hand_click 535 633
wait_log "CQuilloMainMenuTask - load-level menu" || fail "Load Level did not open the strip"
# The strip is there; a person looks at it while it fades in.
sleep 1.5
echo "[$SECONDS s] the strip's second level"
hand_click 269 662
wait_log "Loaded level: $level1" || fail "the strip's second button did not load $level1"
xdotool mousemove --window "$window" 900 700
# A person looks at the level before drawing.
wait_paper level1 220 260 900 300
sleep 1
# A box over the ball, a little to its left: it falls and pushes the ball
# down the slope to the star.
echo "[$SECONDS s] the box"
hand_stroke 246 443 291 443 291 488 246 488 246 446
wait_log "Loaded level: $level2" || fail "level 2 did not follow level 1"
snapshot level2_fading_in
sleep 3
wait_paper level2 220 260 900 300 || fail "level 2 did not fade in"
grep -qF "filename=\"$level1\"" "$user_folder/data/player_level_list.xml" 2>/dev/null \
  || fail "the player's level list was not saved"
python3 - "$user_folder/data/player_level_list.xml" "$level1" <<'LIST' || fail "level 1 is not completed in the player's list"
import re, sys
text = open(sys.argv[1]).read()
entry = re.search(r'<Level\b[^>]*filename="%s"[^>]*>' % re.escape(sys.argv[2]), text)
assert entry and re.search(r'completed="1"', entry.group(0)), text
LIST

# The movie-bar level.
echo "[$SECONDS s] the movie-bar level"
hand_key F9
wait_log "Loaded level: data/levels/e2e/moviebars.xml" || fail "the movie-bar level did not load"
sleep 3
wait_paper moviebars 220 260
cp "$user_folder/data/player_level_list.xml" "$work/list_before_playback.xml"

# The saved solution dropped on the game: it replays, then the main menu.
menus="$(log_count "CQuilloMainMenuTask - menu")"
switches="$(log_count "CQuilloTask - Game::StartSubTask( Menu )")"
echo "[$SECONDS s] the solution dropped"
hand_key F8
wait_log "Drag-n-dropped: ${level1%.xml}.solution.xml, 2" || fail "the solution was not taken"
sleep 2
snapshot playback
wait_more "CQuilloTask - Game::StartSubTask( Menu )" "$switches" || fail "the playback did not end in the main menu"

# The game ends as a player ends it: the main menu's Quit.
main_menu_after "$menus" "the main menu did not come after the playback"
echo "[$SECONDS s] quit"
hand_click 535 695
wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken"
program_end "Quit"
echo "[$SECONDS s] ended"

# No star was credited by the replay.
python3 - "$work/list_before_playback.xml" "$user_folder/data/player_level_list.xml" <<'STARS' || fail "the replay credited stars"
import re, sys
def stars(name):
    return sorted(re.findall(r'<StarData\b[^>]*>', open(name).read()))
assert stars(sys.argv[1]) == stars(sys.argv[2]), (stars(sys.argv[1]), stars(sys.argv[2]))
STARS

python3 - "$run_dir" "$artefacts" <<'CHECK' || fail "the screens did not look as expected"
import sys

from snapshots import is_paper, pixel, read_snapshot, save_png

folder, artefacts = sys.argv[1:3]
errors = []

def expect(ok, what):
    if not ok:
        errors.append(what)

def dark(c):
    return sum(c[:3]) < 120

shots = {}
for name in ("level1", "level2_fading_in", "level2", "playback", "moviebars"):
    shots[name] = read_snapshot(f"{folder}/shot_{name}.rgba")
    save_png(shots[name], f"{artefacts}/{name}.png")

for name in ("level1", "level2", "playback"):
    for corner in ((220, 260), (900, 300)):
        expect(is_paper(pixel(shots[name], *corner)), f"{name}: paper at {corner}: {pixel(shots[name], *corner)}")
# Right after the load the screen is still dark, fading in over 3 s (on a
# loaded machine the snapshot may come a second late).
fading, shown = pixel(shots["level2_fading_in"], 512, 300), pixel(shots["level2"], 512, 300)
expect(sum(fading) < 0.6 * sum(shown), f"level 2 starts dark: {fading}, then {shown}")
# The bars cover the top 78 and the bottom 75 rows; the paper shows between.
bars = shots["moviebars"]
for y in (10, 70, 700, 760):
    for x in (20, 512, 1000):
        expect(dark(pixel(bars, x, y)), f"movie bar at {x},{y}: {pixel(bars, x, y)}")
expect(is_paper(pixel(bars, 220, 260)), f"paper between the bars: {pixel(bars, 220, 260)}")

if errors:
    print("failed checks:\n  " + "\n  ".join(errors))
    sys.exit(1)
CHECK
echo "PASS [game_task_play]: snapshots in $artefacts"
