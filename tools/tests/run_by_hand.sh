#!/usr/bin/env bash
# Runs every GoogleTest program that ctest knows twice over:
#
#   tools/tests/run_by_hand.sh [build folder] [name pattern]
#
# 1. by hand, as a developer would (cd build && ./vorn/vorn_log_test), with
#    none of ctest's variables and HOME in a scratch folder of its own
#    (by_hand.sh beside this script); the run fails when it wrote anything
#    there (a test must never touch the player's own folders), and
# 2. as ctest runs it (its command, environment and working folder), with
#    --gtest_repeat=2 --gtest_shuffle added, which shows state that a case
#    leaves behind for the next and cases that hold only in their order.
#
# Programs on a virtual display run on one of their own in both ways
# (tests/e2e/with_display.sh), as a developer's run would on the desktop's.
# The end-to-end tests and the other scripts are not GoogleTest programs and
# are left out. JOBS programs run side by side (4 by default); SEED gives
# the shuffle's seed (a new one each run by default, printed at the end, so
# that an order that failed can be run again). The pattern
# (a grep -E pattern) picks tests by their ctest name. Each run's output is
# kept in <build>/run_by_hand/; the last line counts the runs that passed and
# failed. Its exit code is 0 when every run passed and the repository's
# files are as they were.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)" || exit 2
pattern="${2:-.}"
jobs="${JOBS:-4}"
seed="${SEED:-$((RANDOM % 99999 + 1))}"
out="$build/run_by_hand"
rm -rf "$out"
mkdir -p "$out"

# One line per test: its name, the program (relative to the build folder),
# the working folder, the environment and the command, each shell-quoted.
(cd "$build" && ctest --show-only=json-v1) | python3 -c '
import json, os, re, shlex, sys
build, pattern = sys.argv[1], sys.argv[2]
for test in json.load(sys.stdin)["tests"]:
    name, command = test["name"], test.get("command", [])
    # vorn_test (cmake/Vorn.cmake) gives each program --gtest_brief=1.
    if name.startswith("e2e_") or "--gtest_brief=1" not in command or not re.search(pattern, name):
        continue
    program = command[command.index("--gtest_brief=1") - 1]
    properties = {p["name"]: p["value"] for p in test.get("properties", [])}
    print("\t".join([name, os.path.relpath(program, build),
        shlex.quote(properties.get("WORKING_DIRECTORY", build)),
        " ".join(shlex.quote(v) for v in properties.get("ENVIRONMENT", [])),
        " ".join(shlex.quote(c) for c in command)]))
' "$build" "$pattern" > "$out/tests.tsv"

probe="$build/vorn/vorn_display_probe"
here="$root/tools/tests"

# by_hand <program>: from the build folder, as a developer types it.
by_hand() {
  local program="$1" probe_argument=()
  grep -P "\t$program\t" "$out/tests.tsv" | grep -q -F "with_display.sh" && probe_argument=("$probe")
  timeout 3600 bash "$here/by_hand.sh" "$build" "$program" "$out/home/$(basename "$program")" "${probe_argument[@]}" \
    > "$out/$(basename "$program").by_hand.log" 2>&1
  echo "$? by_hand $program" >> "$out/results"
}

# through_ctest <test name>: its command in its environment and folder.
through_ctest() {
  local name="$1" line directory environment command
  line="$(grep -P "^\Q$name\E\t" "$out/tests.tsv")"
  IFS=$'\t' read -r _ _ directory environment command <<< "$line"
  (eval "cd $directory && env $environment timeout 3600 $command --gtest_repeat=2 --gtest_shuffle --gtest_random_seed=$seed") \
    > "$out/$name.repeat.log" 2>&1
  echo "$? repeat $name" >> "$out/results"
}
export -f by_hand through_ctest
export out build probe here seed

# No run may change the repository's files (scripts/test.sh checks the same).
tree_state() {
  git -C "$root" status --porcelain --untracked-files=all 2> /dev/null
  git -C "$root" diff HEAD --binary 2> /dev/null | sha1sum
}
tree_before="$(tree_state)"
: > "$out/results"
# The two ways one after the other.
cut -f2 "$out/tests.tsv" | sort -u | xargs -P "$jobs" -I{} bash -c 'by_hand "$1"' _ {}
cut -f1 "$out/tests.tsv" | xargs -P "$jobs" -I{} bash -c 'through_ctest "$1"' _ {}

passed=0
failed=0
while read -r status way what; do
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
  else
    echo "FAIL ($way, exit $status): $what; see $out/$(basename "$what").$way.log"
    failed=$((failed + 1))
  fi
done < "$out/results"
if [ "$(tree_state)" != "$tree_before" ]; then
  echo "FAIL: the runs changed files of the repository:"
  git -C "$root" status --short --untracked-files=all
  failed=$((failed + 1))
fi
echo "Shuffled with the seed $seed (SEED=$seed runs the same orders again)"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
