#!/usr/bin/env bash
# The variable editor headless on the fixture level tests/app/ui/variables
# (FirstSteps with a player-made lantern whose script declares a colour
# channel at 2, a speed at 3 and "lit" on): tamble selects the lantern,
# opens its variables with the toolbar's script tool, taps the channel,
# sets the speed through the slider dialog, toggles "lit" and confirms. The
# printed lantern must hold the three new values, a second run must print
# the same line, and the screenshot of the variable editor (its picture, the
# three entries and the description) must match
# tests/app/ui/reference/variables.png. A second script,
# variables_remove.json, drags the lantern's card out of Your Shelf onto the
# blueprint trash can and confirms the removal: the printed project must
# hold neither the lantern's blueprint nor its instance. A third,
# variables_library.json, opens the resource library from the editing page,
# selects the lantern (its picture and name, matched with
# tests/app/ui/reference/library.png), removes it there and goes back.
# Usage: variables_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
run() {
  SDL_AUDIODRIVER=dummy "$tamble" --headless --frame-time 0.02 --data-dir "$work/$1" --edit "$here/variables" \
    --ui-script "$here/$2" --print-state "${@:3}" 2>"$work/$1.err"
}
first=$(run first variables.json --screenshot "$work/variables.png") ||
  fail "first run: exit status $? ($(tail -3 "$work/first.err"))"
second=$(run second variables.json) || fail "second run: exit status $?"
[ "$first" = "$second" ] || fail "two runs printed different states"
python3 - "$first" <<'PY' || fail "state: $first"
import json, sys
state = json.loads(sys.argv[1])
pages = state["pages"]
assert pages[-2:] == ["ScriptVariableEditTab", "WorldEditorAdvanced"], pages
assert state["page"] == "WorldEditorAdvanced" and state["mode"] == "EDIT", (state["page"], state["mode"])
lanterns = [i for i in state["project"]["instances"] if i["blueprint"] == "Lantern"]
assert len(lanterns) == 1, lanterns
# Channel C stepped on to D, the slider at 0.7 of 0 to 10, and lit switched off.
assert lanterns[0]["variables"] == {"colour": 3.0, "speed": 7.0, "lit": False}, lanterns[0]
# Back on the editing page with the lantern selected again.
assert state["selection"] == lanterns[0]["name"], state["selection"]
PY
python3 "$here/../png_match.py" "$work/variables.png" "$here/reference/variables.png" || fail "screenshot differs"
removed=$(run removed variables_remove.json) || fail "removal run: exit status $? ($(tail -3 "$work/removed.err"))"
python3 - "$removed" <<'PY' || fail "removal state: $removed"
import json, sys
state = json.loads(sys.argv[1])
assert state["dialogs"] == ["Are you sure you want to remove this resource:"], state["dialogs"]
project = state["project"]
blueprints = [r["name"] for r in project["resources"] if r["type"] == "TambleEngine.Edit.Blueprint"]
assert "Lantern" not in blueprints and "Goal" in blueprints, blueprints
assert all(i["blueprint"] != "Lantern" for i in project["instances"]), project["instances"]
assert any(i["blueprint"] == "Goal" for i in project["instances"]), "the rest of the level stays"
assert state["page"] == "WorldEditorAdvanced", state["page"]
PY
library=$(run library variables_library.json --screenshot "$work/library.png") ||
  fail "library run: exit status $? ($(tail -3 "$work/library.err"))"
python3 - "$library" <<'PY' || fail "library state: $library"
import json, sys
state = json.loads(sys.argv[1])
assert state["pages"][-3:] == ["WorldEditorAdvanced", "ResourceLibrary", "WorldEditorAdvanced"], state["pages"]
assert state["dialogs"] == ["Are you sure you want to remove this resource:"], state["dialogs"]
project = state["project"]
assert all(r["name"] != "Lantern" for r in project["resources"] if r["type"] == "TambleEngine.Edit.Blueprint")
assert all(i["blueprint"] != "Lantern" for i in project["instances"]), project["instances"]
PY
python3 "$here/../png_match.py" "$work/library.png" "$here/reference/library.png" || fail "library screenshot differs"
echo "variables_run: ok"
