#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit and end-to-end tests, then in
# the sanitizer build (clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, scripts/sanitize_build.sh) the unit tests, each
# fuzz target on its seeds and the end-to-end tests labelled e2e_main_path.
# Both stages run however the first ends; the script fails when either did.
# The sanitizer build is made while the first stage's tests run.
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
bash scripts/setup.sh build

# The sanitizer build goes on beside the first stage's tests, at the lowest
# priority: the end-to-end tests leave cores idle while their programs wait
# for the next frame, and the build takes only what they leave.
sanitize=0
[ "${VORN_SKIP_SANITIZE:-0}" != "1" ] && sanitize=1
if [ "$sanitize" = 1 ]; then
  mkdir -p build-sanitize
  nice -n 19 bash scripts/sanitize_build.sh build-sanitize > build-sanitize/build.log 2>&1 &
  sanitize_build=$!
fi

(cd build && ctest --output-on-failure -j "$jobs") || failed=1
tree_unchanged || failed=1

if [ "$sanitize" = 1 ]; then
  echo "Waiting for the sanitizer build (build-sanitize/build.log)"
  if wait "$sanitize_build"; then
    (cd build-sanitize && ctest --output-on-failure -j "$jobs" -LE '^e2e$') || failed=1
    tree_unchanged || failed=1
  else
    echo "FAIL: the sanitizer build failed; the end of build-sanitize/build.log:"
    tail -n 60 build-sanitize/build.log
    failed=1
  fi
fi
exit "$failed"
