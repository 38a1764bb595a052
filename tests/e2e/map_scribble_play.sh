#!/usr/bin/env bash
# The player's scribbles on the island map survive the game, in the real
# program with the repository's own start script and data. The test writes
# the player's progress into its throw-away home: the first level (draw a
# box) finished with its star. First start: the title screen, Continue opens
# the map at that level; a wavy scribble drawn with the left button over
# free map, then the eraser (the right button) rubbed across its middle; the
# ink goes there and stays at both ends. Escape, Quit to menu and the menu's
# Quit end the program as a player ends it, and the player's island drawing
# file then holds the scribble with its middle erased. Second start: the
# map shows the same star count and the finished level's box, the ends of
# the scribble and not its middle, and the player draws a second stroke
# across the erased middle; the progress is unchanged and the drawing file
# holds both after the second Quit. Third start, the drawing file cut in the
# middle of that later stroke as a crash while writing leaves it: Continue
# opens the map, whose box tells that the map drawing could be read only in
# part, that the game goes on with what it could read, and where the file
# is kept, and the cut file lies beside as it was while the box is up;
# after Return the map shows the scribble's ends, not the cut stroke. The
# player draws the stroke anew; after Quit the cut file still lies beside
# and the drawing file holds the scribble and the new stroke.
#
# Each map picture is taken once the map's first-visit hint has come and
# gone. Snapshots at each step are kept as PNG pictures in the artefact
# folder and checked against each other; the drawing file after the first
# run is kept there too.
#
#   map_scribble_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script map_scribble_play "$@"
cp -R "$repo/data" "$run_dir/data"
[ -d "$repo/cache" ] && cp -R "$repo/cache" "$run_dir/cache"
cp "$repo/autoexec.txt" "$run_dir/autoexec.txt"
mkdir -p "$user_folder/data/dev"

# The player's options: a window, no welcome offer (it was declined before).
cat > "$user_folder/data/dev/gameoptions.xml" <<'XML'
<GameOptions><fullscreen>0</fullscreen><showWelcomeMessage>0</showWelcomeMessage></GameOptions>
XML

# The player's progress: the shipped level list with the draw-a-box level
# done, its star, and the map last at that level.
first_level="data/levels/tutorial_draw_a_box.xml"
python3 "$repo/tests/e2e/player_progress.py" "$repo/data/level_list.xml" "$user_folder/data/player_level_list.xml" \
  --done "$first_level" --last "$first_level" --stars "$first_level" || fail "no progress file"

drawing_file="$user_folder/data/map/island01_drawing.xml"

key() {
  xdotool key --window "$window" "$1"
}

# The pointer glides to the point from the bottom middle, rests, and clicks.
click_at() {
  hand_glide 512 700 "$1" "$2"
  xdotool sleep 0.4 mousedown 1 sleep 0.08 mouseup 1
}

# Snapshots $1 until the first-visit hint at the top of the map is shown
# ($2 = shown: its paper over the island, along its upper and lower edge)
# or gone ($2 = gone: the island's grass all over a strip of its place, also
# not fading any more); the hint comes 2 s of map time after the map opens
# and stays 6 s. Gives up after about a minute and a half; the last
# snapshot is kept.
wait_hint() {
  local _
  for _ in $(seq 1 90); do
    rm -f "$run_dir/shot_$1.rgba"
    snapshot "$1"
    if python3 - "$run_dir/shot_$1.rgba" "$2" <<'HINT'
import sys
from snapshots import pixel, read_snapshot
shot = read_snapshot(sys.argv[1])
if sys.argv[2] == "shown":
    # The map itself first: the main menu's clouds, still there while the
    # map loads on a busy machine, are as pale as the hint's paper.
    island = all((lambda c: c[1] > c[0] + 20 and c[1] > c[2] + 50)(pixel(shot, x, y)) for x, y in ((600, 150), (560, 190), (250, 420)))
    paper = sum(1 for x in range(350, 680, 6) for y in (28, 112) if min(pixel(shot, x, y)) > 190)
    sys.exit(0 if island and paper > 90 else 1)
grass = sum(1 for x in range(560, 661, 4) for y in (40, 50, 60) if (lambda c: c[1] > c[0] + 30 and c[1] > c[2] + 60)(pixel(shot, x, y)))
sys.exit(0 if grass >= 70 else 1)
HINT
    then
      keep "$1"
      return 0
    fi
    sleep 0.5
  done
  keep "$1"
  return 1
}

