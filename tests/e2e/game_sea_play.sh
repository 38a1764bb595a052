#!/usr/bin/env bash
# The sea view and the second island's star lock in the real program. The
# test writes the player's progress into its throw-away home: every level of
# the first island done but level 7 (the rocket cart), seven stars, one short
# of the eight the second island needs, the map last at level 10. On the map
# a click on the harbour rolls the ball there and turns the map to the sea
# with both islands; a click on the second island answers with the message
# box's exact text. Back on the first island, level 7 is played (the chock
# rubbed out with the right button): its star is the eighth, and the map
# comes back with the second island's lock opening (the sea at once, then
# the first island again). Snapshots at each step are kept as PNG pictures in
# the artefact folder and checked.
#
#   game_sea_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

program="$1"
preload="$2"
probe="$3"
repo="$4"
artefacts="$5"

source "$repo/tests/e2e/e2e_lib.sh"
play_setup game_sea_play "$probe" "$@"
cp -R "$repo/data" "$run_dir/data"
[ -d "$repo/cache" ] && cp -R "$repo/cache" "$run_dir/cache"
mkdir -p "$user_folder/data/dev"

cat > "$user_folder/data/dev/gameoptions.xml" <<'XML'
<GameOptions><fullscreen>0</fullscreen></GameOptions>
XML
cat > "$user_folder/data/dev/gameplayoptions.xml" <<'XML'
<GameplayOptions><showMapAfterLevelFinish>1</showMapAfterLevelFinish><showStarCounter>1</showStarCounter></GameplayOptions>
XML

# The player's progress: the shipped level list with the first island done
# but level 7, and a star for the draw-a-box level and levels 1 to 6.
python3 - "$repo/data/level_list.xml" "$user_folder/data/player_level_list.xml" <<'LIST'
import re, sys
text = open(sys.argv[1]).read()
def done(match):
    entry = match.group(0)
    if 'island_id="1"' in entry and "island1/level7.xml" not in entry:
        entry = entry.replace('completed="0"', 'completed="1"')
    return entry
text = re.sub(r"<Level\b[^>]*/>", done, text)
text = text.replace("<LastPlayedLevel></LastPlayedLevel>", "<LastPlayedLevel>data/levels/island1/level10.xml</LastPlayedLevel>")
stars = ["data/levels/tutorial_draw_a_box.xml"] + ["data/levels/island1/level%d.xml" % i for i in range(1, 7)]
text = text.replace("<StarManager/>", "<StarManager>" + "".join('<StarData id="%s_s0" value="1"/>' % s for s in stars) + "</StarManager>")
open(sys.argv[2], "w").write(text)
LIST

# The game runs before the user-interface task, which takes the pop-up
# box's clicks, as in the game's own start script.
{
  play_task_lines QuillomatGameSea
  echo 'starttask(ui, UI, 40)'
  echo 'starttask(quillo, Game, 35, Game, "?open_map?")'
} > "$run_dir/autoexec.txt"

start_program 900
timeout 30 xdotool search --sync --name QuillomatGameSea > /dev/null || fail "the window did not appear"
window=""
for _ in $(seq 1 300); do
  window="$(shown_window QuillomatGameSea)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window to send input to"

# A snapshot $1, kept as a picture.
keep() {
  python3 -c "import sys; from snapshots import read_snapshot, save_png; save_png(read_snapshot(sys.argv[1]), sys.argv[2])" \
    "$run_dir/shot_$1.rgba" "$artefacts/$1.png"
}
shot() {
  rm -f "$run_dir/shot_$1.rgba"
  snapshot "$1"
  keep "$1"
}

# The pointer glides from where it is to a point as a hand moves it, and
# rests there a moment.
glide() {
  local chain
  chain="$(python3 - "$window" "$@" <<'GLIDE'
import subprocess, sys
window, x, y = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
location = subprocess.run(["xdotool", "getmouselocation", "--shell"], capture_output=True, text=True).stdout
at = dict(line.split("=", 1) for line in location.split() if "=" in line)
x0, y0 = float(at.get("X", 512)), float(at.get("Y", 384))
out = []
for k in range(1, 31):
    t = k / 30
    out += [f"mousemove --window {window} {round(x0 + (x - x0) * t)} {round(y0 + (y - y0) * t)}", "sleep 0.02"]
out += ["sleep 0.4"]
print(" ".join(out))
GLIDE
)"
  # shellcheck disable=SC2086
  xdotool $chain
}

