#!/usr/bin/env bash
# Configures and builds the project into build/ (or $TAMBLE_BUILD_DIR).
# Arguments go to the build, for instance `--target tamble` for the game only.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${TAMBLE_BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD_DIR" -j "${TAMBLE_JOBS:-$(nproc)}" "$@"
