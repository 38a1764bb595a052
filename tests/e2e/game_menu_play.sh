#!/usr/bin/env bash
# The in-game menu and the tabs in the real program: the start script starts
# the manager "quillo" with the sub-task "Game" on the first island's first
# level, music playing, in a home of its own whose options ask for the menu
# tab (mouseOnlyMenu 1). xdotool plays the person: the menu tab shows at the
# top right; Escape opens the pause menu over the level (the sheet slid in,
# the faders and the dark overlay over the level); Restart loads the level
# again and the menu goes; a click on the tab opens the menu again; Quit to
# menu fades the music out over a second and switches the sub-task. Then a
# solution of the level is dropped on the main menu: the replay shows the
# stop tab at the bottom right, and a click on it ends the replay.
# Snapshots are kept as PNG pictures in the artefact folder.
#
#   game_menu_play.sh <program> <snapshot preload> <mixer trace> <display probe> <repo> <artefact folder>
set -uo pipefail

program="$1"
preload="$2"
trace_lib="$3"
probe="$4"
repo="$5"
artefacts="$6"

source "$repo/tests/e2e/e2e_lib.sh"
play_setup game_menu_play "$probe" "$@"
cp -R "$repo/data" "$run_dir/data"
mkdir -p "$user_folder/data/dev" "$run_dir/data/levels/e2e"

# Always offline: the main menu that Quit to menu leads to would otherwise
# offer the login, whose text input takes the keys.
cat > "$user_folder/data/dev/gameoptions.xml" <<'XML'
<GameOptions><fullscreen>0</fullscreen><playOffline>1</playOffline></GameOptions>
XML
cat > "$user_folder/data/dev/gameplayoptions.xml" <<'XML'
<GameplayOptions><showMapAfterLevelFinish>0</showMapAfterLevelFinish><mouseOnlyMenu>1</mouseOnlyMenu></GameplayOptions>
XML

if [ ! -f "$run_dir/data/level_list.xml" ]; then
  {
    echo '<LevelList version="2" show_map="0"><LastPlayedLevel></LastPlayedLevel><Level position="0" filename=""/>'
    for i in $(seq 1 10); do
      echo "<Level position=\"$i\" filename=\"data/levels/island1/level$i.xml\" island_id=\"1\"/>"
    done
    echo '</LevelList>'
  } > "$run_dir/data/level_list.xml"
fi

# Level 1's solution with its only stroke ten minutes into the replay (the
# checksum no longer fits, which the replay only logs): the replay cannot end
# by itself while the test runs, only by the stop tab.
python3 - "$run_dir/data/levels/island1/level1.solution.xml" "$run_dir/data/levels/e2e/level1_slow.solution.xml" <<'SLOW' || fail "no slow solution"
import re
import sys
text = open(sys.argv[1]).read()
slow, count = re.subn(r'<PlaybackData action="2" time="\d+"', '<PlaybackData action="2" time="600000"', text)
assert count == 1
open(sys.argv[2], "w").write(slow)
SLOW

# The menu's buttons are widgets: the ui task hands them the pointer. As in
# the game's own start script, the game runs (priority 35) before the ui
# task, so that at exit it lets go of its windows before the desktop goes.
{
  play_task_lines QuillomatGameMenu
  cat <<'SCRIPT'
starttask(ui, UI, 40)
Audio::PlayMusic( "data/sfx/quillo07.ogg" );
starttask(quillo, Game, 35, Game, "data/levels/island1/level1.xml")
Keys::Bind(escape, "Game::EscPressed()")
Keys::Bind(p, "Game::DragNDropFile(data/levels/e2e/level1_slow.solution.xml)")
Keys::Bind(q, "quit()")
SCRIPT
} > "$run_dir/autoexec.txt"

export AUDIO_TRACE="$work/trace.txt"
start_program 560 "$trace_lib"
wait_window QuillomatGameMenu > /dev/null || fail "the window did not appear"

count_at_least() { test "$(log_count "$1")" -ge "$2"; }
# The log is counted anew at every try.
wait_count() { wait_until 900 count_at_least "$1" "$2"; }

# What a snapshot must show, checked by tests/e2e's Python helpers.
cat > "$work/look.py" <<'LOOK'
import sys

