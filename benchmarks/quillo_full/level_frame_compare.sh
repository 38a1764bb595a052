#!/usr/bin/env bash
# Runs the first level's frame with drawn bodies (quillo_gameplay_benchmark:
# BM_Level1WithDrawnBodies as the game draws it, only where it changed, and
# BM_Level1WholeFrames, every frame drawn whole) and its floor (quillo_level_frame_floor: the
# same quads with bare SDL and OpenGL) side by side on one virtual display
# with software OpenGL, from the repository's root, and prints per count of
# drawn bodies the main thread's and the whole process's CPU time per frame
# of each, their ratios and the draw calls.
#
#   level_frame_compare.sh BENCHMARK FLOOR DISPLAY_PROBE [ROUNDS]
#
# A round runs, per count, one process of each for MIN_TIME seconds of
# frames (default 1); the benchmark writes the quads of its last frame,
# which the floor draws, so it goes first in the first round; after that the
# two take turns going first. ROUNDS defaults to 7, COUNTS to "0 30 100".
# Printed: medians over the rounds and the median of the rounds' own ratios
# (each round's pair ran back to back); the load before and after.
set -euo pipefail

if [ -z "${E2E_DISPLAY:-}" ]; then
  [ $# -ge 3 ] || { echo "usage: level_frame_compare.sh BENCHMARK FLOOR DISPLAY_PROBE [ROUNDS]" >&2; exit 2; }
  exec bash "$(dirname "$0")/../../tests/e2e/with_display.sh" "$3" bash "$0" "$@"
fi

ours="$(realpath "$1")"
floor="$(realpath "$2")"
rounds="${4:-7}"
min_time="${MIN_TIME:-1}"
counts="${COUNTS:-0 30 100}"
cd "$(dirname "$0")/../.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Appends "round kind count main_ms process_ms draw_calls" from the
# program's JSON output.
run() {
  local round="$1" kind="$2" program="$3" filter="$4" count="$5"
  QUILLO_FRAME_QUADS="$work/quads_$count.txt" "$program" --benchmark_filter="$filter" --benchmark_min_time="$min_time" \
    --benchmark_format=json 2>/dev/null > "$work/out.json" || true
  python3 - "$round" "$kind" "$count" "$work/out.json" >> "$work/times" <<'EOF'
import json, sys
round_, kind, count, file = sys.argv[1:5]
try:
    rows = json.load(open(file))["benchmarks"]
except Exception:
    sys.exit(0)
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
for row in rows:
    if row.get("error_occurred"):
        continue
    print(round_, kind, count, row["cpu_time"] * scale[row["time_unit"]], row.get("process_ms", 0), row.get("draw_calls", 0))
EOF
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((round = 0; round < rounds; ++round)); do
  for n in $counts; do
    if ((round % 2 == 0)); then
      run "$round" ours "$ours" "^BM_Level1WithDrawnBodies/${n}\$" "$n"
      run "$round" whole "$ours" "^BM_Level1WholeFrames/${n}\$" "$n"
      run "$round" floor "$floor" "^BM_FloorLevelFrame\$" "$n"
    else
      run "$round" floor "$floor" "^BM_FloorLevelFrame\$" "$n"
      run "$round" whole "$ours" "^BM_Level1WholeFrames/${n}\$" "$n"
      run "$round" ours "$ours" "^BM_Level1WithDrawnBodies/${n}\$" "$n"
    fi
  done
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$work/times" "$counts" <<'EOF'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
value = {}
for r, kind, count, main, process, calls in rows:
    value[(kind, int(r), count)] = (float(main), float(process), float(calls))
print("%-7s %6s %10s %10s %9s %11s %11s %9s %14s" % ("frame", "bodies", "main ms", "floor main", "ratio med", "process ms", "floor proc", "ratio med", "draw calls"))
med = statistics.median
for kind, label in (("ours", "changes"), ("whole", "whole")):
    for count in sys.argv[2].split():
        pairs = [(value[(kind, r, count)], value[("floor", r, count)]) for r in range(1000)
                 if (kind, r, count) in value and ("floor", r, count) in value]
        if not pairs:
            print("%-7s %6s no figures" % (label, count))
            continue
        print("%-7s %6s %10.3f %10.3f %9.2f %11.3f %11.3f %9.2f %6.1f (%5.0f)" % (
            label, count, med([o[0] for o, f in pairs]), med([f[0] for o, f in pairs]), med([o[0] / f[0] for o, f in pairs]),
            med([o[1] for o, f in pairs]), med([f[1] for o, f in pairs]), med([o[1] / f[1] for o, f in pairs]),
            med([o[2] for o, f in pairs]), med([f[2] for o, f in pairs])))
print("per frame, medians over the rounds; ratio med: median of the per-round ratios (each pair back to back);")
print("changes: as the game draws, only where the frame changed; whole: every frame drawn whole, as the floor does;")
print("process: the whole process, the software rasteriser's threads with it; draw calls per frame: ours (floor's)")
EOF