# Starts the game and goes from the title screen to the map by Continue;
# the map's picture is kept as "map_<$1>" once its hint has come and gone.
start_to_map() {
  rm -f "$log"
  start_program 900
  window="$(wait_window '^Quillomat$')" || fail "the window did not appear"
  wait_log "CQuilloMainMenuTask - logo" || fail "no logo at the start"
  sleep 1.5
  key Escape
  wait_log "CQuilloMainMenuTask - menu" || fail "Escape did not end the logo"
  # The menu fades in and asks for a login, which a person declines.
  sleep 4.5
  key Escape
  sleep 2
  keep_shot "menu_$1"
  # Continue stands above New Game once a level is done.
  click_at 522 378
  wait_log 'CQuilloMainMenuTask - leaving: Game::StartSubTask( Game, "?open_map?");' || fail "Continue did not leave the menu"
  wait_hint "map_hint_$1" shown || fail "the map's first-visit hint did not come"
  wait_hint "map_hint_gone_$1" gone || fail "the map's first-visit hint did not go"
  sleep 1.5
  if [ "$1" = first ]; then
    settled_map first
  else
    map_like_first second
  fi
}

# Whether the map in snapshot $2 shows what snapshot $1 shows, the scribble's
# strip aside: the star counter, the next level's box and the rest of the
# map within 2 % of their samples. Prints the differing counts.
same_map() {
  python3 - "$run_dir/shot_$1.rgba" "$run_dir/shot_$2.rgba" <<'SAME'
import sys
from snapshots import pixel, read_snapshot
a, b = read_snapshot(sys.argv[1]), read_snapshot(sys.argv[2])

def changed(box, step):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1, step) for x in range(x0, x1, step)
               if sum(abs(p - q) for p, q in zip(pixel(a, x, y), pixel(b, x, y))) > 60)

def samples(box, step):
    x0, y0, x1, y1 = box
    return len(range(y0, y1, step)) * len(range(x0, x1, step))

counter, box, whole, strip = (0, 0, 145, 55), (358, 533, 405, 583), (0, 0, 1024, 768), (440, 390, 740, 470)
counts = (changed(counter, 1), changed(box, 1), changed(whole, 4) - changed(strip, 4))
limits = (0.02 * samples(counter, 1), 0.02 * samples(box, 1), 0.02 * samples(whole, 4))
print(*counts)
sys.exit(0 if all(n < limit for n, limit in zip(counts, limits)) else 1)
SAME
}

# The map's picture as "map_first" once two snapshots a second apart agree:
# the star counter fades in and the hint fades out at the pace of a busy
# machine's frames.
settled_map() {
  local _
  rm -f "$run_dir/shot_map_$1.rgba"
  snapshot "map_$1"
  for _ in $(seq 1 30); do
    sleep 1
    mv "$run_dir/shot_map_$1.rgba" "$run_dir/shot_map_before_$1.rgba"
    snapshot "map_$1"
    same_map "map_before_$1" "map_$1" > /dev/null && break
  done
  keep "map_$1"
}

# The map's picture as "map_$1" once it shows what the first start showed,
# for up to half a minute; the check below judges the last one taken.
map_like_first() {
  local _
  for _ in $(seq 1 30); do
    rm -f "$run_dir/shot_map_$1.rgba"
    snapshot "map_$1"
    same_map map_first "map_$1" > /dev/null && break
    sleep 1
  done
  keep "map_$1"
}

# Ends the game from the map as a player does: Escape, Quit to menu, and
# the main menu's Quit.
quit_from_map() {
  local menus
  menus="$(log_count "CQuilloMainMenuTask - menu")"
  key Escape
  pause_menu_in_place "pause_$1" || fail "the in-game menu over the map did not come to rest"
  keep "pause_$1"
  click_at 511 494
  wait_log "CQuilloTask - Game::StartSubTask( Menu )" || fail "Quit to menu did not switch to the main menu"
  wait_until 900 more_lines "CQuilloMainMenuTask - menu" "$menus" || fail "Quit to menu did not show the main menu"
  sleep 4.5
  key Escape
  sleep 2
  keep_shot "menu_after_$1"
  click_at 522 690
  wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken"
  program_end "the $1 run"
}

