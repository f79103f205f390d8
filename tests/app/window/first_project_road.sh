#!/usr/bin/env bash
# A new player's first project in a real window: the readable name plate, a typed name,
# and the player's start dragged in the classic editor. Usage: first_project_road.sh PATH_TO_TAMBLE [OUT_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${2:-$(mktemp -d)}"
exec python3 "$here/first_project_road.py" "$1" "$out"
