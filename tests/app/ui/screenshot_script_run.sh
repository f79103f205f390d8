#!/usr/bin/env bash
# Runs a UI script from a fresh data folder headless and then in a real X
# window (Xvfb), and compares each last frame with
# tests/app/ui/reference/NAME.png within png_match.py's tolerance. The
# screenshots are kept in $TAMBLE_SHOTS when it is set. Arguments after NAME
# go to both runs (a file argument beside the script is named by its path).
# Usage: screenshot_script_run.sh PATH_TO_TAMBLE SCRIPT.json NAME [GAME ARGUMENTS...]
set -euo pipefail
tamble="$1"
script="$2"
name="$3"
shift 3
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$tamble" --headless --frame-time 0.02 --data-dir "$work/headless" "$@" \
  --ui-script "$script" --screenshot "$work/headless.png" >/dev/null 2>&1 || fail "headless: exit status $?"
[ -s "$work/headless.png" ] || fail "headless: no screenshot written"
[ -z "${TAMBLE_SHOTS:-}" ] || cp "$work/headless.png" "$TAMBLE_SHOTS/${name}_headless.png"
python3 "$here/../png_match.py" "$work/headless.png" "$here/reference/$name.png" || fail "headless screenshot differs"
command -v xvfb-run >/dev/null || { echo "SKIP: no xvfb-run for the window run"; exit 0; }
xvfb-run -a -s "-screen 0 1280x720x24" env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  "$tamble" --frame-time 0.02 --data-dir "$work/window" "$@" --ui-script "$script" --screenshot "$work/window.png" \
  >/dev/null 2>&1 || fail "window: exit status $?"
[ -s "$work/window.png" ] || fail "window: no screenshot written"
[ -z "${TAMBLE_SHOTS:-}" ] || cp "$work/window.png" "$TAMBLE_SHOTS/${name}_window.png"
python3 "$here/../png_match.py" "$work/window.png" "$here/reference/$name.png" || fail "window screenshot differs"
echo "$name: headless and window match"