# --- the first start: scribble, erase ---------------------------------------

start_to_map first
# A wavy scribble left to right over free grass in the middle of the
# island, drawn over about two seconds; then the eraser (the right button)
# rubbed up and down across its middle over more than a second. The pointer
# rests where the click on Continue left it for the pictures, so that the
# pencil cursor stands above the scribble.
scribble=(450 430 490 415 530 445 570 415 610 445 650 415 690 445 730 430)
# The second start's stroke: within the erased middle, the map's own ink
# elsewhere untouched.
later=(590 400 584 415 596 430 584 445 590 460)
hand_stroke "${scribble[@]}"
hand_glide 730 430 522 378
sleep 1
keep_shot scribbled
hand_rub 575 390 580 470 585 390 590 470 595 390 600 470 605 390
hand_glide 605 390 522 378
sleep 1
keep_shot erased
# The map keeps the player's drawings in memory and writes them when it
# closes.
[ -f "$drawing_file" ] && fail "the island drawing was written before the map closed"
quit_from_map first
[ -f "$drawing_file" ] || fail "the first quit did not write the player's island drawing $drawing_file"
cp "$drawing_file" "$work/drawing_first.xml"
cp "$drawing_file" "$artefacts/island01_drawing_first.txt"

# The drawing file: one drawing of the player (erasable) along the
# scribble, its stamps gone under the eraser and kept at both ends. The
# map's coordinates follow the display's by the camera: the stroke's first
# and last points give the scale and offset.
check_drawing() {
  python3 - "$1" "${scribble[*]}" "${2:-1}" <<'DRAWING'
import math, sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == "DrawingData", root.tag
mine = [d for d in root.findall("DrawData") if d.get("is_erasable") == "1"]
assert len(mine) == int(sys.argv[3]), f"{len(mine)} drawings of the player"
scenery = [d for d in root.findall("DrawData") if d.get("is_erasable") == "0"]
assert scenery, "the island's own scenery is gone from the file"
drawing = mine[0]
def points(text):
    return [tuple(float(v) for v in p.split(",")) for p in (text or "").split(";") if p.strip()]
outline = points(drawing.find("Points/DrawData").text)
dense = points(drawing.find("UncompressedPoints/Vertices").text)
assert len(outline) > 10, f"{len(outline)} outline points"
assert dense, "no erased stamps: the eraser did not reach the drawing"
scribble = [float(v) for v in sys.argv[2].split()]
(dx0, dy0), (dx1, dy1) = (scribble[0], scribble[1]), (scribble[-2], scribble[-1])
(mx0, my0), (mx1, my1) = outline[0], outline[-1]
scale = (mx1 - mx0) / (dx1 - dx0)
assert 0.5 < scale < 2, f"scale {scale}"
to_map = lambda x, y: (mx0 + (x - dx0) * scale, my0 + (y - dy0) * scale)
# The eraser went across the display's x 575 to 605 and takes the stamps
# within 5 map units of its path.
left, _ = to_map(570, 0)
right, _ = to_map(610, 0)
start, _ = to_map(scribble[0], 0)
end, _ = to_map(scribble[-2], 0)
stamps = set(dense)
inside = [p for p in stamps if left + 6 * scale < p[0] < right - 6 * scale]
before = [p for p in stamps if p[0] < left]
after = [p for p in stamps if p[0] > right]
assert not inside, f"stamps left under the eraser: {sorted(inside)[:5]}"
assert before and min(p[0] for p in before) < start + 20, "the scribble's left end is gone"
assert after and max(p[0] for p in after) > end - 20, "the scribble's right end is gone"
print(len(outline), len(stamps))
DRAWING
}
check_drawing "$drawing_file" || fail "the player's island drawing after the first quit is not the scribble with its middle erased"

# --- the second start: everything is still there ----------------------------

start_to_map second
# A second stroke, up and down across the erased middle, after the picture
# of what the first start left.
hand_stroke "${later[@]}"
hand_glide 590 460 522 378
sleep 1
keep_shot later_stroke
quit_from_map second
check_drawing "$drawing_file" 2 || fail "the player's island drawing after the second run is not the scribble and the later stroke"

