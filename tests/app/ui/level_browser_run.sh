#!/usr/bin/env bash
# One player publishes three levels headless; a second player on the same
# cloud opens Play in a real X window (Xvfb): the state line ends on the
# level browser listing the three levels first (newest first), and the last
# frame is compared with tests/app/ui/reference/level_browser.png.
# Usage: level_browser_run.sh PATH_TO_TAMBLE PATH_TO_TESTS_APP
set -euo pipefail
tamble="$1"
tests_app="$2"
here="$(cd "$(dirname "$0")" && pwd)"
levels="$here/../../../assets/levels"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "SKIP: no xvfb-run"; exit 0; }

# Three stored levels of the shipped first level's content, under three names.
for name in SecondSteps ThirdSteps; do
  cp "$levels/FirstSteps_json.txt" "$work/${name}_json.txt"
  cp "$levels/FirstSteps_binary.txt" "$work/${name}_binary.txt"
done
publish() {
  "$tamble" --publish "$1" --name "$2" --data-dir "$work/A" --cloud-dir "$work/C" >/dev/null 2>"$work/publish.log" ||
    fail "publishing $2: $(tail -3 "$work/publish.log")"
}
publish "$levels/FirstSteps" "First Steps"
publish "$work/SecondSteps" "Second Steps"
publish "$work/ThirdSteps" "Hill Climb"

shot="$work/level_browser.png"
state=$(xvfb-run -a -s "-screen 0 1280x720x24" env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  "$tamble" --frame-time 0.02 --data-dir "$work/B" --cloud-dir "$work/C" --ui-script "$here/level_browser.json" \
  --print-state --screenshot "$shot" 2>/dev/null) || fail "the game ended with status $?"
case "$state" in
  *'"pages":["MenuSelectionTab","MainMenuTab","LevelBrowser"]'*'"tab":"Play"'*'"browser":{"order":"HOTNESS","levels":["Hill Climb","Second Steps","First Steps"'*) ;;
  *) fail "unexpected state: $state" ;; esac
[ -s "$shot" ] || fail "no screenshot written"
TAMBLE_LEVEL_BROWSER_SCREENSHOT="$shot" "$tests_app" --gtest_filter='LevelBrowserScreenshotTest.*'
