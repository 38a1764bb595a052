#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit and end-to-end tests, then in
# the sanitizer build (clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, scripts/sanitize_build.sh) the unit tests, each
# fuzz target on its seeds and the end-to-end tests labelled e2e_main_path.
# Both stages run however the first ends; the script fails when either did.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"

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

failed=0
# The test run builds without debug information, which no test reads: the
# build then takes less time and disk. The flags stay in build/'s cache; a
# build folder of one's own keeps the debug information.
bash scripts/setup.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
(cd build && ctest --output-on-failure -j "$jobs") || failed=1
tree_unchanged || failed=1

if [ "${VORN_SKIP_SANITIZE:-0}" != "1" ]; then
  bash scripts/sanitize_build.sh build-sanitize
  (cd build-sanitize && ctest --output-on-failure -j "$jobs" -LE '^e2e$') || failed=1
  tree_unchanged || failed=1
fi
exit "$failed"
