#!/usr/bin/env bash
# Runs one test program by hand, as a developer does from the build folder
# (cd build && ./vorn/vorn_log_test), with none of ctest's variables and
# HOME in a scratch folder:
#
#   by_hand.sh <build folder> <program> [<scratch home> [<display probe>]]
#
# The program is given by its path, in the build folder or relative to it;
# the scratch home is "$TEST_TMPDIR/home_by_hand" when none is given.
# With a display probe it runs on a virtual display of its own
# (tests/e2e/with_display.sh), as on a developer's desktop. The run fails
# when the program fails or wrote anything into HOME: a test must never
# touch the player's own folders. The scratch home is made anew.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$1" && pwd)" || exit 2
program="${2#"$build"/}"
home="${3:-${TEST_TMPDIR:?no scratch home given and no TEST_TMPDIR}/home_by_hand}"
wrap=()
[ -n "${4:-}" ] && wrap=(bash "$root/tests/e2e/with_display.sh" "$4")

rm -rf "$home"
mkdir -p "$(dirname "$home")"
mkdir -m 0700 "$home" || exit 2
(cd "$build" && env -u TEST_TMPDIR -u XDG_DATA_HOME -u XDG_DOCUMENTS_DIR -u SDL_AUDIODRIVER \
  -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX HOME="$home" "${wrap[@]}" "./$program" --gtest_brief=1)
status=$?
written="$(cd "$home" && find . -mindepth 1 | sort)"
if [ -n "$written" ]; then
  printf 'by_hand.sh: %s wrote into its HOME (%s):\n%s\n' "$program" "$home" "$written"
  [ "$status" -eq 0 ] && status=1
fi
exit "$status"
