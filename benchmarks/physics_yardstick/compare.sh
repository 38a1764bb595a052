#!/bin/bash
# Runs our physics benchmark and the Box2D yardstick in turns, ROUNDS times
# each (default 7); who goes first alternates from round to round. Prints per
# scene the median and the fastest of the two engines' milliseconds per step
# (thread processor time), the ratio of the medians and the median of the
# ratios of each round, and the machine's load before and after. Taking turns
# keeps a busy or shared machine from favouring either side.
#
#   compare.sh OURS_PROGRAM YARDSTICK_PROGRAM [SCENE_FOLDER] [ROUNDS] [SCENE...]
#
# With scene names, only those scenes of the folder are run.
set -euo pipefail

usage="usage: compare.sh OURS_PROGRAM YARDSTICK_PROGRAM [SCENE_FOLDER] [ROUNDS] [SCENE...]"
ours=${1:?$usage}
yard=${2:?$usage}
scenes=${3:-}
rounds=${4:-7}
shift $(($# < 4 ? $# : 4))
if (($# > 0)); then
    [ -n "$scenes" ] || { echo "$usage (scene names need the folder)" >&2; exit 2; }
    scenes="$scenes $*"
fi

times=$(mktemp)
trap 'rm -f "$times"' EXIT

loadBefore=$(cut -d' ' -f1-3 /proc/loadavg)
for ((round = 0; round < rounds; ++round)); do
    order="ours yard"
    ((round % 2 == 1)) && order="yard ours"
    for side in $order; do
        program=$ours
        [ "$side" = yard ] && program=$yard
        # shellcheck disable=SC2086
        "$program" $scenes | awk -v side="$side" -v round="$round" '/ ms\/step/ { print $1, side, round, $2 }' >>"$times"
    done
done
loadAfter=$(cut -d' ' -f1-3 /proc/loadavg)

awk -v rounds="$rounds" '
    { t[$1, $2, $3] = $4; scene[$1] = 1; if (!($1 in order)) { order[$1] = ++count; name[count] = $1 } }
    function sorted_median(values, n,    i, j, v) {
        for (i = 2; i <= n; ++i) {
            v = values[i]
            for (j = i - 1; j >= 1 && values[j] > v; --j) values[j + 1] = values[j]
            values[j + 1] = v
        }
        return values[int((n + 1) / 2)]
    }
    END {
        printf "%-9s %19s %19s %8s %8s\n", "scene", "ours (median, best)", "yardstick", "ratio", "rounds"
        for (k = 1; k <= count; ++k) {
            s = name[k]
            no = 0; ny = 0; nr = 0
            delete o; delete y; delete r
            for (i = 0; i < rounds; ++i) {
                if ((s, "ours", i) in t) o[++no] = t[s, "ours", i]
                if ((s, "yard", i) in t) y[++ny] = t[s, "yard", i]
                if ((s, "ours", i) in t && (s, "yard", i) in t && t[s, "yard", i] > 0)
                    r[++nr] = t[s, "ours", i] / t[s, "yard", i]
            }
            if (no == 0 || ny == 0) { printf "%-9s missing on one side\n", s; continue }
            mo = sorted_median(o, no); my = sorted_median(y, ny)
            printf "%-9s %9.3f %9.3f %9.3f %9.3f %8.2f %8.2f\n", s, mo, o[1], my, y[1], mo / my,
                   nr ? sorted_median(r, nr) : 0
        }
        printf "ms per step, thread processor time; median and best of %d alternating rounds each;\n", rounds
        printf "ratio: of the medians, and the median of the per-round ratios; below 1 is faster\n"
    }' "$times"
echo "load average before: $loadBefore; after: $loadAfter"
