#!/usr/bin/env bash
# Builds and runs the photo benchmark (bench_PhotoSetImageBench) with its
# OpenCV references: installs Debian's OpenCV first (for this benchmark
# alone; ./run.sh and ./test.sh never call this), configures build/ again
# so that the benchmark finds it, and passes its arguments to the benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-bench-opencv.sh
BUILD_DIR="${TAMBLE_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j "${TAMBLE_JOBS:-$(nproc)}" --target bench_PhotoSetImageBench
SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
  TAMBLE_ASSETS_DIR="${TAMBLE_ASSETS_DIR:-$PWD/assets}" "$BUILD_DIR/bench_PhotoSetImageBench" "$@"