# A click as a finger makes it, with button $3 (1 left, 3 right).
click_at() {
  glide "$1" "$2"
  xdotool mousedown "${3:-1}" sleep 0.08 mouseup "${3:-1}"
}

# Snapshots $1 until the Python test $2 (on the picture "shot") holds; the
# last one is kept as a picture. Gives up after about a minute.
wait_picture() {
  local ok=1
  for _ in $(seq 1 60); do
    rm -f "$run_dir/shot_$1.rgba"
    snapshot "$1"
    python3 - "$run_dir/shot_$1.rgba" "$2" <<'TEST' && { ok=0; break; }
import sys
from snapshots import pixel, read_snapshot
shot = read_snapshot(sys.argv[1])
def count(box, test):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1, 3) for x in range(x0, x1, 3) if test(pixel(shot, x, y)))
sea = lambda c: c[2] > c[0] + 30 and c[2] > 150
grass = lambda c: c[1] > c[2] + 40 and c[1] > 150
paper = lambda c: sum(abs(a - b) for a, b in zip(c, (236, 230, 214))) < 45
sys.exit(0 if eval(sys.argv[2]) else 1)
TEST
    sleep 0.3
  done
  keep "$1"
  return "$ok"
}

# The first island's top: the ball on level 10, the harbour near the top
# edge (the island's camera shows the top of its map as it is).
wait_picture map_start "count((0, 0, 1024, 120), sea) > 300 and count((300, 250, 900, 700), grass) > 2000" \
  || fail "no island map at its top"
click_at 590 175
# The ball rolls to the harbour, the boat takes it and the map turns to the
# sea: two islands far apart in a wide sea.
wait_picture sea_locked "count((40, 100, 380, 480), grass) > 1500 and count((660, 320, 920, 640), grass) > 1500 and count((380, 0, 660, 768), sea) > 8000" \
  || fail "the harbour did not turn the map to the sea with both islands"

# The second island is locked: a click answers with the message box.
click_at 800 560
wait_log "Pop-up in place" || fail "no message box for the locked island"
grep -qF 'Message box: Needs more stars - Sorry, you have to collect 8 stars to enter this island.' "$log" \
  || fail "the locked island's message is not the exact text"
shot sea_lock_message
# Its button closes it.
click_at 513 395
wait_picture sea_message_closed "count((300, 270, 720, 400), sea) > 1200" || fail "the message box did not close"

# Back to the first island: a click on it, and the boat brings the ball
# home to its harbour.
click_at 230 300
wait_picture island1_again "count((0, 0, 1024, 120), sea) > 300 and count((300, 250, 900, 700), grass) > 2000" \
  || fail "the first island did not open again"
sleep 2
shot island1_harbour
# Level 7's box (the island's camera shows the top of its map as it is).
click_at 230 612
wait_log "Loaded level: data/levels/island1/level7.xml" || fail "the click on level 7 did not play it"
wait_picture level7 "count((600, 200, 1000, 500), paper) > 3000" || fail "level 7 did not show"
# A person looks at the level first; then the chock is rubbed out.
sleep 3
click_at 192 635 3
# The star is the eighth: after the level the sea shows at once with the
# second island's lock opening.
wait_log "CQuilloLevelMapImpl - an island opened: the sea shows its lock" || fail "no island opened after the level that earned the eighth star"
shot unlock_animation
grep -qF "CLevelMapWidget::DoStarAnimation - called" "$log" && fail "the level that opened an island showed the star animation instead"

# Back on the first island at level 7, eight stars counted.
wait_picture island1_after_unlock "count((380, 0, 660, 768), sea) < 1000 and count((100, 250, 900, 700), grass) > 2000" \
  || fail "the map did not return to the first island after the unlock"

python3 - "$user_folder/data/player_level_list.xml" <<'LIST' || fail "the player's list does not hold level 7 done with its star"
import re, sys
text = open(sys.argv[1]).read()
for level in ("data/levels/island1/level7.xml",):
    entry = re.search(r'<Level\b[^>]*filename="%s"[^>]*>' % level, text)
    assert entry and 'completed="1"' in entry.group(0), level
    assert re.search(r'<StarData\b[^>]*id="%s_s0"' % level, text), level
LIST

echo "PASS [game_sea_play]: snapshots in $artefacts"
