#!/usr/bin/env bash
# The first screens a new player visits, pressed with a real pointer in a
# window under Xvfb. Usage: readable_screens_road.sh PATH_TO_TAMBLE [OUT_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${2:-$(mktemp -d)}"
exec python3 "$here/readable_screens_road.py" "$1" "$out"
