#!/usr/bin/env bash
# Builds the fuzz targets of the picture readers with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) into build-fuzz/, seeds them
# with the game's own pictures and the damaged pictures of the tests, and
# runs each for the given number of seconds (default 600), one after the
# other. Findings land in build-fuzz/fuzz/<target>/ as crash-*, leak-*,
# oom-* or timeout-* files; each target's last lines give its figures.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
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
cmake --build build-fuzz -j "$jobs" --target vorn_picture_fuzz vorn_png_fuzz vorn_fuzz_seeds

seeds=build-fuzz/fuzz/seeds
mkdir -p "$seeds"
build-fuzz/vorn/vorn_fuzz_seeds "$seeds"
find data -name '*.png' -exec cp {} "$seeds" \;

for target in picture png; do
  out=build-fuzz/fuzz/$target
  mkdir -p "$out/corpus"
  echo "== vorn_${target}_fuzz for $seconds s"
  # A single allocation above 300 MiB counts as a finding: no picture the
  # readers accept needs one.
  build-fuzz/vorn/vorn_${target}_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -malloc_limit_mb=300 -print_final_stats=1 -artifact_prefix="$out/" "$out/corpus" "$seeds" 2>&1 |
    tee "$out/run.log" | grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^(stat::|==[0-9]+==|SUMMARY|Done)' || true
done
