#!/usr/bin/env bash
# A new player with the editor tutorial unfinished (--editor-tutorial) and no
# projects: the home page's welcome bubbles are tapped through and its
# question answered yes, which lands on the Create tab's first-project page, whose create button
# opens the viewer on a copy of the tutorial project named "Your First
# Project". Backing out of the viewer returns to the first-project page and
# removes the copy with its files; the second press goes on into the editor
# with a new copy. Two runs print the same line.
# Usage: create_first_run.sh PATH_TO_TAMBLE
set -euo pipefail
source "$(dirname "$0")/road_common.sh" "$1"

run() {
  SDL_AUDIODRIVER=dummy "$tamble" --headless --frame-time 0.02 --data-dir "$work/$1" --editor-tutorial \
    --ui-script "$here/create_first.json" --print-state --frames 3000 2>"$work/$1.err" ||
    fail "run $1: exit status $? ($(tail -3 "$work/$1.err"))"
}
first="$(run one)"
second="$(run two)"
[ "$first" = "$second" ] || fail "two runs differ: $first / $second"
python3 - "$first" "$work/one/ProjectFiles" <<'PY' || fail "state: $first"
import json, os, sys
state, files = json.loads(sys.argv[1]), sys.argv[2]
assert "errors" not in state, state["errors"]
assert state["pages"] == ["MenuSelectionTab", "MainMenuTab", "CreateManageTab", "FirstProjectTab", "ProjectViewerTab",
                          "FirstProjectTab", "ProjectViewerTab", "ClassicBaseTab", "CreateMapObjectTab"], state["pages"]
assert state["tab"] == "Create", state["tab"]
notes = {note["note"]: note for note in state["notes"]}
[copy] = notes["in the viewer"]["projects"]
assert copy["name"] == "Your First Project" and copy["instances"], copy
assert notes["backed out"]["projects"] == [], notes["backed out"]
[opened] = notes["editor"]["projects"]
assert opened["referenceName"] != copy["referenceName"], (opened, copy)
assert notes["editor"]["editor"]["project"]["name"] == "Your First Project", notes["editor"]["editor"]
# The copy that was backed out of left no files behind.
for folder in ("ProjectDirectory", "ProjectMetaDirectory"):
    names = sorted(os.listdir(os.path.join(files, folder)))
    assert names == [opened["referenceName"] + ".Binary", opened["referenceName"] + ".json"], (folder, names)
PY
echo "create first project: ok"
