#!/usr/bin/env bash
# Levels of the first island played by hand: a copy of the program whose task
# "gameplayprobe" owns a gameplay object (tests/e2e/gameplay_probe.cpp) loads
# a shipped level on a virtual display, and xdotool plays it at a person's
# pace with the real pointer: the first stroke three seconds after the level
# appeared, each stroke over more than a second of pointer moves at 60 a
# second, a second or more between strokes. Played: the gap bridged and the
# ball kicked over it (level 5), the trap door opened by a drawing (level 8),
# the hole filled and the chock rubbed out (level 10). Each must end won; a
# snapshot of each level at its start and at its end is kept in the artefact
# folder and checked: the level's paper shows, the ball is where the level
# puts it, and no pin mark is left in the air where the trap door hung.
#
#   levels_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

program="$1"
preload="$2"
probe="$3"
repo="$4"
artefacts="$5"

source "$repo/tests/e2e/e2e_lib.sh"
play_setup levels_play "$probe" "$@"
cp -R "$repo/data" "$run_dir/data"

# The screen pixel of a world point of the levels.
screen() { python3 -c "print(round(512 + 32 * $1), round(584 + 32 * $2))"; }

# A stroke through world points, as a person draws it (hand_stroke).
stroke() {
  local points=()
  while [ $# -ge 2 ]; do
    # shellcheck disable=SC2207
    points+=($(screen "$1" "$2"))
    shift 2
  done
  hand_stroke "${points[@]}"
}

# A click with the button at a world point, after the pointer came to it.
click() {
  local button="$1" at
  at="$(screen "$2" "$3")"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$window" $at sleep 0.5 mousedown "$button" sleep 0.08 mouseup "$button"
}

# Starts the program on the level and waits until it is shown.
start_level() {
  rm -f "$log"
  {
    play_task_lines QuillomatLevelsPlay
    cat <<SCRIPT
starttask(gameplayprobe, Game, 50)
Keys::Bind(escape, "quit()")
Game::LoadLevel("data/levels/island1/$1.xml")
SCRIPT
  } > "$run_dir/autoexec.txt"
  start_program 200
  wait_window QuillomatLevelsPlay > /dev/null || fail "$1: the window did not appear"
  wait_log "GameplayProbe - level loaded" || fail "$1: the level did not load"
  # The window the program shows now (setting the video mode may have made
  # it anew).
  window="$(wait_window QuillomatLevelsPlay)"
  [ -n "$window" ] || fail "$1: no window to send input to"
  sleep 0.3
  snapshot "$1_start"
  # A person looks at the level for three seconds before drawing.
  sleep 2.7
}

# Waits for the level's end, keeps the last picture and quits.
end_level() {
  wait_log "GameplayProbe - level end" || fail "$1: the level was not won"
  sleep 1.5
  snapshot "$1_end"
  xdotool key --window "$window" Escape
  program_end "$1"
  grep -q "^<!> " "$log" && fail "$1: the log has error lines"
  cp "$log" "$work/log_$1.txt"
}

# Level 5: a bridge over the gap, a second's pause, a kick.
start_level level5
stroke -5.0 -2.75 2.0 -2.5
wait_log "GameplayProbe - drawn kind" || fail "level5: the bridge was not made"
sleep 1.2
click 1 -14.5 -4.95
wait_log "GameplayProbe - ball kicked to the right" || fail "level5: the click did not kick the ball"
end_level level5

# Level 8: any drawing opens the trap door.
start_level level8
stroke -14.5 -7.0 -13.3 -7.0 -13.3 -5.8 -14.5 -5.8 -14.5 -6.9
end_level level8

# Level 10: the hole filled, a second's pause, the chock rubbed out.
start_level level10
stroke -2.9 0.4 -0.1 0.4 -0.1 2.9 -2.9 2.9 -2.9 0.5
wait_log "GameplayProbe - drawn kind" || fail "level10: the block was not made"
sleep 1.2
click 3 -12.1 -1.5
end_level level10

python3 - "$run_dir" "$artefacts" <<'CHECK' || fail "the levels did not look as expected"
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


def screen(x, y):
    return round(512 + 32 * x), round(584 + 32 * y)


def ink(shot, cx, cy, half):
    """Pixels about the point that are not paper."""
    return sum(distance(pixel(shot, x, y), PAPER) > 90
               for y in range(cy - half, cy + half + 1) for x in range(cx - half, cx + half + 1))


balls = {"level5": (-14.5, -4.95), "level8": (-7.3, -4.05), "level10": (-13.22, -2.09)}
for level in ("level5", "level8", "level10"):
    for moment in ("start", "end"):
        name = f"{level}_{moment}"
        shot = read_snapshot(f"{folder}/shot_{name}.rgba")
        save_png(shot, f"{artefacts}/{name}.png")
        for corner in ((60, 40), (964, 40)):
            expect(distance(pixel(shot, *corner), PAPER) < 45, f"{name}: paper at {corner}: {pixel(shot, *corner)}")
        w, h, _ = shot
        magenta = sum(c[0] > 200 and c[2] > 200 and c[1] < 90 for c in (pixel(shot, x, y) for y in range(0, h, 2) for x in range(0, w, 2)))
        expect(magenta == 0, f"{name}: {magenta} magenta pixels")
    start = read_snapshot(f"{folder}/shot_{level}_start.rgba")
    cx, cy = screen(*balls[level])
    red = sum(c[0] > c[1] + 60 and c[0] > c[2] + 60
              for c in (pixel(start, x, y) for y in range(cy - 18, cy + 19) for x in range(cx - 18, cx + 19)))
    expect(red > 500, f"{level}: the ball waits where the level puts it: {red} red pixels")

# The trap door's pin: its mark and red pin show at the start and are gone
# once the door has dropped.
pin = screen(-5.8, -3.15)
expect(ink(read_snapshot(f"{folder}/shot_level8_start.rgba"), *pin, 12) > 60, "level8: the pin shows at the start")
left = ink(read_snapshot(f"{folder}/shot_level8_end.rgba"), *pin, 12)
expect(left < 20, f"level8: {left} pixels of a pin left in the air")

if errors:
    print("failed checks:\n  " + "\n  ".join(errors))
    sys.exit(1)
CHECK
echo "PASS [levels_play]: snapshots in $artefacts"
