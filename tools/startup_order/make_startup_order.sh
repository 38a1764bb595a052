#!/usr/bin/env bash
# Writes quillo_full/startup_order.ld: the functions the game runs from its
# start to the main menu, in the order it first enters them, so that the
# linker lays them out side by side at the front of the program's code.
# The kernel maps a program's code in blocks around each page it touches;
# with the start's functions spread over all of the code, nearly all of it
# ends up resident, with them together only their blocks do.
#
#   tools/startup_order/make_startup_order.sh <build folder> <game> <display probe>
#
# The build folder is made (or reused) for a build of the game whose every
# function notes its first entry (-finstrument-functions with
# call_recorder.c); <game> is the program of an ordinary build, whose
# symbols name the sections to list: the compiler makes copies of functions
# specialised for their callers (".isra", ".part", ".constprop" and the
# like) differently when it instruments them, so each function entered is
# listed with every such copy the ordinary build holds. The game then starts on a virtual display with the
# repository's start script and a home whose options skip the welcome offer
# and the login, and once the main menu has shown for a few seconds it is
# asked for its list. Functions added later that the start runs are simply
# laid out with the rest until the file is made again; a stale list costs
# memory, never correctness. Run from anywhere; needs Xvfb.
set -euo pipefail

[ $# -eq 3 ] || { echo "usage: make_startup_order.sh <build folder> <game> <display probe>" >&2; exit 2; }
repo="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(realpath -m "$1")"
game="$(realpath "$2")"
probe="$(realpath "$3")"
settle="${SETTLE:-6}"

if [ -z "${E2E_DISPLAY:-}" ]; then
  mkdir -p "$build"
  gcc -O2 -Wall -Wextra -c "$repo/tools/startup_order/call_recorder.c" -o "$build/call_recorder.o"
  cmake -S "$repo" -B "$build" -DVORN_TESTS=OFF \
    -DCMAKE_C_FLAGS=-finstrument-functions -DCMAKE_CXX_FLAGS=-finstrument-functions \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" \
    -DVORN_STARTUP_ORDER=OFF "-DCMAKE_EXE_LINKER_FLAGS=$build/call_recorder.o" > "$build/configure.log"
  cmake --build "$build" -j4 --target quillo > "$build/build.log"
  exec bash "$repo/tests/e2e/with_display.sh" "$probe" bash "$0" "$@"
fi

source "$repo/benchmarks/vorn/game_work.sh"

mkdir -p "$work/run" "$work/home/.local/share/Quillomat/data/dev"
for folder in data cache updates; do
  [ -d "$repo/$folder" ] && cp -R "$repo/$folder" "$work/run/$folder"
done
cp "$repo/autoexec.txt" "$work/run/autoexec.txt"
cat > "$work/home/.local/share/Quillomat/data/dev/gameoptions.xml" <<'XML'
<GameOptions><fullscreen>0</fullscreen><playOffline>1</playOffline><showWelcomeMessage>0</showWelcomeMessage></GameOptions>
XML
log="$work/home/.local/share/Quillomat/log.txt"
(cd "$work/run" && HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" SDL_AUDIODRIVER=dummy \
  STARTUP_ORDER_OUT="$work/entered" exec "$build/quillo" > "$work/output" 2>&1) &
pid=$!
for _ in $(seq 1 1200); do
  grep -qsF "CQuilloMainMenuTask - menu" "$log" && break
  kill -0 "$pid" 2>/dev/null || { echo "the game ended early:" >&2; cat "$work/output" >&2; exit 1; }
  sleep 0.1
done
grep -qsF "CQuilloMainMenuTask - menu" "$log" || { echo "no main menu within 120 s" >&2; exit 1; }
sleep "$settle"
kill -USR1 "$pid"
for _ in $(seq 1 100); do
  [ -s "$work/entered" ] && break
  sleep 0.1
done
sleep 1
[ -s "$work/entered" ] || { echo "the game wrote no list of functions" >&2; exit 1; }

nm --defined-only "$build/quillo" > "$work/symbols"
nm --defined-only "$game" > "$work/game_symbols"
python3 - "$work/entered" "$work/symbols" "$work/game_symbols" "$repo/quillo_full/startup_order.ld" <<'PY'
import re
import sys
entered, symbols, game_symbols, out = sys.argv[1:]

def functions(file):
    for line in open(file):
        parts = line.split()
        if len(parts) == 3 and parts[1] in "tTW":
            yield int(parts[0], 16), parts[2]

names = {}
for address, name in functions(symbols):
    names.setdefault(address, []).append(name)
# The ordinary build's functions by the name they were copied from. Code
# the compiler cut out of a function for its rare paths lies with the rare
# paths already; main and the static constructors in the start-up's own
# section.
copies = {}
for _, name in functions(game_symbols):
    if ".cold" in name or name == "main" or name.startswith("_GLOBAL__sub_I"):
        continue
    # A thunk that adjusts "this" before it jumps to a function comes with it.
    thunk = re.match(r"_ZT(?:h|v)(?:n?[0-9]+_)+", name)
    origin = "_Z" + name[thunk.end():] if thunk else name
    copies.setdefault(origin.split(".")[0], set()).add(name)
seen = set()
sections = []
for line in open(entered):
    for name in sorted(names.get(int(line, 16), [])):
        for copy in sorted(copies.get(name.split(".")[0], ())):
            if copy not in seen:
                seen.add(copy)
                sections.append(".text." + copy)
with open(out, "w") as f:
    f.write("/* Made by tools/startup_order/make_startup_order.sh: the game's functions\n"
            "   that run from its start to the main menu, in the order it first enters\n"
            "   them, laid out together ahead of the rest of its code. */\n")
    f.write("SECTIONS\n{\n  .text.startup_order :\n  {\n")
    for section in sections:
        f.write("    *(%s)\n" % section)
    f.write("  }\n}\nINSERT BEFORE .text;\n")
print("%d functions" % len(sections))
PY
