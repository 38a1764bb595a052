#!/usr/bin/env bash
# A player's progress that a crash cut off, in the real program with the
# repository's own start script and data, in a home of its own, on a virtual
# display, driven by xdotool at a person's pace.
#
# The player has finished the first island's first ten levels with a star
# each, but the progress file ends in the middle of its seventh star. First
# start: the box over the title screen says that the progress could be read
# in part and the game goes on with that part, Quit ends the program
# with status 0; the damaged file is kept beside as
# "player_level_list.xml.damaged", and the new list holds the ten levels and
# the six whole stars. Second start:
# Continue opens the map at the next level with the six stars counted;
# Escape, Quit to menu and Quit, and the list is the same. Third start, with
# the disk full for the progress file: Load Level plays the first level
# again, a box wins it, and the message box says that the game could not
# save because the disk is full; the progress is still there afterwards.
# The full disk is a small full file system over the player's data folder,
# which only the game sees; it needs root, and the test ends before the
# third start without it.
#
#   progress_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script progress_play "$@"
fail() { save_shots; e2e_fail progress_play "$*"; }
shipped_game
# A player who has played before: no welcome offer.
game_options showWelcomeMessage=0

list="$user_folder/data/player_level_list.xml"

# The first island's levels in play order: the ten done, the eleventh next.
mapfile -t island < <(python3 - "$run_dir/data/level_list.xml" <<'LIST'
import re, sys
text = open(sys.argv[1]).read()
for entry in re.findall(r'<Level\b[^>]*/>', text):
    if 'island_id="1"' in entry:
        print(re.search(r'filename="([^"]*)"', entry).group(1))
LIST
)
[ "${#island[@]}" -eq 11 ] || fail "the first island has ${#island[@]} levels, not 11"
done_levels=("${island[@]:0:10}")
next_level="${island[10]}"
python3 "$e2e_dir/player_progress.py" "$run_dir/data/level_list.xml" "$work/whole_list.xml" \
  --last "${done_levels[9]}" --done "${done_levels[@]}" --stars "${done_levels[@]}" || fail "no progress file"
# Cut off a few bytes into the seventh star, as a crash in the middle of a
# save of an older game left it.
python3 - "$work/whole_list.xml" "$list" <<'CUT' || fail "the progress file could not be cut"
import sys
text = open(sys.argv[1]).read()
at = -1
for _ in range(7):
    at = text.index("<StarData", at + 1)
open(sys.argv[2], "w").write(text[:at + 12])
CUT
cp "$list" "$work/cut_list.xml"

# The first start tells of the damaged file in a box over the logo.
start_run() {
  rm -f "$log"
  start_game
  to_main_menu "menu_$1" "${2:-}"
}

quit_from_menu() {
  hand_click 522 690
  wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken at the $1 start"
  program_end "the $1 run"
}

# The list holds the ten levels done and the stars given, none else.
check_list() {
  python3 - "$list" "$1" "${done_levels[@]}" <<'LIST' || fail "$2"
import re, sys
text = open(sys.argv[1]).read()
stars, done = int(sys.argv[2]), sys.argv[3:]
completed = [re.search(r'filename="([^"]*)"', e).group(1) for e in re.findall(r'<Level\b[^>]*>', text) if 'completed="1"' in e]
assert sorted(completed) == sorted(done), f"completed: {completed}"
found = re.findall(r'<StarData\b[^>]*id="([^"]*)"[^>]*value="1"', text)
assert found == sorted(found) and len(found) == stars, f"stars: {found}"
assert all(star[:-3] in [d.lower() for d in done] for star in found), f"stars of other levels: {found}"
LIST
}

# --- the first start: the cut-off list is read as far as it goes ------------

start_run first box
quit_from_menu first
cmp -s "$work/cut_list.xml" "$list.damaged" || fail "the damaged progress file was not kept beside as it was"
check_list 6 "the first run did not keep the ten levels and six stars read before the cut"
grep -qF "The xml-file $list ends before its element <LevelList> does, only what comes before the cut is read" "$log" ||
  fail "the first run did not say that it read the list up to the cut"
grep -qF "The file $list could be read only in part, it is kept as $list.damaged" "$log" ||
  fail "the first run did not say where the damaged file went"
