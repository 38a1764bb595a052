#!/usr/bin/env bash
# The game's peak memory from its start to the main menu, beside a program of
# bare SDL and OpenGL that opens the same window (startup_memory_floor.cpp),
# on one virtual display with software OpenGL, from the repository's root.
#
#   startup_memory_compare.sh <quillo> <floor> <display probe> [rounds, default 5]
#
# The game runs with the repository's start script in a home whose options
# skip the welcome offer and the login, so that the main menu follows the
# logo; once the log says the menu came, and SETTLE seconds more (default 6:
# the scene fades in over 4), the process's peak resident set (VmHWM in
# /proc) and its resident set then are read and it is ended. The floor is
# read alike SETTLE seconds after its first frame. The software OpenGL driver
# keeps the code it compiles in a cache that all of a user's programs share
# (whatever HOME says); each run gets an empty cache of its own instead, so
# that both start as on a first start and neither from what the other, an
# earlier round or another program left there. The two take turns going
# first. Printed: each round's figures and ratio, the medians and the median
# of the per-round ratios; the load before and after. With MAPS=1 what each
# holds resident at that moment, per mapping (from /proc/<pid>/smaps: the
# libraries, the heap, anonymous memory), is printed side by side as well,
# from the last round. With TIMELINE=1 the game's resident memory is read
# every few milliseconds from its start (startup_memory_timeline.py) and the
# last round's readings are printed beside its log lines, with the moment
# the peak was reached: the peak may pass during the start or be what stays
# resident at the menu. With NO_PICTURES set to the path of the library
# libquillo_no_pictures.so (no_pictures_preload.cpp, built with the
# benchmarks) the game runs with it preloaded: its pictures reach the driver
# as one pixel each, and the figures show what the game holds besides the
# pictures it shows on the way to the menu.
set -euo pipefail

if [ -z "${E2E_DISPLAY:-}" ]; then
  [ $# -ge 3 ] || { echo "usage: startup_memory_compare.sh <quillo> <floor> <display probe> [rounds]" >&2; exit 2; }
  exec bash "$(dirname "$0")/../../tests/e2e/with_display.sh" "$3" bash "$0" "$@"
fi

timeline="$(dirname "$(realpath "$0")")/startup_memory_timeline.py"
preload=""
if [ -n "${NO_PICTURES:-}" ]; then
  [ -f "$NO_PICTURES" ] || { echo "NO_PICTURES: no library at $NO_PICTURES" >&2; exit 2; }
  preload="$(realpath "$NO_PICTURES")"
  echo "the game's pictures reach the driver as one pixel each ($preload)"
fi
quillo="$(realpath "$1")"
floor="$(realpath "$2")"
rounds="${4:-5}"
settle="${SETTLE:-6}"
repo="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
pid=""
sampler=""
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  [ -z "$pid" ] || wait "$pid" 2>/dev/null || true
  # The sampler ends with the process it reads, or on its own within a
  # minute when none came.
  [ -z "$sampler" ] || wait "$sampler" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/run"
for folder in data cache updates; do
  [ -d "$repo/$folder" ] && cp -R "$repo/$folder" "$work/run/$folder"
done
cp "$repo/autoexec.txt" "$work/run/autoexec.txt"

# "<peak kB> <resident kB>" of the process "$pid".
memory_of() {
  awk '/^VmHWM:/ { peak = $2 } /^VmRSS:/ { rss = $2 } END { print peak, rss }' /proc/"$pid"/status
}

end_program() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

# Waits (up to 120 s) until the file holds the text; fails when the program
# ended first.
wait_for() {
  for _ in $(seq 1 1200); do
    grep -qsF -- "$2" "$1" && return 0
    kill -0 "$pid" 2>/dev/null || { echo "the program ended early:" >&2; cat "$work/output" >&2; exit 1; }
    sleep 0.1
  done
  echo "no \"$2\" in $1 within 120 s" >&2
  cat "$work/output" >&2
  exit 1
}

# Prints the process's resident kB per mapping: "<kB> <what is mapped>".
mappings() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / { name = ($6 == "" ? "[anonymous]" : $6) }
       /^Rss:/ { rss[name] += $2 }
       END { for (n in rss) printf "%d %s\n", rss[n], n }' /proc/"$pid"/smaps
}

