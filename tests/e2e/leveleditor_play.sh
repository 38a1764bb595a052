#!/usr/bin/env bash
# Building a level in the level editor with the real pointer: a copy of the
# program whose task "leveleditorprobe" (tests/e2e/leveleditor_probe.cpp)
# owns the editor on the new level, on a virtual display, and xdotool at a
# person's pace: drags the ball and a star out of the toolbars, draws a ramp,
# presses play and watches the ball roll, raises the stop window and stops,
# finds the level as it was, saves it as level XML and as a level picture
# (which an image viewer's tool reads) and opens the picture again in a new
# editor with the same objects. Snapshots of finished frames are kept as PNG
# pictures in the artefact folder with the probe's reports, and checked.
#
#   leveleditor_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

program="$1"
preload="$2"
probe="$3"
repo="$4"
artefacts="$5"

source "$repo/tests/e2e/e2e_lib.sh"
play_setup leveleditor_play "$probe" "$@"
need_tools identify
# The snapshots and reports taken so far are kept when a check fails.
fail() {
  cp "$work"/report_*.txt "$artefacts"/ 2>/dev/null
  save_shots
  e2e_fail leveleditor_play "$*"
}
cp -R "$repo/data" "$run_dir/data"

{
  play_task_lines QuillomatLevelEditorPlay
  cat <<'SCRIPT'
starttask(ui, UI, 40)
starttask(leveleditorprobe, Editor, 50)
Keys::Bind(r, "Editor::Report()")
Keys::Bind(t, "Editor::Static(1)")
Keys::Bind(x, "Editor::SaveXml()")
Keys::Bind(p, "Editor::SavePng()")
Keys::Bind(o, "Editor::ReopenPng()")
Keys::Bind(escape, "quit()")
SCRIPT
} > "$run_dir/autoexec.txt"

start_program 420

wait_window QuillomatLevelEditorPlay > /dev/null || fail "the window did not appear"

# The probe's report, as lines of the log after this call.
report() { probe_report LevelEditorProbe "report done" "$1"; }

# Reports until one holds the line (a regular expression), for things that
# move on their own: the camera, the stop window, the rolling ball.
report_until() {
  local name="$1" pattern="$2" deadline=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$deadline" ]; do
    report "$name"
    grep -qE -- "$pattern" "$work/report_$name.txt" && return 0
    sleep 0.3
  done
  fail "no report $name with $pattern"
}

# "x y" of a line of the last report: the display point after "shows at".
point_of() {
  python3 - "$work/report_$1.txt" "$2" <<'FIND'
import re, sys
report, start = sys.argv[1:3]
for line in open(report):
    if line.startswith(start):
        m = re.search(r"shows at (\S+) (\S+)", line)
        if m:
            print(round(float(m[1])), round(float(m[2])))
            sys.exit(0)
sys.exit(1)
FIND
}

# The pointer walks through the points in steps of a few pixels with the
# left button held, as a hand drags or draws.
drag() {
  local points
  points="$(python3 - "$@" <<'PATH'
import math, sys
v = list(map(float, sys.argv[1:]))
pts = list(zip(v[0::2], v[1::2]))
out = [pts[0]]
for (ax, ay), (bx, by) in zip(pts, pts[1:]):
    n = max(1, int(math.hypot(bx - ax, by - ay) / 6))
    out += [(ax + (bx - ax) * i / n, ay + (by - ay) * i / n) for i in range(1, n + 1)]
print(" ".join(f"{round(x)},{round(y)}" for x, y in out))
PATH
)"
  local list=($points) chain=()
  local first="${list[0]}"
  chain+=(mousemove --window "$window" "${first%,*}" "${first#*,}" sleep 0.25 mousedown 1 sleep 0.15)
  for p in "${list[@]:1}"; do
    chain+=(mousemove --window "$window" "${p%,*}" "${p#*,}" sleep 0.025)
  done
  chain+=(sleep 0.2 mouseup 1)
  xdotool "${chain[@]}"
  sleep 0.5
}

