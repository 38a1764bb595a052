#!/usr/bin/env bash
# Sets up, builds and starts the game from the repository root.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build
exec ./build/quillo "$@"
