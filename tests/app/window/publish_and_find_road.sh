#!/usr/bin/env bash
# A new player publishes a level and a second player, on the same cloud
# folder, finds it newest first, plays and wins it, in real windows under
# Xvfb. Usage: publish_and_find_road.sh PATH_TO_TAMBLE [OUT_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${2:-$(mktemp -d)}"
exec python3 "$here/publish_and_find_road.py" "$1" "$out"