click_at() {
  xdotool mousemove --window "$window" "$1" "$2" sleep 0.3 click 1
  sleep 0.5
}

wait_log "LevelEditorProbe - editor ready" || fail "the editor did not open"
window="$(wait_window QuillomatLevelEditorPlay)"
[ -n "$window" ] || fail "no window to send input to"
xdotool mousemove --window "$window" 500 300
sleep 0.5
# The editor's camera zooms out to show the toolbars below the level.
report_until start "editing 1 camera still scale 0.87"
snapshot editor

# The ball and a star, dragged out of their buttons into the level; the
# ball button shows its hover text first.
read -r bx by < <(point_of start "button ball") || fail "no ball button"
xdotool mousemove --window "$window" "$bx" "$((by + 5))" sleep 0.2 mousemove --window "$window" "$bx" "$by"
sleep 0.5
snapshot hover
drag "$bx" "$by" "$bx" "$((by - 60))" 250 260
read -r sx sy < <(point_of start "button star") || fail "no star button"
drag "$sx" "$sy" "$sx" "$((sy - 60))" 700 490
xdotool mousemove --window "$window" 500 120
report_until added '^star at'
grep -q '^body "da_ball"' "$work/report_added.txt" || fail "no ball was added"
grep -q '^star at' "$work/report_added.txt" || fail "no star was added"

# A ramp from under the ball down to the star, standing still in the level.
xdotool key --window "$window" t
sleep 0.3
drag 200 300 330 350 460 400 590 450 690 530
xdotool mousemove --window "$window" 500 120
sleep 0.4
report edited
snapshot edited

# Play: the ball rolls down the ramp (to the star, and on off the level's
# end, where a finished level lets it go).
python3 - "$work/report_edited.txt" <<'BALL' > "$work/ball_x" || fail "no ball in the report"
import re, sys
for line in open(sys.argv[1]):
    m = re.match(r'body "da_ball" at (\S+) (\S+)', line)
    if m:
        print(m[1])
        sys.exit(0)
sys.exit(1)
BALL
ball_x="$(cat "$work/ball_x")"
read -r px py < <(point_of edited "button play") || fail "no play button"
click_at "$px" "$py"
xdotool mousemove --window "$window" 400 200
rolled=""
deadline=$((SECONDS + 60))
while [ "$SECONDS" -lt "$deadline" ]; do
  report rolling
  x="$(sed -n 's/^body "da_ball" at \(\S*\) .*/\1/p' "$work/report_rolling.txt")"
  if [ -n "$x" ] && python3 -c "import sys; sys.exit(0 if $x > $ball_x + 3 else 1)"; then rolled=1; break; fi
  # Or it reached the star already, which ends the level.
  grep -q "^level end 1" "$work/report_rolling.txt" && { rolled=1; break; }
  sleep 0.2
done
[ -n "$rolled" ] || fail "the ball did not roll down the ramp"
snapshot rolling
report_until playing "editing 0 camera still scale 1.00"
grep -q "stop window at 750 718" "$work/report_playing.txt" || fail "the stop window does not peek in"
snapshot playing

# The stop window rises when the pointer comes to the bottom; its button
# stops.
xdotool mousemove --window "$window" 860 700 sleep 0.2 mousemove --window "$window" 860 758
report_until raised "stop window at 750 662"
snapshot stop_raised
click_at 828 718
report_until stopped "editing 1 camera still scale 0.87"
snapshot stopped

