#!/usr/bin/env bash
# What the main menu's animated scene costs under software OpenGL, beside the
# idle window: the program runs twice on a virtual display of its own, once
# with the repository's start script without the game's task (the idle
# window) and once with the whole script, in a home whose options skip the
# welcome offer and the login, so that the menu scene stands after the logo.
# Nobody touches it; after a settling time the threads' CPU time is read from
# /proc over a measuring window. Prints the main thread's share of one core
# and the whole process's for both.
#
#   main_menu_scene.sh <quillo> <display probe> [seconds, default 10]
#
# Built with -DVORN_BENCHMARKS=ON, the target quillo_main_menu_scene runs it.
set -euo pipefail

if [ -z "${E2E_DISPLAY:-}" ]; then
  [ $# -ge 2 ] || { echo "usage: main_menu_scene.sh <quillo> <display probe> [seconds]" >&2; exit 2; }
  exec bash "$(dirname "$0")/../../tests/e2e/with_display.sh" "$2" bash "$0" "$@"
fi

quillo="$(realpath "$1")"
seconds="${3:-10}"
repo="$(cd "$(dirname "$0")/../.." && pwd)"
source "$repo/benchmarks/vorn/game_work.sh"

source "$repo/benchmarks/vorn/process_cpu.sh"

# measure <label> <start script> <settling seconds>
measure() {
  rm -rf "$work/home" "$work/run"
  mkdir -p "$work/home/.local/share/Quillomat/data/dev" "$work/run"
  cp -R "$repo/data" "$work/run/data"
  cp -R "$repo/cache" "$work/run/cache"
  cp "$2" "$work/run/autoexec.txt"
  cat > "$work/home/.local/share/Quillomat/data/dev/gameoptions.xml" <<'XML'
<GameOptions><fullscreen>0</fullscreen><playOffline>1</playOffline><showWelcomeMessage>0</showWelcomeMessage></GameOptions>
XML
  (cd "$work/run" && HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" SDL_AUDIODRIVER=dummy \
    exec "$quillo" > "$work/output" 2>&1) &
  pid=$!
  cpu_share "$1" "$3" "$seconds"
}

grep -v -e "^starttask(quillo," -e "^Game::" "$repo/autoexec.txt" > "$work/idle.txt"
measure "idle window" "$work/idle.txt" 3
# The logo lasts 4.5 s and the scene fades in over 4.
measure "main menu scene" "$repo/autoexec.txt" 10
