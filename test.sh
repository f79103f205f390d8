#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
python3 scripts/check-layers.py
bash scripts/check-format.sh
bash scripts/build.sh
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Sanitizer builds and fuzz runs first, so the main run's summary ends the output.
bash scripts/extra-checks.sh
ctest --test-dir build -j "$(nproc)" --output-on-failure --timeout 300
