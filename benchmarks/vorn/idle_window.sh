#!/usr/bin/env bash
# How much processor an idle game window takes: the program runs the
# repository's start script without the game's task on a virtual display of
# its own (software OpenGL), nobody touches it, and after a settling time its
# threads' CPU time is read from /proc over a measuring window. Prints the
# main thread's share of one core and the whole process's (the software
# rasteriser's threads included).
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
source "$repo/benchmarks/vorn/game_work.sh"

mkdir -p "$work/home" "$work/run"
cp -R "$repo/data" "$work/run/data"
# The start script without the game: the window, its tasks and nothing on it.
grep -v -e "^starttask(quillo," -e "^Game::" "$repo/autoexec.txt" > "$work/run/autoexec.txt"
cd "$work/run"
HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" SDL_AUDIODRIVER=dummy "$quillo" > "$work/output" 2>&1 &
pid=$!

source "$repo/benchmarks/vorn/process_cpu.sh"
cpu_share "idle window" 3 "$seconds"
