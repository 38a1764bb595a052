#!/usr/bin/env bash
# What the screens a player looks at without touching anything cost under
# software OpenGL, for two builds of the game side by side (e.g. the one
# before a change and the one after): the main menu, the island map, the
# first level with its ball at rest, that level paused by Escape and the
# island map paused by Escape, and beside them the idle window (the repository's start script without the
# game: a window with nothing on it, the floor of a screen on which nothing
# changes). Every program runs on the same virtual display, in a home whose
# options skip the welcome offer and the login; after a settling time its
# threads' CPU time is read from /proc over a measuring window.
#
#   idle_screens_compare.sh <quillo A> <quillo B> <display probe> [rounds, default 5]
#
# In each round, per screen, A and B run back to back and take turns going
# first from round to round, so that a change of the machine's load falls
# on both. Printed per screen: the median over the rounds of the whole
# process's and the main thread's share of one core for each, and the median
# of the rounds' own ratios B / A; then each one's median over the idle
# window; the load average before and after. SECONDS_EACH sets the measuring
# window (default 6 s); SCREENS picks the screens (default
# "idle menu map level paused map_paused"). With FRAME_COUNT set to the path
# of the frame count preload (the benchmark build's
# libvorn_frame_count.so), each program runs with it and the medians of the
# frames shown per second follow.
set -euo pipefail

if [ -z "${E2E_DISPLAY:-}" ]; then
  [ $# -ge 3 ] || { echo "usage: idle_screens_compare.sh <quillo A> <quillo B> <display probe> [rounds]" >&2; exit 2; }
  exec bash "$(dirname "$0")/../../tests/e2e/with_display.sh" "$3" bash "$0" "$@"
fi

program_a="$(realpath "$1")"
program_b="$(realpath "$2")"
rounds="${4:-5}"
seconds="${SECONDS_EACH:-6}"
screens="${SCREENS:-idle menu map level paused map_paused}"
preload=""
frame_file=""
if [ -n "${FRAME_COUNT:-}" ]; then
  [ -f "$FRAME_COUNT" ] || { echo "FRAME_COUNT: no library at $FRAME_COUNT" >&2; exit 2; }
  preload="$(realpath "$FRAME_COUNT")"
fi
repo="$(cd "$(dirname "$0")/../.." && pwd)"
level="data/levels/island1/level1.xml"
source "$repo/benchmarks/vorn/game_work.sh"
source "$repo/benchmarks/vorn/process_cpu.sh"

# The start script's lines for a screen, after the window's.
game_lines() {
  case "$1" in
    idle) ;;
    menu) echo "starttask(quillo, Game, 35, Menu)" ;;
    map | map_paused) echo "starttask(quillo, Game, 35, Game)" ;;
    level | paused) echo "starttask(quillo, Game, 35, Game, \"$level\")" ;;
  esac
}

