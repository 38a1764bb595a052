# Shared by the end-to-end scripts, which source it.
#
#   on_own_display <display probe> "$@"
#       runs the sourcing script again, with the same arguments, under
#       with_display.sh, unless it already runs there; call it before
#       e2e_home, since the script is replaced and its exit trap never runs
#   e2e_home
#       a scratch folder "$work", removed at exit (after the script's own
#       on_exit function, when it defines one), holding the program's home
#       with its data and documents folders, and the working folder
#       "$run_dir"; the dummy audio driver; "$user_folder" and "$log" are
#       where the program keeps its files and writes its log. Under the
#       sanitizer build every program the script starts writes its reports
#       into "$work/sanitizer" (sanitizer_options.sh gives the other
#       options): the script fails at exit when one came, whatever it
#       checked, and prints them
#   first_missing_line <file> <line>...
#       answers 0 when the file holds the lines, each after the previous one;
#       otherwise prints the first line not found in its place and answers 1
#   need_tools <command>...
#       ends the script when a command it needs is not installed
#   e2e_fail <case> <message>
#       prints the message, the program's log and its output ("$work/output")
#       and ends the script with status 1
#   wait_until <tries> <command>...
#       runs the command every tenth of a second until it succeeds (answers
#       0), the program "$runner" has ended or the tries are used (answers 1)
#   wait_for <seconds> <command>...
#       runs the command every tenth of a second until it succeeds (answers
#       0), the program "$runner" has ended or the seconds have passed
#       (answers 1)
#   snapshot <name>
#       asks the program "$runner", started with the snapshot preload
#       (opengl_snapshot_preload.cpp) and VORN_SNAPSHOT_PREFIX="$run_dir/shot_",
#       for its next finished frame and waits until it is written as
#       "$run_dir/shot_<name>.rgba"; ends the script through its own fail
#       function when the program ends first or no picture comes
#   keep <name>
#       keeps the snapshot <name> as the picture "$artefacts/<name>.png"
#   keep_shot <name>
#       a snapshot as above (taken anew), kept at once as a picture, so that
#       a failed run shows how far it came
#   frames_start <name> <count>
#       asks the program for each of its next frames, up to count, at half
#       the width and height, as "$run_dir/shot_<name>_0001.rgba" on
#   frames_end <name>
#       ends the frames of frames_start and waits until the program has
#       taken the request
#   keep_frames <name> <number>...
#       keeps the frames of those numbers (0001 ...) as the pictures
#       "$artefacts/<name>_<number>.png" and removes every frame of the name
#   save_shots
#       keeps every snapshot taken so far as a picture in "$artefacts"
#   ink_in <name> <x> <y> <width> <height>
#       prints how many pixels of the rectangle of the snapshot <name> are
#       dark (ink)
#   element_text <XML file> <path or @attribute>
#       prints the text of the root's element at the path ("<none>" when
#       there is none), or the root's attribute
#   window_picture <name>
#       what the X server shows in the window "$window", written as the
#       snapshot <name> would be (needs ImageMagick's import)
#   pause_menu_in_place <name> [editor]
#       snapshots as above (or window pictures, for a program started
#       without the snapshot preload) until the in-game menu, or with
#       "editor" the editor's, stands at its resting place
#   settled_snapshot <name>
#       a snapshot as above, taken again every half second until the
#       picture's brightness holds still (a fade or a slide has ended; under
#       load these take longer than they would on an idle machine)
#
#
# The scripts that play the program with xdotool start alike:
#   play_setup <case> <display probe> "$@"
#       with "$artefacts" set: needs xdotool and python3, moves to a display
#       of its own, makes the scratch home (e2e_home), empties the artefact
#       folder of pictures and reports, asks the snapshot preload to write
#       "$run_dir/shot_<name>.rgba", and defines fail() as e2e_fail <case>
#       (a script may define its own fail() afterwards)
#   play_task_lines <window caption>
#       prints the start-script lines that load the graphics and the mixer
#       and start the window, event, keyboard, mouse, audio and graphics
#       tasks; the script adds its own task and lines after them
#   start_program <seconds> [another preload]
#       starts "$program" in "$run_dir" with the snapshot preload (and the
#       other one), ending it after the seconds at the latest; "$runner" is
#       its process, stopped at exit
#   wait_log <text> [tries]
#       waits (default 900 tries) until the log holds a line with the text
#   log_count <text>
#       prints how many lines of the log hold the text
#   more_lines <text> <count>
#       answers 0 when the log holds more than <count> lines with the text
#       (counted anew at every call, so wait_until can run it again and again)
#   wait_more <text> <count> [tries]
#       waits (default 900 tries) until the log holds more than <count> lines
#       with the text
#   probe_report <probe> <last line> <name>
#       presses "r" in the window "$window" for a probe's report, waits until
#       the log holds the report's last line "<probe> - <last line>" after
#       the press, and keeps the report's lines, without the probe's name, as
#       "$work/report_<name>.txt"
#   next_box <command>...
#       runs the command, then waits until the next pop-up box has slid into
#       its place, and leaves the player a moment to read it
#   wait_window <window caption> [seconds]
#       waits (default 300 s) until the program "$runner" shows its window
#       and prints the id of the visible one; answers 1 when the program
#       ended first or none came. A search that fails while windows come and
#       go (setting the video mode makes the window anew, which may end an
#       xdotool search with an X error) is tried again: look the window up
#       again once the program is up
#   program_end [what]
#       waits up to ten seconds for the program "$runner" to end by itself
#       (after the key that quits it) and fails unless it ended with status
#       0; "what" starts the failure message
#   hand_stroke <x> <y> <x> <y>...
#       draws a stroke through points of the window "$window" at a person's
#       pace (tests/e2e/hand_moves.py)
#   hand_rub <x> <y> <x> <y>...
#       the same stroke with the right button (the eraser on the island map)
#   hand_drag <x> <y> <x> <y>...
#       the same stroke that first takes hold of what lies under its first
#       point (a nudge and a rest): a drag out of the editor's toolbars
#   hand_glide <from x> <from y> <x> <y>
#       glides the pointer over the window "$window" as a hand moves it
#   hand_type <text>
#       types the text at a person's pace, one key a character (a letter of
#       several bytes too, in any locale), each released right after its
#       press (a release that came late would let the program's key repeat
#       type it again), into the window under the pointer (the window
#       "$window" where a step left the pointer over it). The keys go
#       through the XTEST extension, as a keyboard's do, and carry the
#       server's times. Keys sent to a window carry no time, and the window
#       layer takes a release and the next press of the same key with equal
#       times, when a slow frame reads both at once, for the key's own
#       repeat and drops both: a doubled letter came once
#   ink_changes <x> <y> <width> <height> <command>...
#       runs the command (a key that types a letter) and waits until the ink
#       of the rectangle of the window (a text input) is no longer what it
#       was: the game has read the key. A test changes the keyboard layout,
#       or takes a typing tool's letter back, only after that, since the
#       game reads a key under the meaning it has when the game reads it.
#       Answers 1 when the command failed or the ink did not change within
#       a minute
#   tool_letter <keysym> <x> <y> <width> <height>
#       types a letter that no key of the layout need carry as a typing tool
#       does (typing_tool.py): lends a spare key the letter and presses it,
#       waits until the rectangle's ink changes (ink_changes), takes the
#       letter back and lets the key go; answers 1 when the tool failed or
#       the ink did not change
#   hand_key <key>...
#       presses the keys (xdotool names) in the window "$window", then pauses
#   hand_press <key>...
#       presses the keys as hand_type types them, through the XTEST
#       extension into the window under the pointer, then pauses: for a key
#       pressed again and again (BackSpace over a name) or right after the
#       text, whose release and next press hand_key's keys, sent to the
#       window with no time, lose on a slow frame
#   hand_click <x> <y>
#       moves the pointer to the point of the window "$window", rests, clicks
#       and pauses
#
# The scripts that play the game as it ships start it from the repository's
# own start script, as scripts/play.sh does:
#   shipped_game [line]...
#       lays the game out in "$run_dir" as it stands in the repository
#       "$repo": copies of its data/, cache/ and updates/ folders and of its
#       start script autoexec.txt, with the lines (one per argument) appended
#       to the script. A test that needs a binding or a task of its own adds
#       it so; it never replaces the script
#   game_options <name>=<value>...
#       writes the player's game options ("data/dev/gameoptions.xml" in the
#       per-user folder) with these values, as a player who changed them
#       left them (the program takes its defaults for the others), for
#       example fullscreen=0 showWelcomeMessage=0 playOffline=1
#   start_game [seconds] [another preload]
#       starts the program as start_program does (default 600 s) and waits
#       until its window "Quillomat" shows; "$window" is the window's id
#   to_main_menu [snapshot name] [box]
#       from a start without the welcome offer: waits for the logo, looks at
#       it for a moment, answers a box that came over it (answer_start_box),
#       presses Escape, and waits until the main menu has come and stopped
#       fading in (snapshot "menu", or the name). With "box" a box over the
#       logo is expected: the step waits for it rather than looking once
#   answer_start_box [box]
#       at the logo: when the game told the player of something at its start
#       (files kept aside, a save that failed), its box comes over the logo
#       and takes no key while it slides in. Waits until the box is in its
#       place, lets the person read it, answers it with Return and waits
#       until it has gone; the logo, which waits under the box, then takes
#       Escape. With "box" the box is waited for; without it the step looks
#       once whether the game told of anything. Answers 1 when a step did
#       not come (the caller fails, or goes on when it killed the program)
#   first_level_store
#       prints a solution store that holds an awesome solution of the first
#       level ("$first_level", as first_level_played sets it)
#   first_level_won_and_quit
#       from a start without the welcome offer: answers a box over the logo
#       (answer_start_box), plays the first level ("$first_level") from the
#       main menu's Load Level, wins it with a box drawn by hand (the
#       progress is saved), leaves the map for the main menu and quits,
#       at a person's pace; answers 1 when a step did not come, and fails
#       unless the program ended with status 0
#   main_menu_after <count> <message>
#       waits until the main menu has come more than <count> times (its log
#       line) and leaves the person the first two seconds of its four-second
#       fade-in to find a button (its buttons take clicks from the start);
#       fails with the message when it does not come
#   main_menu_from_logo
#       from a start without the welcome offer: waits for the logo, looks at
#       it for a moment, answers a box over it (answer_start_box), presses
#       Escape and waits for the main menu as
#       main_menu_after does; quicker than to_main_menu, which waits until
#       the fade-in has ended for a picture of the menu
#   sprite_centre <sprite file>
#       prints "x y", the middle of the screen rectangle that the sprite
#       file (relative to "$repo") places its picture at: where a person
#       clicks a sprite button drawn without the camera
#
# The checks written in Python find tests/e2e/snapshots.py on their path.

