#!/usr/bin/env bash
# The game task in the real program: the start script starts the manager
# "quillo" with the sub-task "Game" on the first island's first level, in a
# home of its own whose options say windowed and no map after a level.
# xdotool draws the level's solution (a box that falls on the ball) at a
# person's pace; the level ends, the screen fades to black and level 2
# loads, and the player's level list holds level 1 completed. Then the
# level's saved solution is dropped on the game ("Game::DragNDropFile"): it
# replays, credits nothing and ends with the switch to the main menu. Last,
# a level of the test's own opens the movie bars from its start-up script.
# Snapshots are kept as PNG pictures in the artefact folder and checked.
#
#   game_task_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

program="$1"
preload="$2"
probe="$3"
repo="$4"
artefacts="$5"

source "$repo/tests/e2e/e2e_lib.sh"
play_setup game_task_play "$probe" "$@"
cp -R "$repo/data" "$run_dir/data"
mkdir -p "$run_dir/data/levels/e2e" "$user_folder/data/dev"

# The player's options: a window, always offline (the main menu the
# playback ends in would otherwise offer the login), and the next level
# after a finished one.
cat > "$user_folder/data/dev/gameoptions.xml" <<'XML'
<GameOptions><fullscreen>0</fullscreen><playOffline>1</playOffline></GameOptions>
XML
cat > "$user_folder/data/dev/gameplayoptions.xml" <<'XML'
<GameplayOptions><showMapAfterLevelFinish>0</showMapAfterLevelFinish></GameplayOptions>
XML

# The first island in order, when the installation has no level list yet.
if [ ! -f "$run_dir/data/level_list.xml" ]; then
  {
    echo '<LevelList version="2" show_map="0"><LastPlayedLevel></LastPlayedLevel><Level position="0" filename=""/>'
    for i in $(seq 1 10); do
      echo "<Level position=\"$i\" filename=\"data/levels/island1/level$i.xml\" island_id=\"1\"/>"
    done
    echo '</LevelList>'
  } > "$run_dir/data/level_list.xml"
fi

# A level that opens the movie bars as it starts.
python3 - "$run_dir/data/levels/island1/level1.xml" "$run_dir/data/levels/e2e/moviebars.xml" <<'LEVEL' || fail "no movie-bar level"
import sys
text = open(sys.argv[1]).read()
events = '<Events><OnEvent event="event_startup"><ExecuteScript>Game::MovieBarsOpen()</ExecuteScript></OnEvent></Events>'
assert "<Events/>" in text
open(sys.argv[2], "w").write(text.replace("<Events/>", events, 1))
LEVEL

{
  play_task_lines QuillomatGameTask
  cat <<'SCRIPT'
starttask(quillo, Game, 50, Game, "data/levels/island1/level1.xml")
Keys::Bind(p, "Game::DragNDropFile(data/levels/island1/level1.solution.xml)")
Keys::Bind(m, "Game::StartSubTask(Game, data/levels/e2e/moviebars.xml)")
Keys::Bind(escape, "quit()")
SCRIPT
} > "$run_dir/autoexec.txt"

start_program 300

wait_window QuillomatGameTask > /dev/null || fail "the window did not appear"

wait_log "Loaded level: data/levels/island1/level1.xml" || fail "level 1 did not load"
window="$(wait_window QuillomatGameTask)"
[ -n "$window" ] || fail "no window to send input to"
# A person looks at the level before drawing.
sleep 3
snapshot level1
# A box over the ball, a little to its left: it falls and pushes the ball
# down the slope to the star.
hand_stroke 246 443 291 443 291 488 246 488 246 446
wait_log "Loaded level: data/levels/island1/level2.xml" || fail "level 2 did not follow level 1"
snapshot level2_fading_in
sleep 4
snapshot level2
grep -qF 'filename="data/levels/island1/level1.xml"' "$user_folder/data/player_level_list.xml" 2>/dev/null \
  || fail "the player's level list was not saved"
