#!/usr/bin/env bash
# Installs the Debian packages the build and tests need (only those missing),
# then configures and builds into build/ (or the folder given as $1).
# Extra CMake arguments may follow the folder. BUILD_TARGET names the one
# target to build (with what it needs); without it every target is built.
# VORN_JOBS caps the compile jobs (every core by default), on a shared
# machine. With --packages-only it installs what is missing and ends.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config
  libsdl1.2-dev libsdl-mixer1.2-dev libsdl-image1.2-dev
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri libglew-dev
  libcurl4-openssl-dev libpng-dev zlib1g-dev libmd-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xfonts-base libxml2-utils xdotool python3 imagemagick
  # setxkbmap, for the end-to-end test that types on a German layout.
  x11-xkb-utils
  # setfacl, for the end-to-end test of a folder whose access list lets
  # another user write it.
  acl
  # The sanitizer build: clang with its sanitizer and fuzzer runtimes, and
  # llvm-symbolizer, which names the functions in the sanitizers' reports.
  clang libclang-rt-dev llvm
  # lld, which links the test programs in a fraction of the default
  # linker's time.
  lld
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

[ "${1:-}" = "--packages-only" ] && exit 0

build_dir="${1:-build}"
shift || true
cmake -S . -B "$build_dir" "$@"
cmake --build "$build_dir" -j "${VORN_JOBS:-$(nproc)}" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
