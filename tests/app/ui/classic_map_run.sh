#!/usr/bin/env bash
# A new classic project headless: the creation page takes the camera
# picture tests/app/ui/drawing.png with the slider at its largest map size
# and builds the map; the editor then shows the classic editing page. The
# state must hold one map object of scale 125 with geometry, the player at
# its centre and the stored project's HasClassicMapObject keyword; the
# screenshots of the creation page (the icon over the camera picture) and of
# the editing page must match their references. A second script builds the
# map from the "Islands" template at the smallest size. With
# --editor-tutorial the page shows the tutorial picture and its photo
# button reaches the editing page without building a map.
# Usage: classic_map_run.sh PATH_TO_TAMBLE
set -euo pipefail
source "$(dirname "$0")/classic_run_common.sh"
# The editing page's screenshot: the same script without the creation page's.
python3 - "$here/classic_map.json" "$work/editing.json" <<'PY'
import json, sys
script = json.load(open(sys.argv[1]))
script["events"] = [e for e in script["events"] if not (e.get("screenshot") and e["page"] == "CreateMapObjectTab")]
json.dump(script, open(sys.argv[2], "w"))
PY
camera=$(run camera "$here/classic_map.json" --screenshot "$work/creation.png") || fail "camera run: $(tail -3 "$work/camera.err")"
run editing "$work/editing.json" --screenshot "$work/editing.png" >/dev/null || fail "editing run"
template=$(run template "$here/classic_template.json") || fail "template run: $(tail -3 "$work/template.err")"
check() {
  python3 - "$1" "$2" "$3" <<'PY'
import glob, json, sys
state, scale, folder = json.loads(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
pages = state["pages"]
assert "CreateMapObjectTab" in pages and pages[-1] == "WorldEditorClassic", pages
assert pages.index("CreateMapObjectTab") < pages.index("WorldEditorClassic"), pages
project = state["project"]
assert project["type"] == "CLASSIC", project["type"]
maps = [i for i in project["instances"] if i["blueprint"] == "MyClassicMapBlueprint"]
assert len(maps) == 1, maps
m = maps[0]
assert m["geometry"] and abs(m["scale"][0] - scale) < 1e-3, m
player = next(i for i in project["instances"] if i["blueprint"] == "Standard_PlatformPlayer")
assert all(abs(a - b) < 0.05 for a, b in zip(player["position"], m["position"])), (player, m)
stored = glob.glob(folder + "/ProjectFiles/ProjectMetaDirectory/*.json")
assert stored, folder
meta = json.load(open(stored[0]))
keyword = meta.get("keyword", 0)
assert keyword & 2, meta
print(keyword & 4)
PY
}
[ "$(check "$camera" 125 "$work/camera")" = 0 ] || fail "camera map: $camera"
[ "$(check "$template" 48 "$work/template")" = 4 ] || fail "template map: $template"
cat >"$work/tutorial.json" <<'JSON'
{"events": [{"time": 3.5, "page": "CreateMapObjectTab", "tap": [600, 560]},
            {"time": 6.5, "page": "CreateMapObjectTab", "tap": [600, 560]},
            {"time": 7.5, "page": "CreateMapObjectTab", "tap": {"ui": "CreateMapObjectTab/TakePhotoButton"}},
            {"time": 0.4, "page": "WorldEditorClassic", "move": [640, 360]}]}
JSON
tutorial=$(run tutorial "$work/tutorial.json" --editor-tutorial) || fail "tutorial run: $(tail -3 "$work/tutorial.err")"
python3 - "$tutorial" <<'PY' || fail "tutorial map: $tutorial"
import json, sys
state = json.loads(sys.argv[1])
assert state["pages"][-2:] == ["CreateMapObjectTab", "WorldEditorClassic"], state["pages"]
assert not [i for i in state["project"]["instances"] if i["blueprint"] == "MyClassicMapBlueprint"], state
PY
python3 "$here/../png_match.py" "$work/creation.png" "$here/reference/classic_creation.png" || fail "creation page differs"
python3 "$here/../png_match.py" "$work/editing.png" "$here/reference/classic_editing.png" || fail "editing page differs"
echo "classic map: ok"