# measure <round> <A or B> <program> <screen>: appends "round screen which
# main all fps" (cpu_share runs in this shell, not a subshell, so that it ends
# and waits for the program before the next one starts)
measure() {
  local round="$1" which="$2" program="$3" screen="$4"
  rm -rf "$work/home" "$work/run"
  mkdir -p "$work/home/.local/share/Quillomat/data/dev" "$work/run"
  cp -R "$repo/data" "$work/run/data"
  [ -d "$repo/cache" ] && cp -R "$repo/cache" "$work/run/cache"
  { grep -v -e "^starttask(quillo," -e "^Game::" "$repo/autoexec.txt"; game_lines "$screen"; } > "$work/run/autoexec.txt"
  cat > "$work/home/.local/share/Quillomat/data/dev/gameoptions.xml" <<'XML'
<GameOptions><fullscreen>0</fullscreen><playOffline>1</playOffline><showWelcomeMessage>0</showWelcomeMessage></GameOptions>
XML
  [ -z "$preload" ] || frame_file="$work/frames"
  (cd "$work/run" && HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" SDL_AUDIODRIVER=dummy \
    VORN_FRAME_COUNT_FILE="$frame_file" LD_PRELOAD="$preload" exec "$program" > "$work/output" 2>&1) &
  pid=$!
  if [ "$screen" = paused ] || [ "$screen" = map_paused ]; then
    # The level fades in and its ball comes to rest, or the map fades in;
    # then Escape, as a player pauses, and the pause menu fades in.
    sleep 6
    local window
    window="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -n 1)"
    [ -n "$window" ] || window="$(xdotool search --onlyvisible --name '^Quillomat$' | tail -n 1)"
    xdotool key --window "$window" Escape
    cpu_share "$screen" 3 "$seconds" > "$work/line"
  elif [ "$screen" = menu ]; then
    # The logo lasts 4.5 s and the scene fades in over 4.
    cpu_share "$screen" 10 "$seconds" > "$work/line"
  else
    cpu_share "$screen" 6 "$seconds" > "$work/line"
  fi
  awk -v round="$round" -v screen="$screen" -v which="$which" '{
    f = "-"
    for (i = 1; i <= NF; ++i) { if ($i == "thread") m = $(i + 1); if ($i == "process") a = $(i + 1); if ($i == "second") f = $(i + 1) }
    print round, screen, which, m, a, f }' "$work/line" >> "$work/results"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((round = 0; round < rounds; ++round)); do
  for screen in $screens; do
    if ((round % 2 == 0)); then
      measure "$round" A "$program_a" "$screen"
      measure "$round" B "$program_b" "$screen"
    else
      measure "$round" B "$program_b" "$screen"
      measure "$round" A "$program_a" "$screen"
    fi
  done
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"

awk -v rounds="$rounds" -v screenList="$screens" '
  function median(list, count,    sorted, i, j, t) {
    for (i = 1; i <= count; ++i) sorted[i] = list[i]
    for (i = 2; i <= count; ++i)
      for (j = i; j > 1 && sorted[j - 1] > sorted[j]; --j) { t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t }
    return count % 2 ? sorted[(count + 1) / 2] : (sorted[count / 2] + sorted[count / 2 + 1]) / 2
  }
  { main[$1, $2, $3] = $4; all[$1, $2, $3] = $5; fps[$1, $2, $3] = $6; if ($6 != "-") counted = 1 }
  END {
    printf "%10s %14s %14s %9s %10s %10s %9s", "screen", "A process %", "B process %", "B/A med", "A main %", "B main %", "B/A med"
    if (counted) printf " %8s %8s", "A fps", "B fps"
    printf "\n"
    n = split(screenList, list, " ")
    for (s = 1; s <= n; ++s) {
      screen = list[s]; k = 0
      for (round = 0; round < rounds; ++round) {
        if (!((round, screen, "A") in all) || !((round, screen, "B") in all)) continue
        ++k
        aa[k] = all[round, screen, "A"]; ba[k] = all[round, screen, "B"]
        am[k] = main[round, screen, "A"]; bm[k] = main[round, screen, "B"]
        ra[k] = aa[k] > 0 ? ba[k] / aa[k] : 0; rm[k] = am[k] > 0 ? bm[k] / am[k] : 0
        fa[k] = fps[round, screen, "A"]; fb[k] = fps[round, screen, "B"]
      }
      if (k == 0) { printf "%10s no figures\n", screen; continue }
      medA[screen] = median(aa, k); medB[screen] = median(ba, k)
      printf "%10s %14.1f %14.1f %9.2f %10.1f %10.1f %9.2f", screen, medA[screen], medB[screen], median(ra, k), median(am, k), median(bm, k), median(rm, k)
      if (counted) printf " %8.1f %8.1f", median(fa, k), median(fb, k)
      printf "\n"
    }
    if ("idle" in medA && medA["idle"] > 0 && medB["idle"] > 0) {
      printf "over the idle window (whole process, medians):"
      for (s = 1; s <= n; ++s) if (list[s] != "idle" && (list[s] in medA))
        printf "  %s A %.2fx B %.2fx", list[s], medA[list[s]] / medA["idle"], medB[list[s]] / medB["idle"]
      printf "\n"
    }
    printf "share of one core over %d rounds; B/A med: median of the per-round ratios (each pair back to back)", rounds
    if (counted) printf "; fps: median of the frames shown per second"
    printf "\n"
  }' "$work/results"
