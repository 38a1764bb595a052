#!/usr/bin/env bash
# Sets up and builds the one build with the sanitizers, which the test run
# and the fuzzing share: clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, every program built with the fuzzer's
# coverage, and the fuzz targets, into build-sanitize/ (or the folder given
# as $1). Extra CMake arguments may follow the folder; BUILD_TARGET works as
# for scripts/setup.sh. Its debug information is the line tables only, which
# is all the sanitizers' reports name (function, file and line): the
# seventy programs of the build then take a fraction of the disk.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build-sanitize}"
shift || true
exec bash scripts/setup.sh "$build_dir" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVORN_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only "$@"
