#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit and end-to-end tests, then in
# the sanitizer build (clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, scripts/sanitize_build.sh) the unit tests, each
# fuzz target on its seeds and the end-to-end tests labelled e2e_main_path.
# Both stages run however the first ends; the script fails when either did.
#
# The sanitizer build runs at the lowest priority beside the first stage's
# tests, whose end-to-end tests leave the cores idle much of the time as they
# wait at a person's pace; the sanitizer tests start once both are done. At
# its end the script prints how long each stage took.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"

# End-to-end tests side by side: as many as there are cores, and four on a
# smaller machine (see vorn_e2e_test_properties in cmake/Vorn.cmake). ctest
# runs them in their own slots beside one job per core for the other tests.
e2e_slots=$(( jobs > 4 ? jobs : 4 ))

# No test may change the repository's own files: what git sees (changed,
# added and removed files, the build folders being ignored) is the same after
# the tests as before them.
tree_state() {
  git status --porcelain --untracked-files=all
  git diff HEAD --binary | sha1sum
}
tree_unchanged() {
  [ -z "$tree_before" ] && return 0
  [ "$(tree_state)" = "$tree_before" ] && return 0
  echo "FAIL: the tests changed files of the repository; git status now:"
  git status --short --untracked-files=all
  return 1
}
tree_before=""
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  tree_before="$(tree_state)"
else
  echo "Not a git checkout: the check that the tests leave the repository's files as they were is skipped"
fi

# Nor the runner's own per-user folders of the game: every test runs in a
# home of its own (tests/vorn/testenvironment.h), and its programs, the
# libraries they load and the scripts around them write nothing there.
runners_folders=()
if [ -n "${HOME:-}" ]; then
  runners_folders=("${XDG_DATA_HOME:-$HOME/.local/share}/Quillomat" "${XDG_DOCUMENTS_DIR:-$HOME/Documents}/Quillomat")
fi
runners_state() {
  local folder
  for folder in "${runners_folders[@]}"; do
    if [ -e "$folder" ] || [ -L "$folder" ]; then
      find "$folder" -printf '%p %u:%g %m %s %T@ %C@\n' | sort
    else
      echo "$folder: none"
    fi
  done
}
runners_before="$(runners_state)"
runners_unchanged() {
  local now
  now="$(runners_state)"
  [ "$now" = "$runners_before" ] && return 0
  echo "FAIL: the tests changed the runner's own folders of the game:"
  diff <(echo "$runners_before") <(echo "$now")
  return 1
}

# Each stage's start and end, printed as a table when the script ends.
stages=()
stage_start() { eval "stage_began_$1=$SECONDS"; }
stage_end() {
  local began
  eval "began=\$stage_began_$1"
  stages+=("$(printf '%-24s %5d s  (from %5d s to %5d s)' "$2" $((SECONDS - began)) "$began" "$SECONDS")")
}
print_stages() {
  echo "Stage times on $jobs cores:"
  printf '  %s\n' "${stages[@]}"
  echo "  total                    $SECONDS s"
}
trap print_stages EXIT

failed=0
stage_start setup
bash scripts/setup.sh --packages-only
stage_end setup "set-up (packages)"

# The test run builds without debug information, which no test reads: the
# build then takes less time and disk. The flags stay in build/'s cache; a
# build folder of one's own keeps the debug information. A compiler warning
# fails either build, so that none lands.
stage_start build
bash scripts/setup.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_WARNINGS_AS_ERRORS=ON \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
stage_end build "build"

sanitize=0
[ "${VORN_SKIP_SANITIZE:-0}" != "1" ] && sanitize=1
if [ "$sanitize" = 1 ]; then
  stage_start sanitize_build
  mkdir -p build-sanitize
  nice -n 19 bash scripts/sanitize_build.sh build-sanitize -DVORN_WARNINGS_AS_ERRORS=ON > build-sanitize/build.log 2>&1 &
  sanitize_build=$!
fi

stage_start tests
mkdir -p build/Testing
cat > build/Testing/resources.json <<JSON
{"version": {"major": 1, "minor": 0}, "local": [{"e2e": [{"id": "displays", "slots": $e2e_slots}]}]}
JSON
(cd build && ctest --output-on-failure -j "$((jobs + e2e_slots))" \
  --resource-spec-file Testing/resources.json) || failed=1
stage_end tests "tests"
tree_unchanged || failed=1
runners_unchanged || failed=1

if [ "$sanitize" = 1 ]; then
  built=1
  wait "$sanitize_build" || built=0
  stage_end sanitize_build "sanitizer build"
  cat build-sanitize/build.log
  if [ "$built" = 1 ]; then
    stage_start sanitize_tests
    (cd build-sanitize && ctest --output-on-failure -j "$jobs" -LE '^e2e$') || failed=1
    stage_end sanitize_tests "sanitizer tests"
    tree_unchanged || failed=1
    runners_unchanged || failed=1
  else
    echo "FAIL: the sanitizer build failed (its output is above)"
    failed=1
  fi
fi
exit "$failed"
