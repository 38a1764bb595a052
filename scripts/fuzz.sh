#!/usr/bin/env bash
# Builds the fuzz targets as the sanitizer build of the test run does
# (scripts/sanitize_build.sh), but optimised, into build-fuzz/, and runs each
# for the given number of seconds (default 600), one after the other
# (VORN_FUZZ_JOBS at a time):
#   picture, png  the picture readers, seeded with the game's own pictures and
#                 the damaged pictures of the tests;
#   level         the level reader, seeded with the game's levels and the
#                 level files of the tests, with a dictionary of its names;
#   levelpng      the level PNG readers and the upload's rewrite, seeded with
#                 level PNGs made of those level files, with the same
#                 dictionary;
#   playerfiles   the player's options, level list and stars, solution store
#                 and saved solutions, map drawings and colours, and locales;
#   onlinefiles   the remembered account, the web cache's index, the user id,
#                 the service's replies, the update records and the server
#                 file.
# Without target names all run. Each is the test fuzz_<target> of that build
# (the test run runs each for 20 s); findings land in build-fuzz/fuzz/<target>/
# as crash-*, leak-*, oom-* or timeout-* files, and each target's figures are
# printed at the end. The scratch files of the targets go to TMPDIR (a memory
# file system, if there is one, keeps the disk out of the way).
#   bash scripts/fuzz.sh [seconds] [target]...
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true
build_dir=build-fuzz

BUILD_TARGET=vorn_fuzz_programs bash scripts/sanitize_build.sh "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo

filter=()
if [ $# -gt 0 ]; then
  filter=(-R "^fuzz_($(IFS='|'; echo "$*"))\$")
fi
started="$(mktemp)"
trap 'rm -f "$started"' EXIT
status=0
VORN_FUZZ_SECONDS="$seconds" ctest --test-dir "$build_dir" -L fuzz "${filter[@]}" -j "${VORN_FUZZ_JOBS:-1}" \
  --timeout $((seconds + 600)) --output-on-failure || status=$?

for summary in "$build_dir"/fuzz/*/summary.txt; do
  [ "$summary" -nt "$started" ] || continue
  echo "== $(basename "$(dirname "$summary")")"
  cat "$summary"
done
exit "$status"
