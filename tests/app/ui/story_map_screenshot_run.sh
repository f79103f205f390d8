#!/usr/bin/env bash
# Starts the game in a real X window (Xvfb), walks it to the Story tab with
# story_map.json and compares the last frame with
# tests/app/ui/reference/story_map.png within the rendering tests' tolerance.
# Usage: story_map_screenshot_run.sh PATH_TO_TAMBLE PATH_TO_TESTS_APP
set -euo pipefail
tamble="$1"
tests_app="$2"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "SKIP: no xvfb-run"; exit 0; }

shot="$work/story_map.png"
xvfb-run -a -s "-screen 0 1280x720x24" env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  "$tamble" --frame-time 0.02 --data-dir "$work/data" --ui-script "$here/story_map.json" --screenshot "$shot" \
  2>/dev/null || fail "the game ended with status $?"
[ -s "$shot" ] || fail "no screenshot written"
TAMBLE_STORY_MAP_SCREENSHOT="$shot" "$tests_app" --gtest_filter='StoryMapScreenshotTest.*'
