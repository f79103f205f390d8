#!/usr/bin/env bash
# Starts the game in a real X window (Xvfb), lets it reach the main menu and
# compares the last frame with tests/app/ui/reference/main_menu.png within
# the rendering tests' tolerance.
# Usage: main_menu_screenshot_run.sh PATH_TO_TAMBLE PATH_TO_TESTS_APP
set -euo pipefail
tamble="$1"
tests_app="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "SKIP: no xvfb-run"; exit 0; }

shot="$work/main_menu.png"
xvfb-run -a -s "-screen 0 1280x720x24" env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  "$tamble" --frame-time 0.02 --frames 120 --data-dir "$work/data" --screenshot "$shot" 2>/dev/null ||
  fail "the game ended with status $?"
[ -s "$shot" ] || fail "no screenshot written"
TAMBLE_MAIN_MENU_SCREENSHOT="$shot" "$tests_app" --gtest_filter='MainMenuScreenshotTest.*'