python3 - "$user_folder/data/player_level_list.xml" <<'LIST' || fail "level 1 is not completed in the player's list"
import re, sys
text = open(sys.argv[1]).read()
entry = re.search(r'<Level\b[^>]*filename="data/levels/island1/level1.xml"[^>]*>', text)
assert entry and re.search(r'completed="1"', entry.group(0)), text
LIST
cp "$user_folder/data/player_level_list.xml" "$work/list_before_playback.xml"

# The saved solution dropped on the game: it replays, then the main menu.
xdotool key --window "$window" p
wait_log "Drag-n-dropped: data/levels/island1/level1.solution.xml, 2" || fail "the solution was not taken"
sleep 2
snapshot playback
wait_log "CQuilloTask - Game::StartSubTask( Menu )" || fail "the playback did not end in the main menu"

# The movie-bar level.
xdotool key --window "$window" m
wait_log "Loaded level: data/levels/e2e/moviebars.xml" || fail "the movie-bar level did not load"
# The level fades in from black (longer on a loaded machine): snapshots
# until the paper between the bars shows.
sleep 3
for _ in $(seq 1 40); do
  rm -f "$run_dir/shot_moviebars.rgba"
  snapshot moviebars
  python3 - "$run_dir/shot_moviebars.rgba" <<'PAPER' && break
import sys
from snapshots import pixel, read_snapshot
shot = read_snapshot(sys.argv[1])
sys.exit(0 if sum(abs(a - b) for a, b in zip(pixel(shot, 220, 260), (236, 230, 214))) < 45 else 1)
PAPER
  sleep 0.5
done

xdotool key --window "$window" Escape
program_end

# No star was credited by the replay.
python3 - "$work/list_before_playback.xml" "$user_folder/data/player_level_list.xml" <<'STARS' || fail "the replay credited stars"
import re, sys
def stars(name):
    return sorted(re.findall(r'<StarData\b[^>]*>', open(name).read()))
assert stars(sys.argv[1]) == stars(sys.argv[2]), (stars(sys.argv[1]), stars(sys.argv[2]))
STARS

python3 - "$run_dir" "$artefacts" <<'CHECK' || fail "the screens did not look as expected"
import sys

from snapshots import pixel, read_snapshot, save_png

folder, artefacts = sys.argv[1:3]
errors = []
PAPER = (236, 230, 214)

def expect(ok, what):
    if not ok:
        errors.append(what)

def distance(c, want):
    return sum(abs(a - b) for a, b in zip(c, want))

def dark(c):
    return sum(c[:3]) < 120

shots = {}
for name in ("level1", "level2_fading_in", "level2", "playback", "moviebars"):
    shots[name] = read_snapshot(f"{folder}/shot_{name}.rgba")
    save_png(shots[name], f"{artefacts}/{name}.png")

for name in ("level1", "level2", "playback"):
    for corner in ((220, 260), (900, 300)):
        expect(distance(pixel(shots[name], *corner), PAPER) < 45, f"{name}: paper at {corner}: {pixel(shots[name], *corner)}")
# Right after the load the screen is still dark, fading in over 3 s (on a
# loaded machine the snapshot may come a second late).
fading, shown = pixel(shots["level2_fading_in"], 512, 300), pixel(shots["level2"], 512, 300)
expect(sum(fading) < 0.6 * sum(shown), f"level 2 starts dark: {fading}, then {shown}")
# The bars cover the top 78 and the bottom 75 rows; the paper shows between.
bars = shots["moviebars"]
for y in (10, 70, 700, 760):
    for x in (20, 512, 1000):
        expect(dark(pixel(bars, x, y)), f"movie bar at {x},{y}: {pixel(bars, x, y)}")
expect(distance(pixel(bars, 220, 260), PAPER) < 45, f"paper between the bars: {pixel(bars, 220, 260)}")

if errors:
    print("failed checks:\n  " + "\n  ".join(errors))
    sys.exit(1)
CHECK
echo "PASS [game_task_play]: snapshots in $artefacts"
