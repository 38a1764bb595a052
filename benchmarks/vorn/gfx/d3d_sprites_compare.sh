#!/usr/bin/env bash
# Runs the Direct3D-against-OpenGL sprite benchmark ROUNDS times (default 5)
# on one virtual display with software OpenGL, from the repository's root,
# and prints per sprite count the lowest CPU time per frame of each back end,
# by the main thread and by the whole process, and their ratio.
#
#   d3d_sprites_compare.sh BENCHMARK DISPLAY_PROBE [ROUNDS]
set -euo pipefail

if [ -z "${E2E_DISPLAY:-}" ]; then
  [ $# -ge 2 ] || { echo "usage: d3d_sprites_compare.sh BENCHMARK DISPLAY_PROBE [ROUNDS]" >&2; exit 2; }
  exec bash "$(dirname "$0")/../../../tests/e2e/with_display.sh" "$2" bash "$0" "$@"
fi

benchmark="$(realpath "$1")"
rounds="${3:-5}"
cd "$(dirname "$0")/../../.."
times="$(mktemp)"
trap 'rm -f "$times"' EXIT

# Columns of Google Benchmark's console output: name, time, unit, CPU, unit.
for ((round = 0; round < rounds; ++round)); do
  "$benchmark" --benchmark_min_time=1 2>/dev/null | awk '/^BM_/ { print $1, $4 }' >> "$times"
done

awk '
  { split($1, part, "/"); back = part[1]; clock = part[2]; n = part[3]
    if (!((back, clock, n) in best) || $2 < best[back, clock, n]) best[back, clock, n] = $2; counts[n] = 1 }
  END {
    printf "%8s %10s %12s %12s %14s\n", "sprites", "clock", "Direct3D ms", "OpenGL ms", "Direct3D/OpenGL"
    for (n in counts)
      for (c = 0; c < 2; ++c) {
        clock = c == 0 ? "main" : "process"
        d = best["BM_D3DTurningSprites", clock, n]; o = best["BM_OpenGLTurningSprites", clock, n]
        printf "%8s %10s %12.3f %12.3f %14.2f\n", n, clock, d, o, d / o
      }
    print "CPU time per frame, lowest of the rounds (main: the main thread; process: all threads)"
  }' "$times" | sort -n -s -k1,1