measure_game() {
  local home="$work/home"
  rm -rf "$home"
  mkdir -p "$home/.local/share/Quillomat/data/dev"
  cat > "$home/.local/share/Quillomat/data/dev/gameoptions.xml" <<'XML'
<GameOptions><fullscreen>0</fullscreen><playOffline>1</playOffline><showWelcomeMessage>0</showWelcomeMessage></GameOptions>
XML
  fresh_shader_cache
  if [ "${TIMELINE:-0}" = 1 ]; then
    rm -rf "$work/sampler"
    mkdir "$work/sampler"
    python3 "$timeline" "$work/sampler" "$home/.local/share/Quillomat/log.txt" "$work/timeline" &
    sampler=$!
    for _ in $(seq 1 600); do
      [ -e "$work/sampler/ready" ] && break
      sleep 0.05
    done
  fi
  (cd "$work/run" && HOME="$home" XDG_DATA_HOME="$home/.local/share" SDL_AUDIODRIVER=dummy \
    MESA_SHADER_CACHE_DIR="$work/shader_cache" LD_PRELOAD="$preload" exec "$quillo" > "$work/output" 2>&1) &
  pid=$!
  [ -z "$sampler" ] || echo "$pid" > "$work/sampler/pid"
  wait_for "$home/.local/share/Quillomat/log.txt" "CQuilloMainMenuTask - menu"
  sleep "$settle"
  echo "$1 game $(memory_of)" >> "$work/figures"
  [ "${MAPS:-0}" != 1 ] || mappings > "$work/maps_game"
  [ -z "$sampler" ] || touch "$work/sampler/stop"
  end_program
  if [ -n "$sampler" ]; then
    wait "$sampler" || echo "the memory timeline of round $1 failed" >&2
    sampler=""
  fi
}

# An empty shader cache for the next run.
fresh_shader_cache() {
  rm -rf "$work/shader_cache"
  mkdir -p "$work/shader_cache"
}

measure_floor() {
  fresh_shader_cache
  MESA_SHADER_CACHE_DIR="$work/shader_cache" "$floor" > "$work/output" 2>&1 &
  pid=$!
  wait_for "$work/output" "ready"
  sleep "$settle"
  echo "$1 floor $(memory_of)" >> "$work/figures"
  [ "${MAPS:-0}" != 1 ] || mappings > "$work/maps_floor"
  end_program
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((round = 0; round < rounds; ++round)); do
  if ((round % 2 == 0)); then
    measure_game "$round"
    measure_floor "$round"
  else
    measure_floor "$round"
    measure_game "$round"
  fi
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$work/figures" <<'EOF'
import statistics, sys
figures = {}
for line in open(sys.argv[1]):
    round_, kind, peak, rss = line.split()
    figures[(int(round_), kind)] = (int(peak) / 1024.0, int(rss) / 1024.0)
rounds = sorted({r for r, _ in figures})
print("%5s %14s %14s %14s %14s %7s" % ("round", "game peak MB", "game now MB", "floor peak MB", "floor now MB", "ratio"))
ratios = []
for r in rounds:
    game, floor = figures[(r, "game")], figures[(r, "floor")]
    ratios.append(game[0] / floor[0])
    print("%5d %14.1f %14.1f %14.1f %14.1f %7.2f" % (r, game[0], game[1], floor[0], floor[1], ratios[-1]))
med = statistics.median
print("%5s %14.1f %14.1f %14.1f %14.1f %7.2f" % (
    "med", med(figures[(r, "game")][0] for r in rounds), med(figures[(r, "game")][1] for r in rounds),
    med(figures[(r, "floor")][0] for r in rounds), med(figures[(r, "floor")][1] for r in rounds), med(ratios)))
print("peak: the most resident memory the process held (VmHWM); now: resident at the main menu (VmRSS);")
print("ratio: the round's game peak over its floor peak, med: the median of those ratios")
EOF
if [ -s "$work/maps_game" ] && [ -s "$work/maps_floor" ]; then
  python3 - "$work/maps_game" "$work/maps_floor" <<'EOF'
import sys
def read(file):
    kb = {}
    for line in open(file):
        size, name = line.rstrip("\n").split(" ", 1)
        kb[name] = kb.get(name, 0) + int(size)
    return kb
game, floor = read(sys.argv[1]), read(sys.argv[2])
names = sorted(set(game) | set(floor), key=lambda n: -max(game.get(n, 0), floor.get(n, 0)))
print("resident at the main menu, per mapping (last round), MB:")
print("%8s %8s %8s  %s" % ("game", "floor", "more", "mapping"))
rest = [0, 0]
for n in names:
    g, f = game.get(n, 0), floor.get(n, 0)
    if max(g, f) < 512:
        rest[0] += g
        rest[1] += f
        continue
    print("%8.1f %8.1f %8.1f  %s" % (g / 1024, f / 1024, (g - f) / 1024, n))
print("%8.1f %8.1f %8.1f  %s" % (rest[0] / 1024, rest[1] / 1024, (rest[0] - rest[1]) / 1024, "(the others, each below 0.5 MB)"))
EOF
fi
if [ -s "$work/timeline" ]; then
  echo "the game's resident memory from its start (last round; a line for each 0.25 MB or new log lines):"
  cat "$work/timeline"
fi
