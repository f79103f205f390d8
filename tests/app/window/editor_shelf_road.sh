#!/usr/bin/env bash
# The editor's shelf, category by category, with a real pointer in a window
# under Xvfb. Usage: editor_shelf_road.sh PATH_TO_TAMBLE [OUT_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${2:-$(mktemp -d)}"
exec python3 "$here/editor_shelf_road.py" "$1" "$out"