from snapshots import pixel, pixels, read_snapshot

shot = read_snapshot(sys.argv[1])
what = sys.argv[2]


def brightness(c):
    return sum(c) / 3.0


def inky(area):
    return sum(1 for c in area if brightness(c) < 110)


if what == "tab":
    # The three pencil lines of the menu tab in the top-right corner, and
    # the tab's paper around them.
    ok = inky(pixels(shot, 915, 12, 60, 28)) > 40 and brightness(pixel(shot, 990, 30)) > 180
elif what == "menu":
    # The pause sheet in its place (its paper near its top and bottom
    # corners), and the overlay that darkens the level well outside it.
    sheet = [pixel(shot, 300, 170), pixel(shot, 720, 600)]
    ok = all(brightness(c) > 170 for c in sheet) and brightness(pixel(shot, 120, 400)) < 130
elif what == "stop":
    # The red stop square in the bottom-right corner.
    r, g, b = pixel(shot, 902, 758)
    ok = r > 140 and g < 120 and b < 120
else:
    ok = False
sys.exit(0 if ok else 1)
LOOK

# Snapshots until one shows the thing (a generous cap): the one that did is
# kept under the name.
shot_until() {
  local name="$1" what="$2" i
  step "waiting for the $what ($name)"
  for i in $(seq 1 60); do
    snapshot "${name}_$i"
    if python3 "$work/look.py" "$run_dir/shot_${name}_$i.rgba" "$what"; then
      mv "$run_dir/shot_${name}_$i.rgba" "$run_dir/shot_$name.rgba"
      return 0
    fi
    sleep 0.2
  done
  fail "the snapshots never showed the $what ($name)"
}

# Progress on the test's output, for a run that is stopped from outside.
step() { echo "$(date +%T) $*"; }

click_at() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.4
  xdotool mousedown 1
  sleep 0.12
  xdotool mouseup 1
}

level="data/levels/island1/level1.xml"
wait_log "Loaded level: $level" || fail "level 1 did not load"
window="$(wait_window QuillomatGameMenu)"
[ -n "$window" ] || fail "no window to send input to"
xdotool mousemove --window "$window" 500 400

# The menu tab slides in at the top right.
shot_until level_with_tab tab

# Escape: the pause menu over the level.
xdotool key --window "$window" Escape
shot_until menu_over_level menu
# A person reads the menu a moment, then restarts.
sleep 1
step "Restart"
click_at 511 294
wait_count "Loaded level: $level" 2 || fail "Restart did not load the level again"
wait_log "Show called: -28" || fail "the menu did not go after the restart"
snapshot after_restart

# The tab: the pointer brings it down, a click opens the menu.
xdotool mousemove --window "$window" 944 20
sleep 0.6
click_at 944 30
shot_until menu_from_tab menu
sleep 1
# Quit to menu: the music fades out over a second, the sub-task switches.
step "Quit to menu"
click_at 511 494
wait_log "CQuilloTask - Game::StartSubTask( Menu )" || fail "Quit to menu did not switch to the main menu"
grep -qE "^[0-9]+ FadeOutMusic 1000$" "$AUDIO_TRACE" || fail "the music was not faded out over a second"

# A replay of the dropped solution: the stop tab, and a click on it ends it.
step "the replay"
xdotool key --window "$window" p
wait_log "Drag-n-dropped: data/levels/e2e/level1_slow.solution.xml, 2" || fail "the solution was not taken"
shot_until replay_with_stop_tab stop
step "the stop tab"
click_at 902 745
wait_count "CQuilloTask - Game::StartSubTask( Menu )" 2 || fail "the stop tab did not end the replay"

xdotool key --window "$window" q
program_end

python3 - "$run_dir" "$artefacts" <<'KEEP' || fail "the snapshots could not be kept"
import sys

from snapshots import read_snapshot, save_png

folder, artefacts = sys.argv[1:3]
for name in ("level_with_tab", "menu_over_level", "after_restart", "menu_from_tab", "replay_with_stop_tab"):
    save_png(read_snapshot(f"{folder}/shot_{name}.rgba"), f"{artefacts}/{name}.png")
KEEP
echo "PASS [game_menu_play]: snapshots in $artefacts"
