#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit and end-to-end tests, then the
# unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"

bash scripts/setup.sh build
(cd build && ctest --output-on-failure -j "$jobs")

if [ "${VORN_SKIP_SANITIZE:-0}" != "1" ]; then
  bash scripts/setup.sh build-sanitize -DVORN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  (cd build-sanitize && ctest --output-on-failure -j "$jobs" -LE e2e)
fi
