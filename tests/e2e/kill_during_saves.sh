#!/usr/bin/env bash
# Kills the real program (kill -9) at random moments while it saves, and
# checks that every file of the player's is either the old one or a new one,
# whole. Not part of the test command: it plays the first level again and
# again and takes half an hour or more; run it by hand after changing how
# the game saves:
#
#   tests/e2e/kill_during_saves.sh <program> <display probe> <repo> [runs] [seed]
#
# Each run starts the program from the repository's own start script with a
# player who finished the first level once, plays it again from Load Level
# (a box wins it: the level's solution, its strokes and the progress are
# saved), lets the map come, leaves it for the main menu with Escape and
# Quit to menu (the map's colours and drawings are saved as it closes), and
# quits. The kill comes at a random moment from the stroke to the quit. A
# preload makes every flush of a file to the disk take 150 ms, as on a slow
# disk, so that kills land inside saves and not only between them.
#
# After each kill every file of the per-user folders is checked: an XML file
# must hold a whole document, a PNG must end with its end chunk, and each
# file must be the one from before the run or a new whole one. Leftover
# ".part" files are counted (a kill inside a save); the next start must
# remove them. At the end the figures are printed: runs, kills that came
# inside a save, files found old, new or damaged.
set -uo pipefail

program="$1"
probe="$2"
repo="$3"
runs="${4:-30}"
seed="${5:-$RANDOM}"

source "$repo/tests/e2e/e2e_lib.sh"
need_tools xdotool python3 cc import identify convert
on_own_display "$probe" "$@"
runner=""
e2e_home
fail() { e2e_fail kill_during_saves "$*"; }
shipped_game

# Every fsync of the program takes 150 ms.
cat > "$work/slowflush.c" <<'SLOW'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <unistd.h>
int fsync(int fd)
{
    static int (*real)(int) = 0;
    if (!real)
        real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    usleep(150000);
    return real(fd);
}
SLOW
cc -shared -fPIC -O2 -o "$work/slowflush.so" "$work/slowflush.c" -ldl || fail "the slow-flush preload could not be built"

game_options showWelcomeMessage=0
first_level_played || fail "no progress file"

# A copy of the player's files as they are now.
keep_files() {
  rm -rf "$work/before"
  local top
  for top in .local/share/Quillomat Documents/Quillomat; do
    if [ -d "$HOME/$top" ]; then
      mkdir -p "$work/before/$(dirname "$top")"
      cp -a "$HOME/$top" "$work/before/$top"
    fi
  done
}

# Whole or not: prints "old", "new" or "damaged <why>" for every file.
check_files() {
  python3 - "$HOME" "$work/before" <<'CHECK'
import os, sys
import xml.etree.ElementTree as ET
home, before = sys.argv[1:3]
for top in (".local/share/Quillomat", "Documents/Quillomat"):
    for folder, _, names in os.walk(os.path.join(home, top)):
        for name in names:
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, home)
            if name == "log.txt" or name.endswith(".part"):
                continue
            data = open(path, "rb").read()
            old = os.path.join(before, relative)
            if os.path.exists(old) and open(old, "rb").read() == data:
                print("old", relative)
                continue
            why = None
            if name.endswith(".xml"):
                try:
                    ET.fromstring(data)
                except ET.ParseError as error:
                    why = f"not whole XML: {error}"
            elif name.endswith(".png"):
                if not data.startswith(b"\x89PNG\r\n\x1a\n") or data[-12:-8] != b"\x00\x00\x00\x00" or data[-8:-4] != b"IEND":
                    why = "not a whole PNG"
            elif name.endswith(".tmp") or name.endswith(".txt"):
                if data and not data.endswith(b"\n"):
                    why = "its last line is cut"
            print(f"damaged {relative}: {why}" if why else f"new {relative}")
CHECK
}

# No snapshots: only the slow flush is preloaded.
preload=""
start() {
  rm -f "$log"
  start_game 600 "$work/slowflush.so"
}

# Plays the first level again and leaves the map for the menu, at a
# person's pace; ends early when the program is killed.
play() {
  wait_log "CQuilloMainMenuTask - logo" || return
  sleep 1
  # A kill may leave a damaged file, told of in a box over the logo.
  answer_start_box || return
  hand_key Escape
  wait_log "CQuilloMainMenuTask - menu" || return
  sleep 2
  hand_click 522 627
  wait_log "CQuilloMainMenuTask - load-level menu" || return
  sleep 2
  hand_click 148 665
  wait_log "Loaded level: $first_level" || return
  sleep 5
  touch "$work/stroke"
  hand_stroke 214 411 259 411 259 456 214 456 214 414
  wait_log "CLevelMapWidget::DoStarAnimation - called" || return
  sleep 3
  hand_key Escape
  pause_menu_in_place map_menu || return
  hand_click 511 494
  wait_log "CQuilloTask - Game::StartSubTask( Menu )" || return
  sleep 2
  hand_click 522 690
}

RANDOM="$seed"
inside=0
old_files=0
new_files=0
damaged_files=0
for run in $(seq 1 "$runs"); do
  keep_files
  rm -f "$work/stroke"
  start
  # The kill comes 0 to 25 s after the stroke: through the level's end, the
  # map and its closing.
  delay_ms=$((RANDOM % 25000))
  play &
  player=$!
  until [ -f "$work/stroke" ] || ! kill -0 "$runner" 2>/dev/null; do sleep 0.05; done
  sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
  ended_before=0
  kill -0 "$runner" 2>/dev/null || ended_before=1
  # The program with the timeout that started it (their process group): a
  # kill of the timeout alone would leave the program running, and the next
  # start would find it holding the player's folders.
  kill -KILL -- "-$runner" 2>/dev/null
  wait "$runner" 2>/dev/null
  kill "$player" 2>/dev/null
  wait "$player" 2>/dev/null
  runner=""
  parts="$(find "$HOME" -name '*.part' | wc -l)"
  [ "$parts" -gt 0 ] && inside=$((inside + 1))
  report="$(check_files)"
  old=$(grep -c '^old ' <<< "$report")
  new=$(grep -c '^new ' <<< "$report")
  damaged=$(grep -c '^damaged ' <<< "$report")
  old_files=$((old_files + old))
  new_files=$((new_files + new))
  damaged_files=$((damaged_files + damaged))
  echo "run $run: killed ${delay_ms} ms after the stroke$([ "$ended_before" -eq 1 ] && echo ' (had ended)'), $parts part files, $old old, $new new, $damaged damaged"
  grep '^damaged ' <<< "$report"
done

# The next start removes what the kills left and reads every file.
start
wait_log "CQuilloMainMenuTask - logo" || fail "the last start showed no logo"
sleep 1
answer_start_box || fail "the box over the last start's logo did not come to its place or was not answered"
hand_key Escape
wait_log "CQuilloMainMenuTask - menu" 1200 || fail "the last start did not reach the menu"
left="$(find "$HOME" -name '*.part' | wc -l)"
unreadable="$(grep -c 'could not be read\|ends before its element\|holds no element' "$log" || true)"
kill -TERM "$runner" 2>/dev/null
wait "$runner" 2>/dev/null
runner=""

echo "seed $seed: $runs runs, $inside kills inside a save (part files left), files: $old_files old, $new_files new, $damaged_files damaged;" \
  "the next start left $left part files and found $unreadable unreadable files"
[ "$damaged_files" -eq 0 ] && [ "$left" -eq 0 ] && [ "$unreadable" -eq 0 ]