python3 - "$user_folder/data/player_level_list.xml" "$first_level" <<'LIST' || fail "the first level is no longer completed with its star in the player's list"
import re, sys
text = open(sys.argv[1]).read()
entry = re.search(r'<Level\b[^>]*filename="%s"[^>]*>' % re.escape(sys.argv[2]), text)
assert entry and re.search(r'completed="1"', entry.group(0)), text
assert re.search(r'<StarData\b[^>]*tutorial_draw_a_box\.xml_s0"[^>]*value="1"', text), text
LIST

# --- the third start: the drawing cut in the middle of the later stroke ------

# As a crash while the map wrote it leaves it: the scribble whole, the later
# stroke cut halfway.
python3 - "$drawing_file" <<'CUT' || fail "the island drawing could not be cut"
import sys
text = open(sys.argv[1]).read()
later = text.rindex('<DrawData is_erasable="1"')
assert text.index('<DrawData is_erasable="1"') < later, "one drawing of the player"
end = text.index("</DrawingData>")
open(sys.argv[1], "w").write(text[:(later + end) // 2])
CUT
cp "$drawing_file" "$work/drawing_cut.xml"
rm -f "$log"
start_program 900
window="$(wait_window '^Quillomat$')" || fail "the window did not appear at the third start"
wait_log "CQuilloMainMenuTask - logo" || fail "no logo at the third start"
sleep 1.5
key Escape
wait_log "CQuilloMainMenuTask - menu" || fail "Escape did not end the logo at the third start"
sleep 4.5
key Escape
sleep 2
click_at 522 378
wait_log 'CQuilloMainMenuTask - leaving: Game::StartSubTask( Game, "?open_map?");' || fail "Continue did not leave the menu at the third start"
# The map reads the drawing up to the cut and tells the player at once.
wait_log "The xml-file $drawing_file ends before its element <DrawingData> does" ||
  fail "the cut drawing was not read up to its cut"
wait_log "CQuilloManagerTask - the player is told of the files kept aside: $drawing_file.damaged" ||
  fail "the player was not told of the map drawing kept aside"
wait_log "Pop-up in place" || fail "no box came over the map"
grep -qF "Message box: Read in part, kept aside - Your map drawing could be read in part; the game goes on with that part. The file is kept in ~/.local/share/Quillomat/data/map." "$log" ||
  fail "the box did not tell of the map drawing: $(grep -F "Message box:" "$log" | tail -n 1)"
# What the box says is so already: the copy lies beside, the map has not
# written the drawing.
cmp -s "$work/drawing_cut.xml" "$drawing_file.damaged" || fail "the cut drawing does not lie beside as the box tells"
sleep 1
keep_shot kept_aside_drawing
xdotool key --window "$window" Return
wait_log "Pop-ups closed" || fail "Return did not close the box over the map"
wait_hint map_hint_third shown || fail "the map's first-visit hint did not come at the third start"
wait_hint map_hint_gone_third gone || fail "the map's first-visit hint did not go at the third start"
sleep 1.5
map_like_first third
# The player draws the lost stroke anew: the map writes its drawing over the
# cut file when it closes; the copy stays as it was.
hand_stroke "${later[@]}"
hand_glide 590 460 522 378
sleep 1
keep_shot later_stroke_again
quit_from_map third
cmp -s "$work/drawing_cut.xml" "$drawing_file.damaged" || fail "the cut drawing was not kept beside as it was"
[ -e "$drawing_file.damaged2" ] && fail "the map's save kept the cut drawing a second time"
cp "$drawing_file.damaged" "$artefacts/island01_drawing_cut.txt"
check_drawing "$drawing_file" 2 || fail "the island drawing written after the third run is not the scribble before the cut and the stroke drawn anew"

python3 - "$run_dir" <<'CHECK' || fail "the screens did not look as expected"
import sys

from snapshots import distance, pixel, read_snapshot

folder = sys.argv[1]
errors = []


def expect(ok, what):
    if not ok:
        errors.append(what)


shots = {name: read_snapshot(f"{folder}/shot_{name}.rgba")
         for name in ("map_first", "scribbled", "erased", "map_second", "later_stroke", "map_third", "later_stroke_again")}


def changed(a, b, box, step=2):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1, step) for x in range(x0, x1, step)
               if distance(pixel(shots[a], x, y), pixel(shots[b], x, y)) > 60)


