#!/usr/bin/env bash
# Runs the OpenGL sprite benchmark and its floor program in turns, ROUNDS
# times each (default 5), on one virtual display with software OpenGL, from
# the repository's root, and prints per sprite count the lowest main-thread
# CPU time per frame of each and their ratio.
#
#   opengl_sprites_compare.sh BENCHMARK FLOOR DISPLAY_PROBE [ROUNDS]
set -euo pipefail

if [ -z "${E2E_DISPLAY:-}" ]; then
  [ $# -ge 3 ] || { echo "usage: opengl_sprites_compare.sh BENCHMARK FLOOR DISPLAY_PROBE [ROUNDS]" >&2; exit 2; }
  exec bash "$(dirname "$0")/../../../tests/e2e/with_display.sh" "$3" bash "$0" "$@"
fi

ours="$(realpath "$1")"
floor="$(realpath "$2")"
rounds="${4:-5}"
cd "$(dirname "$0")/../../.."
times="$(mktemp)"
trap 'rm -f "$times"' EXIT

# Columns of Google Benchmark's console output: name, time, unit, CPU, unit.
for ((round = 0; round < rounds; ++round)); do
  "$ours" --benchmark_min_time=1 2>/dev/null | awk '/^BM_/ { print $1, $4 }' >> "$times"
  "$floor" --benchmark_min_time=1 2>/dev/null | awk '/^BM_/ { print $1, $4 }' >> "$times"
done

awk '
  { split($1, part, "/"); kind = part[1]; n = part[2]
    if (!((kind, n) in best) || $2 < best[kind, n]) best[kind, n] = $2; counts[n] = 1 }
  END {
    printf "%8s %14s %14s %14s %10s %10s\n", "sprites", "batched ms", "one-by-one ms", "floor ms", "batched/floor", "one-by-one/floor"
    for (n in counts) {
      b = best["BM_TurningSprites", n]; o = best["BM_TurningSpritesOneByOne", n]; f = best["BM_FloorTurningSprites", n]
      printf "%8s %14.3f %14.3f %14.3f %10.2f %10.2f\n", n, b, o, f, b / f, o / f
    }
    print "main-thread CPU per frame, lowest of the rounds"
  }' "$times" | sort -n
