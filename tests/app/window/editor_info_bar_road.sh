#!/usr/bin/env bash
# The level editor's info bar, markers and publish pages pressed with a real
# pointer in a window under Xvfb. Usage: editor_info_bar_road.sh PATH_TO_TAMBLE [OUT_DIR [WIDTHxHEIGHT]]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${2:-$(mktemp -d)}"
exec python3 "$here/editor_info_bar_road.py" "$1" "$out" "${@:3}"
