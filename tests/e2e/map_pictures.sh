# Helpers of the end-to-end scripts that play the island map and its levels
# with the pointer and judge snapshots by their colours. Sourced after
# e2e_lib.sh and play_setup, with "$window" set.
#
#   glide <x> <y>
#       the pointer glides from where it is to the point as a hand moves it,
#       and rests there a moment
#   click_at <x> <y> [button]
#       a click as a finger makes it (button 1 left, the default, 3 right)
#   wait_picture <name> <test>
#       snapshots <name> until the Python test holds, for up to three minutes;
#       the last one is kept as a picture. The test is an expression over
#       count(box, colour), the number of pixels of a colour in the box
#       (x0, y0, x1, y1), every third one counted; the colours are sea,
#       grass and paper (a level's background), and pixel(shot, x, y) is at
#       hand
#   wait_still <name>
#       snapshots <name> until two in a row are alike (the camera has come
#       to rest: a picture judged while it still moved may show the map a
#       little short of where it goes), for up to a minute; the last one is
#       kept as a picture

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

click_at() {
  glide "$1" "$2"
  xdotool mousedown "${3:-1}" sleep 0.08 mouseup "${3:-1}"
}

wait_picture() {
  local ok=1 deadline=$((SECONDS + 180))
  while :; do
    rm -f "$run_dir/shot_$1.rgba"
    snapshot "$1"
    python3 - "$run_dir/shot_$1.rgba" "$2" <<'TEST' && { ok=0; break; }
import sys
from snapshots import is_paper, pixel, read_snapshot
shot = read_snapshot(sys.argv[1])
def count(box, test):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1, 3) for x in range(x0, x1, 3) if test(pixel(shot, x, y)))
sea = lambda c: c[2] > c[0] + 30 and c[2] > 150
grass = lambda c: c[1] > c[2] + 40 and c[1] > 150
paper = is_paper
sys.exit(0 if eval(sys.argv[2]) else 1)
TEST
    [ "$SECONDS" -ge "$deadline" ] && break
    sleep 0.3
  done
  keep "$1"
  return "$ok"
}

wait_still() {
  local ok=1 deadline=$((SECONDS + 60))
  rm -f "$run_dir/shot_$1_before.rgba"
  snapshot "$1_before"
  while :; do
    sleep 0.3
    rm -f "$run_dir/shot_$1.rgba"
    snapshot "$1"
    python3 - "$run_dir/shot_$1_before.rgba" "$run_dir/shot_$1.rgba" <<'STILL' && { ok=0; break; }
import sys
from snapshots import pixel, read_snapshot
a, b = read_snapshot(sys.argv[1]), read_snapshot(sys.argv[2])
# Every fourth pixel but the top left corner, whose star counter may still
# count; the map's hints bob a little (about a hundred of these pixels),
# while a camera that moved by one pixel changes some six hundred.
moved = sum(1 for y in range(0, a[1], 4) for x in range(0, a[0], 4)
            if (x >= 200 or y >= 100) and sum(abs(p - q) for p, q in zip(pixel(a, x, y), pixel(b, x, y))) > 60)
sys.exit(0 if moved < 300 else 1)
STILL
    [ "$SECONDS" -ge "$deadline" ] && break
    mv "$run_dir/shot_$1.rgba" "$run_dir/shot_$1_before.rgba"
  done
  keep "$1"
  return "$ok"
}