def samples(box, step=2):
    x0, y0, x1, y1 = box
    return len(range(y0, y1, step)) * len(range(x0, x1, step))


def ink(name, box):
    """The scribble's dark ink pixels in the box (the grass and the routes
    there are light)."""
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1, 2) for x in range(x0, x1, 2) if sum(pixel(shots[name], x, y)) < 250)


# The brush scatters its stamps anew each time a stroke is drawn, so the
# scribble is judged by its amount of ink, not pixel by pixel.
left_end = (450, 400, 560, 460)
middle = (582, 400, 598, 460)
right_end = (620, 400, 730, 460)
expect(all(ink("map_first", box) == 0 for box in (left_end, middle, right_end)), "ink on the map before the scribble")
for box in (left_end, middle, right_end):
    expect(ink("scribbled", box) > 15, f"no scribble ink in {box}: {ink('scribbled', box)}")
# The eraser took the middle and left the ends.
expect(ink("erased", middle) < 3, f"ink left under the eraser: {ink('erased', middle)}")
for box in (left_end, right_end):
    expect(ink("erased", box) > 0.8 * ink("scribbled", box), f"the eraser took ink in {box}: {ink('scribbled', box)} -> {ink('erased', box)}")
# The next start shows what was left, and not what was erased.
for box in (left_end, right_end):
    expect(0.6 * ink("erased", box) < ink("map_second", box) < 1.5 * ink("erased", box),
           f"the scribble's end in {box} after the restart: {ink('erased', box)} -> {ink('map_second', box)} ink pixels")
expect(ink("map_second", middle) < 3, f"the erased middle came back: {ink('map_second', middle)}")
# The later stroke crossed the erased middle; cut in the file, it is gone at
# the third start, and the scribble before the cut is there as it was.
expect(ink("later_stroke", middle) > 5, f"no ink of the later stroke: {ink('later_stroke', middle)}")
expect(ink("map_third", middle) < 3, f"the cut stroke shows: {ink('map_third', middle)}")
for box in (left_end, right_end):
    expect(0.6 * ink("erased", box) < ink("map_third", box) < 1.5 * ink("erased", box),
           f"the scribble's end in {box} after the cut: {ink('erased', box)} -> {ink('map_third', box)} ink pixels")
expect(ink("later_stroke_again", middle) > 5, f"no ink of the stroke drawn anew: {ink('later_stroke_again', middle)}")


def yellow(name, box):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1, 2) for x in range(x0, x1, 2)
               if (lambda c: c[0] > 200 and c[1] > 150 and c[2] < 90)(pixel(shots[name], x, y)))


# The finished level opened the next one: its box shows the red dot of a
# level to play (not a lock) and the yellow arrow bobs above it, in both
# starts; the star counter reads the same. The finished route's ink meets
# the box's left edge and is stamped anew at each start, so the box is
# compared from just inside its left outline.
for what, box in (("the star counter", (0, 0, 145, 55)), ("the next level's box", (358, 533, 405, 583))):
    expect(changed("map_first", "map_second", box, 1) < 0.02 * samples(box, 1),
           f"{what} changed after the restart: {changed('map_first', 'map_second', box, 1)} pixels")
for name in ("map_first", "map_second"):
    expect(yellow(name, (360, 430, 410, 532)) > 20, f"{name}: no arrow over the next level")
    x0, y0 = 370, 548
    dot = sum(1 for y in range(y0, y0 + 20) for x in range(x0, x0 + 20) if (lambda c: c[0] > 170 and c[1] < 90)(pixel(shots[name], x, y)))
    expect(dot > 30, f"{name}: no red dot in the next level's box ({dot})")
# Away from the scribble the whole map is as the first start showed it.
whole = (0, 0, 1024, 768)
rest = changed("map_first", "map_second", whole, 4) - changed("map_first", "map_second", (440, 390, 740, 470), 4)
expect(rest < 0.02 * samples(whole, 4), f"the map changed away from the scribble: {rest} samples")

if errors:
    print("failed checks:\n  " + "\n  ".join(errors))
    sys.exit(1)
CHECK
echo "PASS [map_scribble_play]: snapshots in $artefacts"
