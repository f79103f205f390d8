#!/usr/bin/env bash
# A data folder whose token the cloud does not know, started in a real
# window under Xvfb: the main menu appears and the Play tab opens the
# browser. Usage: unknown_token_road.sh PATH_TO_TAMBLE [OUT_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${2:-$(mktemp -d)}"
exec python3 "$here/unknown_token_road.py" "$1" "$out"
