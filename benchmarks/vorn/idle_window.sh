#!/usr/bin/env bash
# How much processor an idle game window takes: the program runs the
# repository's start script on a virtual display of its own (software OpenGL),
# nobody touches it, and after a settling time its threads' CPU time is read
# from /proc over a measuring window. Prints the main thread's share of one
# core and the whole process's (the software rasteriser's threads included).
#
#   idle_window.sh <quillo> <display probe> [seconds, default 10]
#
# Built with -DVORN_BENCHMARKS=ON, the target vorn_idle_window runs it.
set -euo pipefail

if [ -z "${E2E_DISPLAY:-}" ]; then
  [ $# -ge 2 ] || { echo "usage: idle_window.sh <quillo> <display probe> [seconds]" >&2; exit 2; }
  exec bash "$(dirname "$0")/../../tests/e2e/with_display.sh" "$2" bash "$0" "$@"
fi

quillo="$(realpath "$1")"
seconds="${3:-10}"
repo="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
pid=""
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  [ -z "$pid" ] || wait "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/home" "$work/run"
cp -R "$repo/data" "$work/run/data"
cp "$repo/autoexec.txt" "$work/run/autoexec.txt"
cd "$work/run"
HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" SDL_AUDIODRIVER=dummy "$quillo" > "$work/output" 2>&1 &
pid=$!

# utime + stime of a /proc stat line, in clock ticks (fields 14 and 15; the
# command name in field 2 has no blanks here).
ticks() { awk '{ print $14 + $15 }' "$1" 2>/dev/null || echo 0; }
process_ticks() {
  local sum=0 t
  for stat in /proc/"$pid"/task/*/stat; do
    t=$(ticks "$stat"); sum=$((sum + t))
  done
  echo "$sum"
}

sleep 3
kill -0 "$pid" 2>/dev/null || { echo "the program ended early:"; cat "$work/output"; exit 1; }
hz=$(getconf CLK_TCK)
main_before=$(ticks /proc/"$pid"/task/"$pid"/stat)
all_before=$(process_ticks)
start=$(date +%s.%N)
sleep "$seconds"
main_after=$(ticks /proc/"$pid"/task/"$pid"/stat)
all_after=$(process_ticks)
end=$(date +%s.%N)

awk -v m=$((main_after - main_before)) -v a=$((all_after - all_before)) -v hz="$hz" -v s="$start" -v e="$end" 'BEGIN {
  wall = e - s
  printf "idle window over %.1f s: main thread %.1f %% of one core, whole process %.1f %%\n", wall, 100 * m / hz / wall, 100 * a / hz / wall
}'
