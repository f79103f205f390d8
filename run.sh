#!/usr/bin/env bash
# Sets up the machine, builds the game and runs it. Arguments go to the game,
# for instance: ./run.sh --headless --frames 600
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
bash scripts/build.sh --target tamble
exec ./build/tamble "$@"
