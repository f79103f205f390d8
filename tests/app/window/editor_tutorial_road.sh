#!/usr/bin/env bash
# A new player's first-run question and the editor tutorial's first words in
# a real window under Xvfb. Usage: editor_tutorial_road.sh PATH_TO_TAMBLE [OUT_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${2:-$(mktemp -d)}"
exec python3 "$here/editor_tutorial_road.py" "$1" "$out"
