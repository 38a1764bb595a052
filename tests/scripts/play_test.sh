#!/usr/bin/env bash
# scripts/play.sh builds on a fresh clone, after a change to a file the
# program is built from and after a failed build, and otherwise starts the
# game at once. Runs the script in a scratch copy of the repository's layout
# whose scripts/setup.sh only counts its calls and makes a program that says
# it started.
#
#   play_test.sh <repository folder>
set -euo pipefail
repo="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/scripts" "$work/cmake" "$work/vorn" "$work/quillo_full"
cp "$repo/scripts/play.sh" "$work/scripts/play.sh"
touch "$work/CMakeLists.txt" "$work/cmake/Vorn.cmake" "$work/vorn/main.cpp" "$work/quillo_full/game.cpp" "$work/README.md"
cat > "$work/scripts/setup.sh" <<'SETUP'
set -e
cd "$(dirname "$0")/.."
echo "$BUILD_TARGET $*" >> builds.txt
[ ! -f fail_build ]
mkdir -p build
printf '#!/bin/sh\necho "started $*"\n' > build/quillo
chmod +x build/quillo
SETUP

fail() { echo "FAIL [$1]: $2"; exit 1; }
builds() { [ -f "$work/builds.txt" ] && wc -l < "$work/builds.txt" || echo 0; }
# The file system keeps fine times; the pause keeps a change apart from the mark.
later() { sleep 0.05; touch "$work/$1"; }

check() {
  local name="$1" want_builds="$2" output
  shift 2
  output="$(bash "$work/scripts/play.sh" "$@" 2>&1)" || fail "$name" "play.sh failed: $output"
  [ "$output" = "started $*" ] || fail "$name" "the game did not start with its arguments: $output"
  [ "$(builds)" -eq "$want_builds" ] || fail "$name" "$(builds) builds, $want_builds expected"
}

check "fresh clone builds" 1 --level 3
grep -qx "quillo build" "$work/builds.txt" || fail "fresh clone builds" "not the program into build/: $(cat "$work/builds.txt")"
check "current build starts at once" 1
later README.md
check "a change to no source starts at once" 1
for changed in vorn/main.cpp quillo_full/game.cpp cmake/Vorn.cmake CMakeLists.txt scripts/setup.sh; do
  later "$changed"
  check "a change to $changed builds" "$(($(builds) + 1))"
  check "built after the change to $changed, starts at once" "$(builds)"
done

touch "$work/fail_build"
later vorn/main.cpp
bash "$work/scripts/play.sh" > /dev/null 2>&1 && fail "a failed build" "play.sh went on after the build failed"
rm "$work/fail_build"
check "a failed build builds again" "$(($(builds) + 1))"

rm -rf "$work/build"
mkdir "$work/build"
check "no program builds" "$(($(builds) + 1))"
echo "PASS"
