#!/bin/bash
# Runs our physics benchmark and the Box2D yardstick in turns, ROUNDS times
# each (default 7), and prints per scene the fastest and the median of the
# two engines' milliseconds per step and their ratio. Taking turns and keeping
# the fastest run keeps a busy or shared machine from favouring either side.
#
#   compare.sh OURS_PROGRAM YARDSTICK_PROGRAM [SCENE_FOLDER] [ROUNDS]
set -euo pipefail

ours=${1:?usage: compare.sh OURS_PROGRAM YARDSTICK_PROGRAM [SCENE_FOLDER] [ROUNDS]}
yard=${2:?usage: compare.sh OURS_PROGRAM YARDSTICK_PROGRAM [SCENE_FOLDER] [ROUNDS]}
scenes=${3:-}
rounds=${4:-7}

times=$(mktemp)
trap 'rm -f "$times"' EXIT

for ((round = 0; round < rounds; ++round)); do
    for side in ours yard; do
        program=$ours
        [ "$side" = yard ] && program=$yard
        # shellcheck disable=SC2086
        "$program" $scenes | awk -v side="$side" '/ ms\/step/ { print $1, side, $2 }' >>"$times"
    done
done

sort -k1,1 -k2,2 -k3,3n "$times" | awk -v rounds="$rounds" '
    { key = $1 " " $2; n[key]++; t[key, n[key]] = $3; scene[$1] = 1 }
    function best(key) { return t[key, 1] }
    function median(key) { return t[key, int((n[key] + 1) / 2)] }
    END {
        printf "%-10s %21s %21s %8s\n", "scene", "ours (best, median)", "yardstick", "ratio"
        for (s in scene) {
            o = s " ours"; y = s " yard"
            if (!(o in n) || !(y in n)) { printf "%-10s missing on one side\n", s; continue }
            printf "%-10s %10.3f %10.3f %10.3f %10.3f %8.2f\n", s, best(o), median(o), best(y), median(y), best(o) / best(y)
        }
        printf "ms per step; best and median of %d runs each; ratio of the best runs, below 1 is faster\n", rounds
    }'
