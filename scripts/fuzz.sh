#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each for the given
# number of seconds (default 600), one after the other:
#   picture, png  the picture readers, seeded with the game's own pictures and
#                 the damaged pictures of the tests;
#   level         the level reader, seeded with the game's levels and the
#                 level files of the tests, with a dictionary of its names;
#   levelpng      the level PNG readers and the upload's rewrite, seeded with
#                 level PNGs made of those level files, with the same
#                 dictionary.
# Without target names all four run. Findings land in
# build-fuzz/fuzz/<target>/ as crash-*, leak-*, oom-* or timeout-* files;
# each target's last lines give its figures.
#   bash scripts/fuzz.sh [seconds] [picture] [png] [level] [levelpng]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(picture png level levelpng)
jobs="${VORN_JOBS:-$(nproc)}"

for p in clang libclang-rt-dev; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends clang libclang-rt-dev
    break
  fi
done

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DVORN_FUZZ=ON -DVORN_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j "$jobs" --target vorn_picture_fuzz vorn_png_fuzz vorn_fuzz_seeds quillo_level_fuzz \
  quillo_levelpng_fuzz quillo_levelpng_fuzz_seeds

seeds=build-fuzz/fuzz/seeds
mkdir -p "$seeds"
build-fuzz/vorn/vorn_fuzz_seeds "$seeds"
find data -name '*.png' -exec cp {} "$seeds" \;

levelSeeds=build-fuzz/fuzz/level-seeds
mkdir -p "$levelSeeds"
find tests/quillo_full/data/levels -name '*.xml' -exec cp {} "$levelSeeds" \;
if [ -d data/levels ]; then
  find data/levels -name '*.xml' -exec cp {} "$levelSeeds" \;
fi

levelPngSeeds=build-fuzz/fuzz/levelpng-seeds
mkdir -p "$levelPngSeeds"
build-fuzz/quillo_full/quillo_levelpng_fuzz_seeds "$levelPngSeeds" "$levelSeeds"/*.xml

for target in "${targets[@]}"; do
  out=build-fuzz/fuzz/$target
  mkdir -p "$out/corpus"
  case "$target" in
    picture|png) program=build-fuzz/vorn/vorn_${target}_fuzz; extra=("$seeds") ;;
    level) program=build-fuzz/quillo_full/quillo_level_fuzz; extra=("-dict=tests/fuzz/level.dict" "-max_len=16384" "$levelSeeds") ;;
    levelpng) program=build-fuzz/quillo_full/quillo_levelpng_fuzz; extra=("-dict=tests/fuzz/level.dict" "-max_len=65536" "$levelPngSeeds") ;;
    *) echo "unknown fuzz target: $target" >&2; exit 2 ;;
  esac
  echo "== $(basename "$program") for $seconds s"
  # A single allocation above 300 MiB counts as a finding: no picture or
  # level the readers accept needs one.
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -malloc_limit_mb=300 -print_final_stats=1 -artifact_prefix="$out/" "$out/corpus" "${extra[@]}" 2>&1 |
    tee "$out/run.log" | grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^(stat::|==[0-9]+==|SUMMARY|Done)' || true
done