grep -qF "Message box: Read in part, kept aside - Your progress could be read in part; the game goes on with that part. The file is kept in ~/.local/share/Quillomat/data." "$log" ||
  fail "the box did not say that the game goes on with the progress read: $(grep -F "Message box:" "$log" | head -n 1)"

# --- the second start: the progress is all there -----------------------------

start_run second
grep -qF "could not be read" "$log" && fail "the second start found a damaged file"
# Continue stands above New Game for a player with progress.
hand_click 522 378
wait_log 'CQuilloMainMenuTask - leaving: Game::StartSubTask( Game, "?open_map?");' || fail "Continue did not leave the menu"
settled_snapshot map_second
hand_key Escape
# The pause menu has slid in; a person reads it a moment.
pause_menu_in_place map_menu_second || fail "the in-game menu over the map did not come to rest"
sleep 1
hand_click 511 494
wait_log "CQuilloTask - Game::StartSubTask( Menu )" || fail "Quit to menu did not switch to the main menu"
wait_until 900 more_lines "CQuilloMainMenuTask - menu" 0 || fail "Quit to menu did not show the main menu"
settled_snapshot menu_back
quit_from_menu second
check_list 6 "the second run lost progress"
[ -e "$list.damaged2" ] && fail "the second run kept a file that it had written itself"

# --- the third start: a save that fails is told ------------------------------

# Every write into the player's data folder finds the disk full: for this
# start alone the folder lies on a small file system that is full, mounted
# where only the game sees it. The game follows no link, so a link to
# /dev/full cannot stand in for it. Mounting needs root.
[ "$(id -u)" = 0 ] || { echo "SKIP [progress_play]: the full disk of the third start needs root"; exit 0; }
need_tools unshare pgrep
full_disk="$work/full_disk_program"
cat > "$full_disk" <<SCRIPT
#!/usr/bin/env bash
set -e
[ "\${1:-}" = inside ] || exec unshare --mount --propagation private "\$0" inside
rm -rf "$work/data_copy"
cp -a "$user_folder/data" "$work/data_copy"
mount -t tmpfs -o size=256k tmpfs "$user_folder/data"
cp -a "$work/data_copy/." "$user_folder/data/"
head -c 1M /dev/zero > "$user_folder/data/filler" 2> /dev/null || true
exec "$program"
SCRIPT
chmod +x "$full_disk"
game="$program"
program="$full_disk"
start_run third
program="$game"
# Load Level, then the strip's first button: the first level.
hand_click 522 627
wait_log "CQuilloMainMenuTask - load-level menu" || fail "Load Level did not open its menu"
settled_snapshot load_level
hand_click 148 665
wait_log "Loaded level: ${done_levels[0]}" || fail "button 1 did not load ${done_levels[0]}"
# A person reads the tutorial's page, then draws a box over the ball, a
# little to its left: it falls and pushes the ball down to the star.
sleep 5
hand_stroke 214 411 259 411 259 456 214 456 214 414
wait_log "CQuilloManagerTask - the player is told that the game could not save" || fail "nobody told the player that the save failed"
wait_log "Pop-up in place" || fail "the message box did not come"
sleep 1
snapshot not_saved
hand_key Return
# The progress as the game sees it on its full disk: the failed save left
# it whole.
game_pid="$(pgrep -P "$runner" | head -n 1)"
list="/proc/$game_pid/root$list" check_list 6 "the third run lost progress"
kill -TERM "$runner" 2>/dev/null
program_end "the third run"
check_list 6 "the third run lost progress"

save_shots
python3 - "$run_dir" <<'CHECK' || fail "the screens did not look as expected"
import sys

from snapshots import box_text_ink, pixel, read_snapshot

folder = sys.argv[1]
errors = []
# The map of the second start: the island's sea and land, not a black or
# blank screen.
shot = read_snapshot(f"{folder}/shot_map_second.rgba")
colours = {pixel(shot, x, y)[:3] for x in range(0, 1024, 32) for y in range(0, 768, 32)}
if len(colours) < 20:
    errors.append(f"the map shows {len(colours)} colours only")
# The message box: its paper in the middle of the screen, ink of its text on it.
box = read_snapshot(f"{folder}/shot_not_saved.rgba")
ink = box_text_ink(box)
if ink < 50:
    errors.append(f"no text in the middle of the screen ({ink} ink pixels)")
for error in errors:
    print(error)
sys.exit(1 if errors else 0)
CHECK
