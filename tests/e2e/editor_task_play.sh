#!/usr/bin/env bash
# The level editor in the real program, played with xdotool at a person's
# pace. First run: the game starts in the main menu, as the start script
# starts it, and the menu's Level Editor button opens the editor on the
# empty level; the ball and a star are dragged out of the toolbar, a ramp is
# drawn (static), test play runs and stops, Escape opens the pause menu and
# the level is saved through the in-game dialog as "my ramp" ("My
# Levels/my ramp.png"), saved again under the same name after the overwrite
# question, and the menu's Quit to Menu leaves the editor for the main menu.
# Second run: the saved picture is dropped on the game
# ("Game::DragNDropFile"), which opens it in the editor, and the editor's
# play line hands it to the game, where the ball rolls down the ramp to the
# star. Snapshots are kept as PNG pictures in the artefact folder and
# checked.
#
#   editor_task_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

program="$1"
preload="$2"
probe="$3"
repo="$4"
artefacts="$5"

source "$repo/tests/e2e/e2e_lib.sh"
play_setup editor_task_play "$probe" "$@"
cp -R "$repo/data" "$run_dir/data"
mkdir -p "$user_folder/data/dev"

# A window, the welcome offer seen, and always offline: the main menu would
# otherwise ask for a login.
cat > "$user_folder/data/dev/gameoptions.xml" <<'XML'
<GameOptions><fullscreen>0</fullscreen><showWelcomeMessage>0</showWelcomeMessage><playOffline>1</playOffline></GameOptions>
XML

# Whatever was snapshotted is kept as pictures, also when a step fails.
on_exit() {
  save_shots
}

caption=QuillomatEditorTask
levels="$HOME/Documents/Quillomat/My Levels"
saved="$levels/my ramp.png"

# The keys of the editor: F5 test play, F6 the play line, F7 static strokes.
task_lines() {
  play_task_lines "$caption"
  cat <<'SCRIPT'
starttask(ui, UI, 40)
Keys::Bind(escape, "Game::EscPressed()")
Keys::Bind(f5, "Game::ToggleSimulation()")
Keys::Bind(f6, "Game::SwapToBetweenEditorAndGame()")
Keys::Bind(f7, "Game::ToggleDrawingStatic()")
Keys::Bind(f12, "quit()")
SCRIPT
}

# A drag of the left button along the points, 17 ms a step after a first
# small nudge.
drag() {
  local chain
  chain="$(python3 - "$window" "$@" <<'PATH'
import math, sys
window = sys.argv[1]
v = [float(a) for a in sys.argv[2:]]
pts = list(zip(v[0::2], v[1::2]))
along = [0.0]
for (ax, ay), (bx, by) in zip(pts, pts[1:]):
    along.append(along[-1] + math.hypot(bx - ax, by - ay))
count = max(60, math.ceil(along[-1] / 6))
out = [f"mousemove --window {window} {round(pts[0][0])} {round(pts[0][1])}", "sleep 0.3", "mousedown 1", "sleep 0.1"]
# The pointer first nudges a few pixels while still on the grabbed button and
# rests, as a hand does when it takes hold of something: a loaded machine
# samples the pointer once a frame, and a drag of a toolbar button starts
# only with a move that ends on the button.
(ax, ay), (bx, by) = pts[0], pts[1]
first = math.hypot(bx - ax, by - ay) or 1.0
out += [f"mousemove --window {window} {round(ax + 3 * (bx - ax) / first)} {round(ay + 3 * (by - ay) / first)}", "sleep 0.4"]
piece = 1
for k in range(1, count + 1):
    at = along[-1] * k / count
    while piece + 1 < len(pts) and along[piece] < at:
        piece += 1
    length = along[piece] - along[piece - 1]
    t = min(1.0, max(0.0, (at - along[piece - 1]) / length)) if length > 0 else 1.0
    (ax, ay), (bx, by) = pts[piece - 1], pts[piece]
    out += [f"mousemove --window {window} {round(ax + (bx - ax) * t)} {round(ay + (by - ay) * t)}", "sleep 0.017"]
out += ["sleep 0.2", "mouseup 1"]
print(" ".join(out))
PATH
)"
  # shellcheck disable=SC2086
  xdotool $chain
  sleep 0.8
}