# Saved as level XML and as a level picture, and the picture opened again.
xdotool key --window "$window" x
wait_log "LevelEditorProbe - saved xml 1" || fail "the level XML was not saved"
xdotool key --window "$window" p
wait_log "LevelEditorProbe - saved png 1" || fail "the level picture was not saved"
identify "$run_dir/edited_level.png" > "$work/identify.txt" 2>&1 || fail "the level picture does not open: $(cat "$work/identify.txt")"
cp "$run_dir/edited_level.png" "$artefacts/edited_level.png"
xdotool key --window "$window" o
wait_log "LevelEditorProbe - reopened" || fail "the picture was not opened again"
report_until reopened "editing 1 camera still"
snapshot reopened

xdotool key --window "$window" Escape
program_end
# A level without a ball says so when it is read: the new level has none.
grep "^<!> " "$log" | grep -v "RecheckBallPosition() - couldn't find any reference to the ball" && fail "the log has error lines"
cp "$work"/report_*.txt "$work/identify.txt" "$artefacts"/

python3 - "$run_dir" "$work" "$artefacts" <<'CHECK' || fail "the editing did not go as expected"
import re
import sys

from snapshots import pixel, read_snapshot, save_png

folder, work, artefacts = sys.argv[1:4]
errors = []


def expect(ok, what):
    if not ok:
        errors.append(what)


def objects(name):
    bodies, stars = [], []
    for line in open(f"{work}/report_{name}.txt"):
        m = re.match(r'body "([^"]*)" at (\S+) (\S+) turned (\S+)', line)
        if m:
            bodies.append((m[1],) + tuple(round(float(v), 1) for v in m.groups()[1:]))
        m = re.match(r"star at (\S+) (\S+)", line)
        if m:
            stars.append((round(float(m[1]), 1), round(float(m[2]), 1)))
    return sorted(bodies), sorted(stars)


for name in ["editor", "hover", "edited", "rolling", "playing", "stop_raised", "stopped", "reopened"]:
    save_png(read_snapshot(f"{folder}/shot_{name}.rgba"), f"{artefacts}/{name}.png")

edited = objects("edited")
expect(len([b for b in edited[0] if b[0] == "da_ball"]) == 1, f"one ball: {edited[0]}")
expect(len(edited[1]) == 1, f"one star: {edited[1]}")
expect(len(edited[0]) >= 3, f"the ground, the ball and the ramp: {edited[0]}")
expect(objects("stopped") == edited, f"after test play the level is as before:\n  {edited}\n  {objects('stopped')}")
expect(objects("reopened") == edited, f"the picture holds the level:\n  {edited}\n  {objects('reopened')}")

text = open(f"{folder}/edited_level.xml").read()
expect(text.startswith("<Level"), "the XML file is a level")
expect("da_ball" in text, "the XML level has its ball")
identified = open(f"{work}/identify.txt").read()
expect(" PNG 256x192 " in identified, f"the level picture is a 256 x 192 PNG: {identified}")

# The hover text shows above the toolbars while the pointer is on a button,
# and is gone without it.
hover = read_snapshot(f"{folder}/shot_hover.rgba")
editor = read_snapshot(f"{folder}/shot_editor.rgba")
ink = sum(sum(pixel(hover, x, y)) < 300 for y in range(632, 656, 2) for x in range(300, 720, 2))
before = sum(sum(pixel(editor, x, y)) < 300 for y in range(632, 656, 2) for x in range(300, 720, 2))
expect(ink > before + 50, f"the ball button's hover text shows: {before} -> {ink} dark pixels")

# The stop window shows at the bottom right while it is raised.
raised = read_snapshot(f"{folder}/shot_stop_raised.rgba")
playing = read_snapshot(f"{folder}/shot_playing.rgba")
changed = sum(sum(abs(a - b) for a, b in zip(pixel(raised, x, y), pixel(playing, x, y))) > 60
              for y in range(670, 715, 3) for x in range(760, 900, 3))
expect(changed > 100, f"the raised stop window shows above where it peeked: {changed}")

if errors:
    print("failed checks:\n  " + "\n  ".join(errors))
    sys.exit(1)
CHECK
echo "PASS [leveleditor_play]: snapshots in $artefacts"
