#!/usr/bin/env bash
# Opens the shop in a real X window (Xvfb) on its skin sub-tab, tries the
# cap on, and compares the last frame with tests/app/ui/reference/shop_skins.png:
# the preview wears the equipped skins with the cap, beside the priced tiles.
# Usage: shop_skins_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "SKIP: no xvfb-run"; exit 0; }

shot="$work/shop_skins.png"
state="$(xvfb-run -a -s "-screen 0 1280x720x24" env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  "$tamble" --frame-time 0.02 --data-dir "$work/data" --ui-script "$here/shop_skins.json" --print-state \
  --screenshot "$shot" 2>/dev/null)" || fail "the game ended with status $?"
case "$state" in
  *'"pages":["MenuSelectionTab","MainMenuTab","ShopTab"]'*) ;;
  *) fail "the shop was not entered: $state" ;;
esac
[ -s "$shot" ] || fail "no screenshot written"
python3 "$here/../png_match.py" "$shot" "$here/reference/shop_skins.png"
echo "shop skins: $state"
