#!/usr/bin/env bash
# From a fresh data folder, the main menu's script (create_edit.json) goes
# Create, the add button and the viewer's create button into the editor
# with a new project named "My Project" (a new project is a classic one: its
# map from the "Hills" template), places a grass piece from "Your Shelf",
# moves it with the left button, turns it with the right button, scales it
# down with the wheel, flips it, duplicates it and drops the copy on the
# trash can, pans and zooms the camera, plays a play test and quits it back
# to editing, and leaves through the back button's prompt to the Create tab
# with the project's card. The printed state must list the stored project
# with the piece where the script left it, the analytics file must hold
# "create_start" and "edit_new_project", and a second fresh run must print
# the same line. A later run on the first data folder opens the project from
# its card and finds the same objects in the editor as in the store.
# Usage: create_edit_run.sh PATH_TO_TAMBLE
set -euo pipefail
source "$(dirname "$0")/road_common.sh" "$1"

run() {
  SDL_AUDIODRIVER=dummy "$tamble" --headless --frame-time 0.02 --data-dir "$work/$1" --ui-script "$here/$2" \
    --print-state --frames 3000 2>"$work/$1.err" || fail "run $1 $2: exit status $? ($(tail -3 "$work/$1.err"))"
}
first="$(run one create_edit.json)"
second="$(run two create_edit.json)"
[ "$first" = "$second" ] || fail "two runs differ: $first / $second"
for event in create_start edit_new_project; do
  grep -q "\"$event\"" "$work/one/analytics_events.jsonl" || fail "no $event in the analytics file"
done
python3 - "$first" <<'PY' || fail "state: $first"
import json, sys
state = json.loads(sys.argv[1])
assert "errors" not in state, state["errors"]
pages = state["pages"]
assert pages[:5] == ["MenuSelectionTab", "MainMenuTab", "CreateManageTab", "ProjectSelection", "ProjectViewerTab"], pages
# The play test ran from the editing page and its quit button brought the player back to it.
assert pages[-6:] == ["WorldEditorClassic", "PlayManager", "ClassicBaseTab", "WorldEditorClassic", "CreateManageTab",
                      "ProjectSelection"], pages
assert state["dialogTexts"] == ["Do you want to quit your project?"], state["dialogTexts"]
assert state["tab"] == "Create", state["tab"]
assert state["cards"][0] == {"slot": "Normal", "name": "My Project"}, state["cards"]
assert [card["slot"] for card in state["cards"][1:]] == ["EmptySlot", "EmptySlot", "PromptBuySlot"], state["cards"]
[project] = state["projects"]
assert project["name"] == "My Project" and project["type"] == "CLASSIC", project
grass = [i for i in project["instances"] if i["blueprint"] == "Standard_Grass_Flat"]
# The copy went into the trash can; the piece stays where the left button took it.
assert len(grass) == 1, grass
piece = grass[0]
assert all(abs(a - 10) < 0.5 for a in piece["position"]), ("moved from the middle to (10, 10)", piece)
assert abs(piece["rotation"]) > 45, ("turned by the right button", piece)
assert piece["scale"][0] < 0 < piece["scale"][1], ("flipped", piece)
assert abs(piece["scale"][0]) < 8, ("the wheel made it smaller than its shelf size", piece)
notes = {note["note"]: note["editor"] for note in state["notes"]}
# Before the trash can: the flipped piece and its copy beside it, the copy selected.
copies = [i for i in notes["duplicated"]["project"]["instances"] if i["name"] in (piece["name"], notes["duplicated"]["selection"])]
assert len(copies) == 2 and copies[0]["scale"] == copies[1]["scale"], copies
assert notes["duplicated"]["selection"] != piece["name"], notes["duplicated"]["selection"]
# The classic map fills the view at the nearest zoom: a drag keeps it in place, the wheel zooms out.
assert notes["panned"]["camera"]["position"] == [0.0, 0.0], notes["panned"]["camera"]
assert notes["zoomed"]["camera"]["size"] > notes["panned"]["camera"]["size"], notes
player = next(i for i in project["instances"] if i["blueprint"] == "Standard_PlatformPlayer")
assert player["position"] == [0.0, 0.0], ("the player was left alone", player)
PY
reopened="$(run one create_edit_reopen.json)"
python3 - "$first" "$reopened" <<'PY' || fail "the reopened project differs: $reopened"
import json, sys
stored, reopened = json.loads(sys.argv[1]), json.loads(sys.argv[2])
assert "errors" not in reopened, reopened["errors"]
assert reopened["pages"][-1] == "WorldEditorClassic", reopened["pages"]
editor = reopened["editor"]
assert editor["mode"] == "EDIT" and editor["project"]["name"] == "My Project", editor
assert reopened["projects"] == stored["projects"], "opening the project changed the store"
shown = [(i["name"], i["position"], i["rotation"], i["scale"]) for i in editor["project"]["instances"]]
kept = [(i["name"], i["position"], i["rotation"], i["scale"]) for i in stored["projects"][0]["instances"]]
assert shown == kept, (shown, kept)
PY
echo "create edit road: ok"
