#!/usr/bin/env bash
# Sets up, builds and starts the game from the repository root. Only the
# program is built (the engine and game libraries it links, with every task
# it can load); scripts/test.sh builds the tests and the rest.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_TARGET=quillo bash scripts/setup.sh build
exec ./build/quillo "$@"
