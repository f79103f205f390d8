#!/usr/bin/env bash
# The behaviour page headless: FirstSteps opens in the editor, its goal's
# behaviour is opened on the behaviour page as the library's edit button
# opens it, a layer is added, the goal script is dragged from the first
# layer's shelf onto the new third one and the page is finished with Done.
# The page must report SUCCESS, the printed behaviour and the stored
# project must both hold the three layers with the script on the new one,
# and the screenshot taken before Done must match
# tests/app/ui/reference/behaviour_tab.png.
# Usage: behaviour_run.sh PATH_TO_TAMBLE
set -euo pipefail
source "$(dirname "$0")/../edit_run_common.sh" "$1"
ui="$here/ui"
state=$(run behaviour --ui-script "$ui/behaviour.json" --screenshot "$work/behaviour.png") \
  || fail "behaviour run: exit status $? ($(tail -3 "$work/behaviour.err"))"
python3 - "$state" "$work/behaviour/ProjectFiles/ProjectDirectory" <<'PY' || fail "state: $state"
import glob, json, os, sys
state = json.loads(sys.argv[1])
assert state["reports"] == [{"page": "EditBehaviourTab", "state": "SUCCESS"}], state["reports"]
goal = next(b for b in state["project"]["behaviours"] if b["name"] == "Goal_Behavior")
assert [layer["scripts"] for layer in goal["layers"]] == [[], [], ["Goal"]], goal
# The SUCCESS stored the project: its behaviour holds the new layer with the script.
stored = [json.load(open(f)) for f in glob.glob(os.path.join(sys.argv[2], "*.json"))]
assert len(stored) == 1, stored
behaviour = next(b for b in stored[0]["resourceDict"]["Behavior"] if b["name"] == "Goal_Behavior")
assert [len(layer["layerData"]["scripts"]) for layer in behaviour["layers"]] == [0, 0, 1], behaviour["layers"]
PY
python3 "$ui/../png_match.py" "$work/behaviour.png" "$ui/reference/behaviour_tab.png" || fail "screenshot differs"
echo "behaviour_run: ok"