e2e_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export PYTHONPATH="$e2e_dir${PYTHONPATH:+:$PYTHONPATH}"
# The interpreter is found once: a version manager's shim in PATH costs half
# a second per start on a quiet machine and seconds on a busy one, and the
# checks start Python hundreds of times (a settled snapshot twice a round).
if e2e_python="$(command python3 -c 'import sys; print(sys.executable)' 2>/dev/null)" && [ -x "$e2e_python" ]; then
  python3() { "$e2e_python" "$@"; }
fi
source "$e2e_dir/sanitizer_options.sh"

on_own_display() {
  local probe="$1"
  shift
  if [ -z "${E2E_DISPLAY:-}" ] || [ "$E2E_DISPLAY" != "${DISPLAY:-}" ]; then
    exec bash "$e2e_dir/with_display.sh" "$probe" bash "$0" "$@"
  fi
}

e2e_home() {
  work="$(mktemp -d)"
  trap e2e_cleanup EXIT
  export HOME="$work/home"
  export XDG_DATA_HOME="$HOME/.local/share"
  export XDG_DOCUMENTS_DIR="$HOME/Documents"
  export SDL_AUDIODRIVER=dummy
  run_dir="$work/run"
  mkdir -p "$HOME" "$run_dir"
  user_folder="$XDG_DATA_HOME/Quillomat"
  log="$user_folder/log.txt"
  mkdir -p "$work/sanitizer"
  export ASAN_OPTIONS="$ASAN_OPTIONS:log_path=$work/sanitizer/asan"
  export UBSAN_OPTIONS="$UBSAN_OPTIONS:log_path=$work/sanitizer/ubsan"
}

