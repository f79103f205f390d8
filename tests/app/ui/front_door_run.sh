#!/usr/bin/env bash
# Walks the main menu's front door headless from a fresh data folder, twice:
# Play, Home, Create, then the settings panel opened and closed. Both runs
# print the same state line with the pages in order, the Create tab and
# Home before it, and the panel's closing event is in the analytics file.
# Usage: front_door_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

expected='{"pages":["MenuSelectionTab","MainMenuTab","LevelBrowser","MainMenuTab","CreateManageTab","ProjectSelection"],"dialogs":[],"tab":"Create","previousTab":"Create","equipped":["AVATAR_FOX","BORDER_WOOD","HEAD_ROUND","TORSO_PLAIN","TRAIL_DUST"],"currencies":{"GOLD":100,"GEM":5}}'
run() {
  "$tamble" --headless --frame-time 0.02 --data-dir "$work/$1" --ui-script "$here/front_door.json" --print-state \
    2>/dev/null || fail "run $1: exit status $?"
}
first="$(run one)"
second="$(run two)"
[ "$first" = "$expected" ] || fail "unexpected state: $first"
[ "$first" = "$second" ] || fail "two runs differ: $first / $second"
grep -q '"event":"menu_change".*"changed_from":"SettingsTab"' "$work/one/analytics_events.jsonl" ||
  grep -q '"menu_change".*"changed_from":"SettingsTab"' "$work/one/analytics_events.jsonl" ||
  fail "no menu_change from the settings panel in the analytics file"
echo "front door: $first"
