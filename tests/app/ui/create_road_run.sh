#!/usr/bin/env bash
# From a fresh data folder, twice: Create, the list's add button and the
# viewer's create button land in the editor with a new classic project
# named "My Project", whose map is made from the "Hills" template on the
# map-object page; the editor's back button and its prompt return to the
# Create tab with the project stored, "create_start" and "edit_new_project"
# in the analytics file; both runs print the same line. A third run on the first
# data folder finds the project's card on the list and opens it again.
# Usage: create_road_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

run() {
  "$tamble" --headless --frame-time 0.02 --data-dir "$work/$1" --ui-script "$here/$2" --print-state --frames 3000 \
    2>/dev/null || fail "run $1: exit status $?"
}
expected='{"pages":["MenuSelectionTab","MainMenuTab","CreateManageTab","ProjectSelection","ProjectViewerTab","ClassicBaseTab","CreateMapObjectTab","TemplateSelectionTab","CreateMapObjectTab","WorldEditorClassic","CreateManageTab","ProjectSelection"],"dialogs":[],"tab":"Create","previousTab":"Create","currencies":{"GOLD":100,"GEM":5},"equipped":["AVATAR_FOX","BORDER_WOOD","HEAD_ROUND","TORSO_PLAIN","TRAIL_DUST"]}'
reopened='{"pages":["MenuSelectionTab","MainMenuTab","CreateManageTab","ProjectSelection","ProjectViewerTab","ClassicBaseTab","WorldEditorClassic"],"dialogs":[],"tab":"Create","previousTab":"Create","currencies":{"GOLD":100,"GEM":5},"equipped":["AVATAR_FOX","BORDER_WOOD","HEAD_ROUND","TORSO_PLAIN","TRAIL_DUST"]}'
first="$(run one create_road.json)"
second="$(run two create_road.json)"
[ "$first" = "$expected" ] || fail "unexpected state: $first"
[ "$first" = "$second" ] || fail "two runs differ: $first / $second"
for event in create_start edit_new_project; do
  grep -q "\"$event\"" "$work/one/analytics_events.jsonl" || fail "no $event in the analytics file"
done
grep -q '"name": "My Project"' "$work/one/ProjectFiles/ProjectMetaDirectory/"*.json || fail "no stored \"My Project\""
third="$(run one create_reopen.json)"
[ "$third" = "$reopened" ] || fail "the stored project was not opened again: $third"
echo "create road: $first"