click() {
  xdotool mousemove --window "$window" "$1" "$2" sleep 0.3 click 1
  sleep 0.8
}

key() {
  xdotool key --window "$window" "$@"
  sleep 0.5
}

# --- First run: build the level and save it. -------------------------------
{
  task_lines
  echo 'starttask(quillo, Game, 35, Menu, 1)'
} > "$run_dir/autoexec.txt"

start_program 300
wait_window "$caption" > /dev/null || fail "the window did not appear"
wait_log "CQuilloMainMenuTask - logo" || fail "the game did not start with the logo"
window="$(wait_window "$caption")"
[ -n "$window" ] || fail "no window to send input to"
sleep 1.5
key Escape
wait_log "CQuilloMainMenuTask - menu" || fail "the logo did not end in the main menu"
# The buttons slide in; a person reads them, then takes Level Editor.
sleep 4.5
snapshot main_menu
click 522 503
wait_log 'CQuilloMainMenuTask - leaving: Game::StartSubTask( Editor, "data/editor/empty_level.xml" );' \
  || fail "Level Editor did not leave the menu"
wait_log "Profiler UpdateUndoState()" || fail "the editor did not load its level"
sleep 2
snapshot editor

# The ball and a star out of the basic toolbar, then a static ramp between.
drag 188 714 260 620 300 300 300 190
drag 250 714 600 640 840 600 845 590
key F7
drag 240 250 420 330 600 420 780 520
snapshot built

# Test play: the ball rolls; Escape stops it and the level is as it was.
key F5
sleep 4
snapshot test_play
key Escape
sleep 2
snapshot stopped

# Save through the pause menu's dialog.
key Escape
sleep 1.5
snapshot menu
click 511 341
snapshot save_dialog
xdotool type --window "$window" --delay 150 "my ramp"
sleep 0.5
snapshot save_name
key Return
wait_until 100 test -f "$saved" || fail "the level was not saved as $saved"
identify "$saved" > "$work/identify.txt" 2>&1 || fail "identify does not read the saved level: $(cat "$work/identify.txt")"
first_inode="$(stat -c %i "$saved")"
saves="$(log_count "Update meta data done")"
sleep 2.5

# Again under the same name: the question, answered yes.
key Escape
sleep 1.5
click 511 341
xdotool type --window "$window" --delay 150 "my ramp"
key Return
sleep 0.8
snapshot overwrite_question
[ "$(log_count "Update meta data done")" = "$saves" ] || fail "the level was saved before the question was answered"
click 442 461
wait_until 50 test "$(stat -c %i "$saved")" != "$first_inode" || fail "yes did not save the level again"
sleep 2.5

# Quit to the menu: the screen fades to black and the editor leaves.
key Escape
sleep 1.5
xdotool mousemove --window "$window" 511 541 sleep 0.3 click 1
sleep 0.6
snapshot quit
wait_log "CLevelEditorTask - Game::StartSubTask( Menu )" || fail "the editor did not leave for the menu"
wait_until 900 more_lines "CQuilloMainMenuTask - menu" 1 || fail "the main menu did not come back"
sleep 4
snapshot back_in_menu
key F12
wait_until 100 bash -c "! kill -0 $runner 2>/dev/null" || fail "the first run did not end"
runner=""
cp "$log" "$work/first_log.txt"

# --- Second run: drop the picture, then play it from the editor. -----------
{
  task_lines
  echo 'starttask(quillo, Game, 35)'
  echo "Game::DragNDropFile(\"$saved\")"
} > "$run_dir/autoexec.txt"

start_program 300
wait_window "$caption" > /dev/null || fail "the window did not appear again"
wait_log "Drag-n-dropped: $saved, 1" || fail "the dropped level was not taken"
wait_log "Profiler UpdateUndoState()" || fail "the dropped level did not open in the editor"
window="$(wait_window "$caption")"
sleep 2
snapshot dropped
key F6
wait_log "Loaded level: $saved" || fail "the game did not load the saved level"
sleep 1
snapshot game_start
for i in 1 2 3 4 5 6 7 8; do
  sleep 0.3
  snapshot "game_$i"
