#!/usr/bin/env bash
# The main menu's front door pressed with a real pointer in a window under
# Xvfb. Usage: front_door_road.sh PATH_TO_TAMBLE [OUT_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${2:-$(mktemp -d)}"
exec python3 "$here/front_door_road.py" "$1" "$out"
