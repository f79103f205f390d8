#!/usr/bin/env bash
# Drives a new advanced project on the main editing page headless from the
# timed UI script tests/app/ui/edit_new.json: the player is dragged 3 units
# right, a grass piece placed from Your Shelf, turned with the right button,
# scaled down with the wheel, duplicated and flipped (the copy's select
# bounce leaves the scaled piece as it is), the copy dropped on the trash
# can (which deletes it), the camera panned and zoomed, and a play test
# started and quit, back on the editing page. The state must show each
# change, and a second run must print the same line. The screenshot taken
# with the grass piece selected (its frame, the toolbar, the Points display
# and the slider) must match tests/app/reference/edit_selection.png.
# Usage: edit_new_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
run() {
  SDL_AUDIODRIVER=dummy "$tamble" --headless --frame-time 0.02 --data-dir "$work/$1" --edit new \
    --ui-script "$here/ui/edit_new.json" --print-state "${@:2}" 2>"$work/$1.err"
}
first=$(run first --screenshot "$work/selection.png") || fail "first run: exit status $? ($(tail -3 "$work/first.err"))"
second=$(run second) || fail "second run: exit status $?"
[ "$first" = "$second" ] || fail "two runs printed different states"
python3 - "$first" <<'PY' || fail "state: $first"
import json, sys
state = json.loads(sys.argv[1])
assert state["scene"] == "EDIT", state["scene"]
assert "WorldEditorAdvanced" in state["pages"], state["pages"]
# The play test ran and its quit button brought the player back to editing.
assert state["pages"][-2:] == ["PlayManager", "WorldEditorAdvanced"], state["pages"]
assert state["mode"] == "EDIT" and state["page"] == "WorldEditorAdvanced", (state["mode"], state["page"])
project = state["project"]
assert project["type"] == "ADVANCED" and project["name"] == "My Project", project
assert state["stored"] == ["My Project"], state["stored"]
player = next(i for i in project["instances"] if i["blueprint"] == "Standard_PlatformPlayer")
assert abs(player["position"][0] - -2.0) < 0.05, player
# The new level's own flat piece comes first, then the placed one; its
# flipped copy went into the trash can.
grass = [i for i in project["instances"] if i["blueprint"] == "Standard_Grass_Flat"][1:]
assert len(grass) == 1, grass
placed = grass[0]
assert abs(placed["rotation"]) > 45, placed
assert 0 < placed["scale"][0] < 7.5, ("the wheel made it smaller", placed)
assert state["camera"]["size"] != 20.0, state["camera"]
PY
python3 "$here/png_match.py" "$work/selection.png" "$here/reference/edit_selection.png" || fail "screenshot differs"
echo "edit_new_run: ok"