done
key F12
wait_until 100 bash -c "! kill -0 $runner 2>/dev/null"
runner=""

grep -qF "SaveFileDialog" "$work/first_log.txt" || fail "no SaveFileDialog line"
grep -qF "my documents: $levels/" "$work/first_log.txt" || fail "no my documents line"

python3 - "$run_dir" "$artefacts" <<'CHECK' || fail "the screens did not look as expected"
import sys

from snapshots import pixel, pixels, read_snapshot, save_png

folder, artefacts = sys.argv[1:3]
names = ["main_menu", "editor", "built", "test_play", "stopped", "menu", "save_dialog", "save_name", "overwrite_question",
         "quit", "back_in_menu", "dropped", "game_start"] + [f"game_{i}" for i in range(1, 9)]
shots = {}
for name in names:
    shots[name] = read_snapshot(f"{folder}/shot_{name}.rgba")
    save_png(shots[name], f"{artefacts}/{name}.png")

errors = []

def count(shot, test, left, top, width, height):
    return sum(1 for p in pixels(shot, left, top, width, height) if test(p))

def red(p):
    return p[0] > 150 and p[1] < 90 and p[2] < 90

def yellow(p):
    return p[0] > 200 and p[1] > 160 and p[2] < 120

def dark(p):
    return p[0] + p[1] + p[2] < 150

# The main menu's hill at the bottom right, before the editor and after it.
for name in ("main_menu", "back_in_menu"):
    hill = pixel(shots[name], 960, 720)
    if not hill[1] > hill[0] + 20:
        errors.append(f"{name}: no main menu ({hill} at the hill)")
# The ball where it was dropped, before and after test play.
for name in ("built", "stopped"):
    if count(shots[name], red, 270, 160, 60, 60) < 200:
        errors.append(f"{name}: no ball at (300, 190)")
if count(shots["test_play"], red, 270, 160, 60, 60) > 100:
    errors.append("test_play: the ball did not move")
# The star beside the ramp's foot.
if count(shots["built"], yellow, 815, 560, 60, 60) < 100:
    errors.append("built: no star at (845, 590)")
# The menu's dialog, its typed name and the question.
if count(shots["save_name"], dark, 351, 528, 160, 26) < 30:
    errors.append("save_name: the typed name does not show")
if count(shots["overwrite_question"], dark, 390, 440, 240, 40) < 30:
    errors.append("overwrite_question: no Yes and No")
# The quit fades to black.
def brightness(shot):
    samples = [pixel(shot, x, y) for x in range(80, 950, 29) for y in range(20, 640, 31)]
    return sum(sum(p) for p in samples) / len(samples)

if brightness(shots["quit"]) > 0.8 * brightness(shots["menu"]):
    errors.append("quit: the screen does not fade to black")
# The dropped level in the editor holds the ball and the star. The game
# shows it through its own camera, the star at about (894, 682); the ball
# rolls down the ramp and collects it while the level is still in view.
if count(shots["dropped"], red, 270, 160, 60, 60) < 200:
    errors.append("dropped: no ball")
if count(shots["dropped"], yellow, 815, 560, 60, 60) < 100:
    errors.append("dropped: no star")
if count(shots["game_start"], yellow, 864, 652, 60, 60) < 100:
    errors.append("game_start: no star")

# The level fades out once its star is collected: a frame still shows the
# level (not yet black) without the star.
def shown(shot):
    return count(shot, lambda p: p[0] + p[1] + p[2] > 200, 100, 100, 100, 100) > 9000

def starless(shot):
    return count(shot, lambda p: p[0] > 80 and p[0] - p[2] > 40 and p[1] - p[2] > 30, 864, 652, 60, 60) < 30

if not any(shown(shots[f"game_{i}"]) and starless(shots[f"game_{i}"]) for i in range(1, 9)):
    errors.append("game: the star was not collected while the level was in view")

for e in errors:
    print(e)
sys.exit(1 if errors else 0)
CHECK

identify "$saved" 2>/dev/null || true
cp "$saved" "$artefacts/my_ramp.png" 2>/dev/null || true
echo "editor_task_play: passed"
