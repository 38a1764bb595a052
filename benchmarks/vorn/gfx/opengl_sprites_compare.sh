#!/usr/bin/env bash
# Runs the OpenGL sprite benchmark and its floor program side by side on one
# virtual display with software OpenGL, from the repository's root, and
# prints per sprite count the main-thread CPU time per frame of each (the
# benchmark's CPU column: the calling thread's CPU clock over the timed
# frames; the rasteriser's own threads are not in it) and their ratio.
#
#   opengl_sprites_compare.sh BENCHMARK FLOOR DISPLAY_PROBE [ROUNDS]
#
# A round runs, per sprite count, one process of each program for MIN_TIME
# seconds of frames (default 0.5); the two take turns going first from round
# to round, so that a change of load in the machine falls on both. ROUNDS
# defaults to 9. The floor is the faster of its two forms in each round (one
# vertex-array draw or one immediate-mode batch). Printed per count: the
# median and the lowest of the rounds for each, the median of the rounds' own
# ratios (each round's pair ran back to back) and the ratio of the lowest;
# the load average before and after. ONE_BY_ONE=1 adds the benchmark's rows
# that draw every quad with a call of its own; COUNTS picks the sprite counts
# (default "200 1000 5000").
set -euo pipefail

if [ -z "${E2E_DISPLAY:-}" ]; then
  [ $# -ge 3 ] || { echo "usage: opengl_sprites_compare.sh BENCHMARK FLOOR DISPLAY_PROBE [ROUNDS]" >&2; exit 2; }
  exec bash "$(dirname "$0")/../../../tests/e2e/with_display.sh" "$3" bash "$0" "$@"
fi

ours="$(realpath "$1")"
floor="$(realpath "$2")"
rounds="${4:-9}"
min_time="${MIN_TIME:-0.5}"
counts="${COUNTS:-200 1000 5000}"
cd "$(dirname "$0")/../../.."
times="$(mktemp)"
trap 'rm -f "$times"' EXIT

# Prints "round kind count ms" per row of Google Benchmark's console output
# (name, time, unit, CPU, unit).
run() {
  local round="$1" program="$2" filter="$3"
  "$program" --benchmark_filter="$filter" --benchmark_min_time="$min_time" 2>/dev/null |
    awk -v round="$round" '/^BM_/ {
      split($1, part, "/"); cpu = $4
      if ($5 == "us") cpu /= 1000; else if ($5 == "ns") cpu /= 1000000; else if ($5 == "s") cpu *= 1000
      print round, part[1], part[2], cpu }'
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
ours_rows="BM_TurningSprites"
[ "${ONE_BY_ONE:-0}" = 1 ] && ours_rows="BM_TurningSprites(OneByOne)?"
for ((round = 0; round < rounds; ++round)); do
  for n in $counts; do
    if ((round % 2 == 0)); then
      run "$round" "$ours" "^${ours_rows}/${n}\$" >> "$times"
      run "$round" "$floor" "^BM_FloorTurningSprites(Immediate)?/${n}\$" >> "$times"
    else
      run "$round" "$floor" "^BM_FloorTurningSprites(Immediate)?/${n}\$" >> "$times"
      run "$round" "$ours" "^${ours_rows}/${n}\$" >> "$times"
    fi
  done
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"

awk -v rounds="$rounds" -v countList="$counts" '
  function median(list, count,    sorted, i, j, t) {
    for (i = 1; i <= count; ++i) sorted[i] = list[i]
    for (i = 2; i <= count; ++i)
      for (j = i; j > 1 && sorted[j - 1] > sorted[j]; --j) { t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t }
    return count % 2 ? sorted[(count + 1) / 2] : (sorted[count / 2] + sorted[count / 2 + 1]) / 2
  }
  function lowest(list, count,    i, m) { m = list[1]; for (i = 2; i <= count; ++i) if (list[i] < m) m = list[i]; return m }
  { value[$2, $1, $3] = $4 }
  END {
    printf "%7s %22s %22s %22s %12s %12s\n", "sprites", "batched ms med (min)", "floor ms med (min)", "one-by-one ms med (min)", "ratio med", "ratio min"
    countTotal = split(countList, counts, " ")
    for (c = 1; c <= countTotal; ++c) {
      n = counts[c]; k = 0; f = 0; o = 0; r = 0; slower = 0
      for (round = 0; round < rounds; ++round) {
        if (("BM_TurningSpritesOneByOne", round, n) in value) one[++o] = value["BM_TurningSpritesOneByOne", round, n]
        if (!(("BM_TurningSprites", round, n) in value) || !(("BM_FloorTurningSprites", round, n) in value)) continue
        floorMs = value["BM_FloorTurningSprites", round, n]
        if (("BM_FloorTurningSpritesImmediate", round, n) in value && value["BM_FloorTurningSpritesImmediate", round, n] < floorMs) {
          floorMs = value["BM_FloorTurningSpritesImmediate", round, n]; ++slower }
        b[++k] = value["BM_TurningSprites", round, n]; fl[++f] = floorMs; ratio[++r] = b[k] / floorMs
      }
      if (k == 0 || f == 0) { printf "%7s no figures\n", n; continue }
      oneText = o ? sprintf("%.3f (%.3f)", median(one, o), lowest(one, o)) : "-"
      printf "%7s %22s %22s %22s %12.2f %12.2f\n", n, sprintf("%.3f (%.3f)", median(b, k), lowest(b, k)),
        sprintf("%.3f (%.3f)", median(fl, f), lowest(fl, f)), oneText, median(ratio, r), lowest(b, k) / lowest(fl, f)
      if (slower) printf "%7s floor: the immediate-mode batch was the faster form in %d of %d rounds\n", n, slower, f
    }
    printf "main-thread CPU per frame over %d rounds; ratio med: median of the per-round ratios (each pair back to back)\n", rounds
  }' "$times"
