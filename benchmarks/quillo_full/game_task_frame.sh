#!/usr/bin/env bash
# What a level costs when the game plays it through the manager and the game
# task, beside the same level in the gameplay probe (a copy of the program
# whose one task owns the gameplay object and nothing else): each program
# runs the first level of the first island on a virtual display of its own
# (software OpenGL), nobody touches it, and after a settling time the
# threads' CPU time is read from /proc over a measuring window. The frames
# are paced, so the shares compare the cost of a frame. Prints the main
# thread's share of one core and the whole process's for both, and their
# ratios.
#
#   game_task_frame.sh <quillo> <gameplay probe program> <display probe> [seconds, default 10]
#
# Built with -DVORN_BENCHMARKS=ON, the target quillo_game_task_frame runs it.
set -euo pipefail

if [ -z "${E2E_DISPLAY:-}" ]; then
  [ $# -ge 3 ] || { echo "usage: game_task_frame.sh <quillo> <gameplay probe program> <display probe> [seconds]" >&2; exit 2; }
  exec bash "$(dirname "$0")/../../tests/e2e/with_display.sh" "$3" bash "$0" "$@"
fi

quillo="$(realpath "$1")"
probe_program="$(realpath "$2")"
seconds="${4:-10}"
repo="$(cd "$(dirname "$0")/../.." && pwd)"
level="data/levels/island1/level1.xml"
source "$repo/benchmarks/vorn/game_work.sh"
source "$repo/benchmarks/vorn/process_cpu.sh"

# measure <label> <program> <the start script's game lines>
measure() {
  rm -rf "$work/home" "$work/run"
  mkdir -p "$work/home/.local/share/Quillomat/data/dev" "$work/run"
  cp -R "$repo/data" "$work/run/data"
  [ -d "$repo/cache" ] && cp -R "$repo/cache" "$work/run/cache"
  { grep -v -e "^starttask(quillo," -e "^Game::" "$repo/autoexec.txt"; echo "$3"; } > "$work/run/autoexec.txt"
  cat > "$work/home/.local/share/Quillomat/data/dev/gameoptions.xml" <<'XML'
<GameOptions><fullscreen>0</fullscreen><playOffline>1</playOffline><showWelcomeMessage>0</showWelcomeMessage></GameOptions>
XML
  (cd "$work/run" && HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" SDL_AUDIODRIVER=dummy \
    exec "$2" > "$work/output" 2>&1) &
  pid=$!
  # The level fades in and its ball comes to rest.
  cpu_share "$1" 6 "$seconds" | tee -a "$work/results"
}

measure "gameplay probe" "$probe_program" "starttask(gameplayprobe, Game, 35)
Game::LoadLevel(\"$level\")"
measure "game task" "$quillo" "starttask(quillo, Game, 35, Game, \"$level\")"

awk '/main thread/ {
  for (i = 1; i <= NF; ++i) {
    if ($i == "thread") main[NR] = $(i + 1)
    if ($i == "process") all[NR] = $(i + 1)
  }
}
END {
  if (main[1] > 0 && all[1] > 0)
    printf "game task / gameplay probe: main thread %.2f, whole process %.2f\n", main[2] / main[1], all[2] / all[1]
}' "$work/results"
