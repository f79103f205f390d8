#!/usr/bin/env bash
# Walks the story headless from a fresh data folder, twice: from the home
# page the Story tab shows chapter 0 with the avatar (not yet on the first
# node), and pressing the first level node walks the avatar onto it and
# opens the story level viewer. Both runs print the same state line, with
# the story's chapter and no level beaten yet.
# Usage: story_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

expected='{"pages":["MenuSelectionTab","MainMenuTab","StoryModeLevelBrowser","StoryModeLevelViewer"],"dialogs":[],"tab":"StoryMode","previousTab":"StoryMode","currencies":{"GOLD":100,"GEM":5},"equipped":["AVATAR_FOX","BORDER_WOOD","HEAD_ROUND","TORSO_PLAIN","TRAIL_DUST"],"viewer":{"name":"Meadow Walk","likes":0,"liked":false},"story":{"chapter":0,"beaten":[]}}'
run() {
  "$tamble" --headless --frame-time 0.02 --data-dir "$work/$1" --ui-script "$here/story.json" --print-state \
    2>/dev/null || fail "run $1: exit status $?"
}
first="$(run one)"
second="$(run two)"
[ "$first" = "$expected" ] || fail "unexpected state: $first"
[ "$first" = "$second" ] || fail "two runs differ: $first / $second"
echo "story: $first"
