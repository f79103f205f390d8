#!/usr/bin/env bash
# Play in a real window under Xvfb: the play page's pause button clicked with
# the mouse, a daily level from the home page, and the first story level from
# the story map with its camera following the player, won.
# Usage: play_and_save_road.sh PATH_TO_TAMBLE [OUT_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${2:-$(mktemp -d)}"
exec python3 "$here/play_and_save_road.py" "$1" "$out"
