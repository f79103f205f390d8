#!/usr/bin/env bash
# Walks the story headless from a fresh data folder and cloud, twice: from
# the home page the Story tab shows chapter 0 with the avatar (not yet on
# the first node); pressing the first level node walks the avatar onto it
# and opens the story level viewer; its play button plays the level, which
# is downloaded from the cloud and won through the play page's on-screen
# buttons; the story finish screen's menu button goes back to the map,
# where the level's node plays its completion sparks and the avatar stands
# again. Both runs print the same state line: the level beaten (with its
# reward of 10 GOLD and the run's coins) and the map on chapter 0. The
# viewer's thumbnails come from the cloud with no failure logged.
# Usage: story_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

expected='{"pages":["MenuSelectionTab","MainMenuTab","StoryModeLevelBrowser","StoryModeLevelViewer","PlayManager","StoryModeLevelBrowser"],"dialogs":[],"tab":"StoryMode","previousTab":"StoryMode","currencies":{"GOLD":130,"GEM":5},"equipped":["AVATAR_FOX","BORDER_WOOD","HEAD_ROUND","TORSO_PLAIN","TRAIL_DUST"],"story":{"chapter":0,"beaten":["levels/tamble-story/MeadowWalk.lvl"]}}'
run() {
  "$tamble" --headless --frame-time 0.02 --data-dir "$work/$1" --ui-script "$here/story.json" --print-state \
    2>/dev/null || fail "run $1: exit status $?"
}
first="$(run one)"
# The viewer found each story level's thumbnail in the cloud.
! grep -E "Failed (fetching|downloading) thumbnail" "$work/one/log.txt" || fail "a story thumbnail was not found"
second="$(run two)"
[ "$first" = "$expected" ] || fail "unexpected state: $first"
[ "$first" = "$second" ] || fail "two runs differ: $first / $second"
echo "story: $first"
