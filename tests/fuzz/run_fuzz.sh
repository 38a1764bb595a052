#!/usr/bin/env bash
# Runs one fuzz target on its seeds for a while; any finding fails the run.
#
#   run_fuzz.sh <kind> <seconds> <folder> <fuzz program> [<seed program>]
#
# Run from the repository's folder: the targets read the game's own data,
# and the seeds come from data/ and tests/. The seed programs and the target
# run as a developer runs them by hand: with a HOME of no use to them and
# none of the tests' XDG folders. Each makes a home of its own
# (tests/fuzz/fuzzfolders.h), and the run fails when anything appeared in
# the HOME it was given. VORN_FUZZ_SECONDS, when set,
# stands for the seconds (scripts/fuzz.sh's long runs). The folder keeps
#   seeds/        the first inputs, made afresh at every run
#   corpus/       the inputs the fuzzer kept, growing from run to run
#   crash-*, leak-*, oom-*, timeout-*
#                 the inputs of findings
#   run.log       the fuzzer's whole output
#   summary.txt   its figures: the inputs run, the coverage, the findings
set -euo pipefail

if [ $# -lt 4 ]; then
  echo "usage: run_fuzz.sh <kind> <seconds> <folder> <fuzz program> [<seed program>]" >&2
  exit 2
fi
kind="$1"
seconds="${VORN_FUZZ_SECONDS:-$2}"
out="$3"
program="$4"
seed_program="${5:-}"
seeds="$out/seeds"

rm -rf "$seeds" "$out/levels"
mkdir -p "$seeds" "$out/corpus"
given_home="${TEST_TMPDIR:-$out}/given_home"
rm -rf "$given_home"
mkdir -m 0700 "$given_home"
by_hand=(env -u XDG_DATA_HOME -u XDG_DOCUMENTS_DIR -u XDG_CACHE_HOME -u TEST_TMPDIR HOME="$given_home")

# Every level file of the game and of the tests.
copy_levels() {
  mkdir -p "$1"
  find tests/quillo_full/data/levels data/levels -name '*.xml' ! -name '*.solution.xml' -exec cp -t "$1" {} +
}

options=()
case "$kind" in
  picture|png)
    "${by_hand[@]}" "$seed_program" "$seeds"
    find data -name '*.png' -exec cp -t "$seeds" {} +
    ;;
  level)
    copy_levels "$seeds"
    options=(-dict=tests/fuzz/level.dict -max_len=16384)
    ;;
  levelpng)
    copy_levels "$out/levels"
    "${by_hand[@]}" "$seed_program" "$seeds" "$out/levels"/*.xml
    options=(-dict=tests/fuzz/level.dict -max_len=65536)
    ;;
  playerfiles|onlinefiles)
    "${by_hand[@]}" FUZZ_WRITE_SEEDS="$seeds" "$seed_program"
    ;;
  *)
    echo "run_fuzz.sh: unknown fuzz target kind '$kind'" >&2
    exit 2
    ;;
esac

# A single allocation above 300 MiB counts as a finding: nothing the readers
# accept needs one. An input still running after a minute is a hang, however
# loaded the machine.
set +e
"${by_hand[@]}" "$program" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -malloc_limit_mb=300 -print_final_stats=1 \
  -artifact_prefix="$out/" "${options[@]}" "$out/corpus" "$seeds" > "$out/run.log" 2>&1
status=$?
set -e

grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^(stat::|SUMMARY|Done)|^==[0-9]+==ERROR' "$out/run.log" > "$out/summary.txt" || true
cat "$out/summary.txt"
if [ "$status" -ne 0 ]; then
  echo "FAIL [fuzz $kind]: the fuzzer ended with status $status; the input is kept in $out/"
  tail -n 60 "$out/run.log"
  exit 1
fi
written="$(cd "$given_home" && find . -mindepth 1 | sort)"
if [ -n "$written" ]; then
  echo "FAIL [fuzz $kind]: the seed program or the fuzz target wrote into the HOME it was given ($given_home):"
  echo "$written"
  exit 1
fi
rm -rf "$given_home"
echo "PASS [fuzz $kind]"