e2e_cleanup() {
  if [ -n "${runner:-}" ]; then
    kill "$runner" 2>/dev/null || true
    # It may still write its log while it ends: the folder goes after it.
    for _ in $(seq 1 50); do
      kill -0 "$runner" 2>/dev/null || break
      sleep 0.1
    done
  fi
  if declare -F on_exit > /dev/null; then
    on_exit || true
  fi
  local reports
  reports="$(find "$work/sanitizer" -type f 2> /dev/null)"
  if [ -n "$reports" ]; then
    echo "FAIL: the sanitizers reported:"
    while IFS= read -r report; do
      echo "--- $report ---"
      cat "$report"
    done <<< "$reports"
    rm -rf "$work"
    exit 1
  fi
  rm -rf "$work"
}

first_missing_line() {
  local file="$1" from=0 want found
  shift
  for want in "$@"; do
    found="$(tail -n +"$((from + 1))" "$file" | grep -nxF -- "$want" | head -n 1 | cut -d: -f1 || true)"
    if [ -z "$found" ]; then
      printf '%s\n' "$want"
      return 1
    fi
    from=$((from + found))
  done
}

need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed (scripts/setup.sh installs it)"; exit 1; }
  done
}

e2e_fail() {
  echo "FAIL [$1]: $2"
  echo "--- log.txt ---"; cat "$log" 2>/dev/null || echo "(no log.txt)"
  echo "--- output ---"; cat "$work/output" 2>/dev/null
  exit 1
}

