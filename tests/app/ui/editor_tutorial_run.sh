#!/usr/bin/env bash
# The editor tutorial headless from a fresh data folder, driven by
# tests/app/ui/editor_tutorial.json on the Create tab's copy of the shipped
# tutorial project (--edit tutorial --editor-tutorial): the tutorial picture
# is taken (the level keeps its layout), a grass piece is placed from Your
# Shelf and selected, the play test is won through the on-screen buttons and
# left for the editor, and the trial publish is answered. The flow must end
# in its last state with "HasEditorTutorial" FINISHED and the progress flag
# 4 in the player's state and in the cloud's record; --check-flows must
# report no problem.
# Usage: editor_tutorial_run.sh PATH_TO_TAMBLE
set -euo pipefail
source "$(dirname "$0")/road_common.sh" "$1"

state=$(SDL_AUDIODRIVER=dummy "$tamble" --headless --frame-time 0.02 --data-dir "$work/d" --edit tutorial \
  --editor-tutorial --ui-script "$here/editor_tutorial.json" --print-state 2>"$work/run.err") ||
  fail "tutorial: exit status $? ($(grep -- '--edit:' "$work/run.err" | tail -3))"
python3 - "$state" <<'PY' || fail "state: $state"
import json, sys
state = json.loads(sys.argv[1])
pages = state["pages"]
assert pages[-4:] == ["CreateMapObjectTab", "WorldEditorClassic", "PlayManager", "WorldEditorClassic"], pages
assert state["flows"] == {"EditorTutorial": "Finished"}, state["flows"]
assert state["dialogs"] == ["You beat your own level! Shall we try publishing it?"], state["dialogs"]
assert state["editorTutorial"] == "FINISHED", state["editorTutorial"]
assert state["progress"] & 4, state["progress"]
assert state["page"] == "WorldEditorClassic" and state["mode"] == "EDIT", (state["page"], state["mode"])
project = state["project"]
assert project["name"] == "Your First Project" and project["type"] == "CLASSIC", project
placed = [i for i in project["instances"] if i["blueprint"] == "Standard_Grass_Flat"]
assert len(placed) == 1, placed
# The tutorial picture builds no map: the level lies where it was made.
ends = [i for i in project["instances"] if i["blueprint"] == "Ground_End"]
assert ends and ends[0]["position"] == [30.0, -1.0], ends
PY
python3 - "$work/d/cloud/cloud.sqlite" <<'PY' || fail "the cloud's record"
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
users = [json.loads(b) for (b,) in db.execute("SELECT body FROM items WHERE tbl = 'KQ_Users'")]
assert len(users) == 1, len(users)
assert int(users[0]["progress"]["N"]) & 4, users[0]["progress"]
PY
flows=$("$tamble" --headless --check-flows 2>/dev/null) || fail "check-flows: exit status $?"
case "$flows" in *'"problems":0,"unimplemented":[]}') ;; *) fail "check-flows: $flows" ;; esac
echo "editor_tutorial_run: ok"
