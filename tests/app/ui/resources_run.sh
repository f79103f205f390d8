#!/usr/bin/env bash
# The new-resource road headless: the variables fixture (FirstSteps with the
# player-made lantern), its lantern's behaviour given a "glow" layer to
# sample, opens in the editor; the editing page's new-resource button opens
# the selection page, the lantern's card there is copied, the wizard takes
# drawing.png from the gallery, crops it, the green ground is sampled onto
# the glow layer and the page is confirmed through its one-layer question.
# The creation must report SUCCESS after that road, and the printed project
# must hold the new blueprint named MyBlueprint with one instance that
# carries the lantern's behaviour (its variables) and its own geometry. A
# second script, resources_abort.json, leaves the wizard from its crop
# page: the creation reports FAILED and the project holds what it opened
# with.
# Usage: resources_run.sh PATH_TO_TAMBLE
set -euo pipefail
source "$(dirname "$0")/../edit_run_common.sh" "$1"
here="$here/ui"
# The lantern of tests/app/ui/variables has only its base layer, which is
# not sampled: the copy's sampling page would have nothing to take colours.
cp "$here/variables_binary.txt" "$work/glow_binary.txt"
python3 - "$here/variables_json.txt" "$work/glow_json.txt" <<'PY'
import json, sys
level = json.load(open(sys.argv[1]))
behaviour = next(b for b in level["resourceDict"]["Behavior"] if b["name"] == "Lantern_Behavior")
behaviour["layers"].append({"key": "0", "layerData": {
    "layerIndex": 0, "name": "glow", "opaque": True, "geometry": True, "trigger": False,
    "description": "The lantern's glass.", "scripts": []}})
behaviour["layerCounter"] = 1
json.dump(level, open(sys.argv[2], "w"), indent=2)
PY
# As edit_run_common.sh's run, on the fixture.
run() {
  SDL_AUDIODRIVER=dummy "$tamble" --headless --frame-time 0.02 --data-dir "$work/$1" --edit "$work/glow" \
    --pictures "$here" --print-state "${@:2}" 2>"$work/$1.err"
}
opened=$(run plain) || fail "plain run: exit status $? ($(tail -3 "$work/plain.err"))"
state=$(run made --ui-script "$here/resources.json") || fail "made run: exit status $? ($(tail -3 "$work/made.err"))"
python3 - "$opened" "$state" <<'PY' || fail "state: $state"
import json, sys
opened, state = json.loads(sys.argv[1]), json.loads(sys.argv[2])
assert state["pages"][1:] == ["WorldEditorAdvanced", "NewResourceSelection", "SelectionPhotoOrigin", "ImportPhotoTab",
                              "CropTab", "ColorSamplingNew", "WorldEditorAdvanced"], state["pages"]
assert state["reports"] == [{"page": "NewResource", "state": "SUCCESS"}], state["reports"]
assert state["dialogs"] == ["Only one layer has colors defined, that means the whole object will do what that "
                            "layer tells. Are you sure you want to continue?"], state["dialogs"]
blueprints = lambda s: [r["name"] for r in s["project"]["resources"] if r["type"] == "TambleEngine.Edit.Blueprint"]
assert blueprints(state) == blueprints(opened) + ["MyBlueprint"], blueprints(state)
made = [i for i in state["project"]["instances"] if i["blueprint"] == "MyBlueprint"]
assert len(made) == 1, made
# The copy shares the lantern's behaviour, and its own drawing was sampled into geometry.
assert made[0]["variables"] == {"colour": 2.0, "speed": 3.0, "lit": True}, made[0]
assert made[0]["geometry"] is True and made[0]["outlinePoints"] > 0, made[0]
assert [i for i in state["project"]["instances"] if i["blueprint"] != "MyBlueprint"] == opened["project"]["instances"]
assert state["page"] == "WorldEditorAdvanced" and state["mode"] == "EDIT", (state["page"], state["mode"])
PY
aborted=$(run aborted --ui-script "$here/resources_abort.json") ||
  fail "abort run: exit status $? ($(tail -3 "$work/aborted.err"))"
python3 - "$opened" "$aborted" <<'PY' || fail "abort state: $aborted"
import json, sys
opened, state = json.loads(sys.argv[1]), json.loads(sys.argv[2])
assert state["pages"][-5:] == ["NewResourceSelection", "SelectionPhotoOrigin", "ImportPhotoTab", "CropTab",
                               "WorldEditorAdvanced"], state["pages"]
assert state["reports"] == [{"page": "NewResource", "state": "FAILED"}], state["reports"]
assert state["project"] == opened["project"], state["project"]
PY
echo "resources_run: ok"