wait_until() {
  local tries="$1"
  shift
  for _ in $(seq 1 "$tries"); do
    "$@" && return 0
    kill -0 "$runner" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  while :; do
    "$@" && return 0
    kill -0 "$runner" 2>/dev/null || return 1
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

snapshot_request() {
  echo "$1" > "$work/request.tmp"
  mv "$work/request.tmp" "$VORN_SNAPSHOT_REQUEST"
}

snapshot() {
  snapshot_request "$1"
  for _ in $(seq 1 1200); do
    [ -f "$run_dir/shot_$1.rgba" ] && [ ! -f "$VORN_SNAPSHOT_REQUEST" ] && { sleep 0.2; return 0; }
    kill -0 "$runner" 2>/dev/null || fail "the program ended before the snapshot $1"
    sleep 0.1
  done
  fail "no snapshot $1"
}

keep() {
  python3 "$e2e_dir/snapshots.py" png "$run_dir/shot_$1.rgba" "$artefacts/$1.png" || fail "the snapshot $1 could not be kept"
}

keep_shot() {
  rm -f "$run_dir/shot_$1.rgba"
  snapshot "$1"
  keep "$1"
}

frames_start() {
  snapshot_request "$1 $2"
}

frames_end() {
  snapshot_request "$1 0"
  wait_until 100 test ! -f "$VORN_SNAPSHOT_REQUEST" || fail "the frames $1 did not end"
}

keep_frames() {
  local name="$1" number
  shift
  for number in "$@"; do
    python3 "$e2e_dir/snapshots.py" png "$run_dir/shot_${name}_$number.rgba" "$artefacts/${name}_$number.png" ||
      fail "the frame $number of $name could not be kept"
  done
  rm -f "$run_dir/shot_${name}_"*.rgba
}

save_shots() {
  python3 "$e2e_dir/snapshots.py" pngs "$run_dir" "$artefacts"
}

ink_in() {
  python3 - "$run_dir/shot_$1.rgba" "$2" "$3" "$4" "$5" <<'INK'
import sys
from snapshots import pixels, read_snapshot
shot = read_snapshot(sys.argv[1])
x, y, w, h = map(int, sys.argv[2:6])
print(sum(1 for c in pixels(shot, x, y, w, h) if max(c) < 110))
INK
}

# The red ball on the island map in snapshot $1: the middle of its red below
# the top bar, as "x y" (the median, so that the small red marks of the map
# move it little).
map_ball() {
  python3 - "$run_dir/shot_$1.rgba" <<'BALL'
import sys
from snapshots import pixel, read_snapshot
shot = read_snapshot(sys.argv[1])
xs, ys = [], []
for y in range(80, shot[1], 2):
    for x in range(0, shot[0], 2):
        r, g, b = pixel(shot, x, y)
        if r > 170 and g < 90 and b < 90:
            xs.append(x)
            ys.append(y)
if len(xs) < 100:
    sys.exit("no ball in the picture")
xs.sort()
ys.sort()
print(xs[len(xs) // 2], ys[len(ys) // 2])
BALL
}

element_text() {
  python3 - "$1" "$2" <<'XML'
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
if sys.argv[2].startswith("@"):
    print(root.get(sys.argv[2][1:], ""))
else:
    node = root.find(sys.argv[2])
    print("<none>" if node is None else (node.text or "").strip())
XML
}

# Snapshots $1 until a level's paper shows at every point given after it (x
# y pairs; the level fades in from black, longer on a loaded machine), for a
# minute at most; the caller's checks judge the last one.
paper_at() {
  python3 - "$run_dir/shot_$1.rgba" "${@:2}" <<'PAPER'
import sys
from snapshots import is_paper, pixel, read_snapshot
shot = read_snapshot(sys.argv[1])
points = [int(v) for v in sys.argv[2:]]
sys.exit(0 if all(is_paper(pixel(shot, x, y)) for x, y in zip(points[::2], points[1::2])) else 1)
PAPER
}
wait_paper() {
  local name="$1" deadline=$((SECONDS + 60))
  shift
  while :; do
    rm -f "$run_dir/shot_$name.rgba"
    snapshot "$name"
    paper_at "$name" "$@" && return 0
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.5
  done
}

# What the X server shows in the window (ImageMagick's import), as
# "$run_dir/shot_<name>.rgba": for a program started without the snapshot
# preload, or to see what the person sees rather than the frame drawn.
window_picture() {
  local png="$work/window_$1.png" size
  import -window "$window" "$png" 2> /dev/null || return 1
  size="$(identify -format '%w %h' "$png")" || return 1
  { echo "$size"; convert "$png" -depth 8 rgba:-; } > "$run_dir/shot_$1.rgba"
}

# Snapshots $1 until the in-game menu stands at its resting place: its
# "Paused" title, the game's own picture, shows whole at the corner where
# the menu lays it at rest, (438, 119) of the 1024 x 768 frame, or with
# "editor" as $2 a pixel higher, where the editor's menu stops (the last
# step of its slide leaves it short of its layout, and the snap after it
# moves nothing). A menu one pixel away leaves a thousand of the title's
# pixels elsewhere. Two pictures alike tell nothing: a frame slower than the
# time between them shows a menu on its way in both. The menu slides in
# step by step, slower on a loaded machine, and its shades flicker on, so
# the picture as a whole never rests. Without the snapshot preload the
# pictures are the window's as the X server shows it. Answers 1 after a
# minute.
pause_menu_in_place() {
  local name="$1" top=119 deadline=$((SECONDS + 60)) at_rest
  [ "${2:-}" = editor ] && top=118
  while :; do
    rm -f "$run_dir/shot_$name.rgba"
    if [ -n "${VORN_SNAPSHOT_REQUEST:-}" ]; then
      snapshot "$name"
    else
      window_picture "$name" || return 1
    fi
    at_rest="$(python3 - "$run_dir/shot_$name.rgba" "$e2e_dir/../../data/gfx/ui/pause_title.png" "$top" <<'TITLE'
import sys
from snapshots import covered_pixels, picture, read_snapshot
shot = read_snapshot(sys.argv[1])
if shot[:2] != (1024, 768):
    sys.exit(f"{sys.argv[1]}: a frame of {shot[0]} x {shot[1]}, not of 1024 x 768")
print("yes" if covered_pixels(shot, picture(sys.argv[2]), 438, int(sys.argv[3])) < 40 else "no")
TITLE
)" || return 1
    [ "$at_rest" = yes ] && return 0
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.3
  done
}

settled_snapshot() {
  local before="" now
  for _ in $(seq 1 120); do
    rm -f "$run_dir/shot_$1.rgba"
    snapshot "$1"
    now="$(python3 "$e2e_dir/snapshots.py" brightness "$run_dir/shot_$1.rgba")" || fail "no brightness of the snapshot $1"
    if [ -n "$before" ] && python3 -c 'import sys; sys.exit(0 if abs(float(sys.argv[1]) - float(sys.argv[2])) < 0.4 else 1)' "$before" "$now"; then
      return 0
    fi
    before="$now"
    sleep 0.5
  done
  fail "the picture $1 never settled"
}

# The usual start of a play script: its arguments are <program> <snapshot
# preload> <display probe> <repo> <artefact folder>, then its own.
play_script() {
  local name="$1"
  shift
  program="$1" preload="$2" probe="$3" repo="$4" artefacts="$5"
  play_setup "$name" "$probe" "$@"
}

play_setup() {
  e2e_case="$1"
  local probe="$2"
  shift 2
  need_tools xdotool python3
  on_own_display "$probe" "$@"
  runner=""
  e2e_home
  mkdir -p "$artefacts"
  rm -f "$artefacts"/*.png "$artefacts"/*.txt
  export VORN_SNAPSHOT_PREFIX="$run_dir/shot_"
  export VORN_SNAPSHOT_REQUEST="$work/snapshot_request"
  fail() { e2e_fail "$e2e_case" "$*"; }
}

play_task_lines() {
  cat <<SCRIPT
taskload(opengl)
taskload(sdl_mixer)
starttask(window, Window, 1000, 1024, 768, 0, 0, 0, "$1")
starttask(event, Event, 10)
starttask(keyboard, Keys, 20)
starttask(mouse, Mouse, 30)
starttask(audio, Audio, 80)
starttask(gfx, Gfx, 900)
SCRIPT
}

# Fails unless each snapshot named shows a message box with the ink of its
# text in the middle of the screen.
boxes_show_text() {
  python3 - "$run_dir" "$@" <<'CHECK' || fail "the boxes did not look as expected"
import sys

from snapshots import boxes_without_text

errors = boxes_without_text(sys.argv[1], tuple(sys.argv[2:]))
for error in errors:
    print(error)
sys.exit(1 if errors else 0)
CHECK
}

# Every entry below the folders given and the folders themselves, one a
# line: path, owner, mode, size and the times of its last change of content
# and of status, which a file made, removed, renamed or given away in a
# folder changes too. Two listings that are the same show that nothing was
# made, changed or given away there.
entries_below() {
  find "$@" -printf '%p %u:%g %m %s %T@ %C@\n' 2> /dev/null | sort
}

# The player, "nobody", owns the home and the run folder, and runs copies
# of the program and the snapshot preload in a folder the player may reach,
# wherever the build lies (a clone under /root is out of the player's
# reach). The snapshot preload takes its requests away: they lie in a
# folder of the player's too.
give_home_to_player() {
  chmod 755 "$work"
  requests="$work/requests"
  mkdir -p "$requests"
  install -m 755 "$program" "$work/quillo"
  install -m 755 "$preload" "$work/snapshot.so"
  chown -R nobody:nogroup "$HOME" "$run_dir" "$work/sanitizer" "$requests"
}

# Starts the player's copy of the game, its output (its log lines, when it
# keeps no log file) into $1, its snapshots asked for through the request
# file $2; with "sandbox" as $3 in a PID namespace of its own, as a sandbox
# starts it, which sees no process outside it (ended with the game's Quit: a
# signal ends the sandbox and the game with it, not the game alone). The
# cache folder of the test's home is out of the player's reach: the
# player's OpenGL driver finds none, as it finds none in the player's home
# of the password database, and keeps no cache.
start_as_player() {
  VORN_SNAPSHOT_REQUEST="$2"
  local sandbox=()
  [ "${3:-}" = sandbox ] && sandbox=(unshare --pid --fork --mount-proc --kill-child)
  (cd "$run_dir" && exec "${sandbox[@]}" setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -u XDG_CACHE_HOME VORN_SNAPSHOT_REQUEST="$2" LD_PRELOAD="$work/snapshot.so" timeout 600 "$work/quillo") > "$1" 2>&1 &
  runner=$!
}

start_program() {
  local seconds="$1" other="${2:-}"
  cd "$run_dir" || fail "no folder $run_dir"
  LD_PRELOAD="$preload${other:+ $other}" timeout "$seconds" "$program" > "$work/output" 2>&1 &
  runner=$!
}

wait_log() {
  wait_until "${2:-900}" grep -qsF -- "$1" "$log"
}

log_count() {
  grep -cF -- "$1" "$log" 2>/dev/null || true
}

more_lines() {
  [ "$(log_count "$1")" -gt "$2" ]
}

wait_more() {
  wait_until "${3:-900}" more_lines "$1" "$2"
}

logged_after() {
  tail -n +"$(($1 + 1))" "$log" | grep -qF -- "$2"
}

probe_report() {
  local probe="$1" last="$2" name="$3" lines
  lines="$(wc -l < "$log")"
  xdotool key --window "$window" r
  wait_until 1200 logged_after "$lines" "$probe - $last" || fail "no report $name"
  tail -n +"$((lines + 1))" "$log" | grep -F "$probe - " | sed "s/^( ) $probe - //" > "$work/report_$name.txt"
}

next_box() {
  local before
  before="$(log_count "Pop-up in place")"
  "$@"
  wait_until 1200 more_lines "Pop-up in place" "$before" || fail "no box came to its place after: $*"
  sleep 0.8
}

hand_stroke() {
  local chain
  chain="$(python3 "$e2e_dir/hand_moves.py" stroke "$window" "$@")" || fail "no stroke through: $*"
  # shellcheck disable=SC2086
  xdotool $chain
}

hand_rub() {
  local chain
  chain="$(python3 "$e2e_dir/hand_moves.py" rub "$window" "$@")" || fail "no rub through: $*"
  # shellcheck disable=SC2086
  xdotool $chain
}

hand_drag() {
  local chain
  chain="$(python3 "$e2e_dir/hand_moves.py" drag "$window" "$@")" || fail "no drag through: $*"
  # shellcheck disable=SC2086
  xdotool $chain
}

hand_glide() {
  local chain
  chain="$(python3 "$e2e_dir/hand_moves.py" glide "$window" "$@")" || fail "no glide through: $*"
  # shellcheck disable=SC2086
  xdotool $chain
}

hand_type() {
  local -x LC_ALL=C.UTF-8
  local text="$1" i
  for ((i = 0; i < ${#text}; i++)); do
    xdotool type --delay 0 -- "${text:i:1}"
    sleep 0.1
  done
  sleep 0.3
}

ink_changes() {
  ink_area=("${@:1:4}")
  shift 4
  ink_before="$(ink_now)"
  "$@" || return 1
  wait_for 60 ink_changed
}
ink_now() {
  rm -f "$run_dir/shot_ink_now.rgba"
  snapshot ink_now
  ink_in ink_now "${ink_area[@]}"
}
ink_changed() {
  [ "$(ink_now)" != "$ink_before" ]
}

tool_letter() {
  local keysym="$1" shown
  tool_code=""
  ink_changes "${@:2:4}" tool_press "$keysym"
  shown=$?
  [ -z "$tool_code" ] || python3 "$e2e_dir/typing_tool.py" release "$tool_code" || return 1
  return "$shown"
}
tool_press() {
  tool_code="$(python3 "$e2e_dir/typing_tool.py" press "$1")"
}

hand_key() {
  xdotool key --window "$window" "$@"
  sleep 0.4
}

hand_press() {
  xdotool key "$@"
  sleep 0.4
}

hand_click() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep 0.4
}

program_end() {
  for _ in $(seq 1 100); do
    kill -0 "$runner" 2>/dev/null || break
    sleep 0.1
  done
  wait "$runner"
  local code=$?
  runner=""
  [ "$code" -eq 0 ] || fail "${1:+$1: }exit code $code"
}

wait_window() {
  local id deadline=$((SECONDS + ${2:-300}))
  while [ "$SECONDS" -lt "$deadline" ]; do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1)"
    if [ -n "$id" ] && xdotool getwindowname "$id" > /dev/null 2>&1; then
      echo "$id"
      return 0
    fi
    kill -0 "$runner" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

shipped_game() {
  local folder line
  for folder in data cache updates; do
    [ -d "$repo/$folder" ] && cp -R "$repo/$folder" "$run_dir/$folder"
  done
  cp "$repo/autoexec.txt" "$run_dir/autoexec.txt" || fail "no start script in $repo"
  if [ $# -gt 0 ]; then
    printf '\n// Added by the test %s.\n' "${e2e_case:-}" >> "$run_dir/autoexec.txt"
    for line in "$@"; do
      printf '%s\n' "$line" >> "$run_dir/autoexec.txt"
    done
  fi
}

game_options() {
  local pair
  mkdir -p "$user_folder/data/dev"
  {
    echo "<GameOptions>"
    for pair in "$@"; do
      echo "  <${pair%%=*}>${pair#*=}</${pair%%=*}>"
    done
    echo "</GameOptions>"
  } > "$user_folder/data/dev/gameoptions.xml"
}

start_game() {
  start_program "${1:-600}" "${2:-}"
  window="$(wait_window '^Quillomat$')" || fail "the window did not appear"
}

# The file of the game's level list entry at position $1 (1 is the first).
level_file() {
  python3 - "$run_dir/data/level_list.xml" "$1" <<'LIST'
import re, sys
text = open(sys.argv[1]).read()
entry = re.search(r'<Level\b[^>]*\bposition="%s"[^>]*>' % re.escape(sys.argv[2]), text)
if entry is None:
    sys.exit(f"no level at position {sys.argv[2]} in {sys.argv[1]}")
print(re.search(r'filename="([^"]*)"', entry.group(0)).group(1))
LIST
}

# A player who has played the level list's first level, won it and taken its
# star: sets first_level and writes the player's progress file.
first_level_played() {
  first_level="$(level_file 1)" || return 1
  python3 "$e2e_dir/player_progress.py" "$run_dir/data/level_list.xml" "$user_folder/data/player_level_list.xml" \
    --done "$first_level" --last "$first_level" --stars "$first_level"
}

answer_start_box() {
  local told="CQuilloManagerTask - the player is told"
  if [ "${1:-}" = box ]; then
    wait_log "$told" || return 1
  elif [ "$(log_count "$told")" -eq 0 ]; then
    return 0
  fi
  wait_log "Pop-up in place" 1200 || return 1
  sleep 1
  hand_key Return
  wait_log "Pop-ups closed" || return 1
  sleep 0.5
}

to_main_menu() {
  wait_log "CQuilloMainMenuTask - logo" || fail "the game did not start with the logo"
  sleep 1
  answer_start_box "${2:-}" || fail "the box over the logo did not come to its place or was not answered"
  hand_key Escape
  wait_log "CQuilloMainMenuTask - menu" || fail "Escape did not end the logo in the main menu"
  settled_snapshot "${1:-menu}"
}

first_level_store() {
  cat <<STORE
<SolutionManager>
  <Solution drawn_objects="1" has_awesome_solution="1" time="300">
    <LevelFilename>$first_level</LevelFilename>
    <PlaybackFile>My Solutions/first.xml</PlaybackFile>
  </Solution>
</SolutionManager>
STORE
}

first_level_won_and_quit() {
  wait_log "CQuilloMainMenuTask - logo" || return 1
  sleep 1
  answer_start_box || return 1
  grep -qF "CQuilloMainMenuTask - menu" "$log" || hand_key Escape
  wait_log "CQuilloMainMenuTask - menu" || return 1
  sleep 2
  hand_click 522 627
  wait_log "CQuilloMainMenuTask - load-level menu" || return 1
  sleep 2
  hand_click 148 665
  wait_log "Loaded level: $first_level" || return 1
  # Its tutorial page comes a while into the level and fades in; the box
  # drawn then sends it away and wins the level.
  wait_log "Tutorial page shown: " || return 1
  sleep 2
  hand_stroke 214 411 259 411 259 456 214 456 214 414
  wait_log "CLevelMapWidget::DoStarAnimation - called" || return 1
  sleep 3
  hand_key Escape
  pause_menu_in_place map_menu || return 1
  hand_click 511 494
  wait_log "CQuilloTask - Game::StartSubTask( Menu )" || return 1
  wait_until 900 more_lines "CQuilloMainMenuTask - menu" 0 || return 1
  sleep 2
  hand_click 522 690
  wait_log "CQuilloMainMenuTask - leaving: Quit()" || return 1
  program_end "the run"
}

main_menu_after() {
  wait_more "CQuilloMainMenuTask - menu" "$1" || fail "$2"
  sleep 2
}

main_menu_from_logo() {
  wait_log "CQuilloMainMenuTask - logo" || fail "the game did not start with the logo"
  sleep 1
  answer_start_box || fail "the box over the logo did not come to its place or was not answered"
  hand_key Escape
  main_menu_after 0 "Escape did not end the logo in the main menu"
}

sprite_centre() {
  python3 - "$repo/$1" <<'CENTRE' || fail "no picture rectangle in $1"
import sys
import xml.etree.ElementTree as ET
rect = ET.parse(sys.argv[1]).getroot().find("ImageRect")
x, y, w, h = (int(float(rect.get(k))) for k in ("x", "y", "w", "h"))
print(x + w // 2, y + h // 2)
CENTRE
}
