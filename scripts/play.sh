#!/usr/bin/env bash
# Sets up, builds and starts the game from the repository root. Only the
# program is built (the engine and game libraries it links, with every task
# it can load); scripts/test.sh builds the tests and the rest.
#
# A build this script finished leaves a mark in build/; while no file the
# program is built from has changed since, the game starts at once (a
# configure and build pass that finds nothing to do still takes half a
# minute or more).
set -euo pipefail
cd "$(dirname "$0")/.."
mark=build/.play-built

changed_since_build() {
  [ -x build/quillo ] && [ -f "$mark" ] || return 0
  [ -n "$(find CMakeLists.txt cmake vorn quillo_full scripts/setup.sh -newer "$mark" -print -quit 2>/dev/null)" ]
}

if changed_since_build; then
  mkdir -p build
  # Marked from the build's start: a file changed during it builds next time.
  touch "$mark.new"
  BUILD_TARGET=quillo bash scripts/setup.sh build
  mv "$mark.new" "$mark"
fi
exec ./build/quillo "$@"
