#!/usr/bin/env bash
# The publish road headless from the editor against the embedded cloud, from
# a fresh data folder: a new classic project from the camera picture
# tests/app/ui/drawing.png, a grass piece placed from Your Shelf and dragged
# aside (the screenshot of the editing page with it selected must match
# tests/app/ui/reference/publish_editing.png), then publish, the checklist's
# publish, the publish-mode play test won by holding the on-screen right and
# jump buttons (tests/app/ui/publish_road_input.json), the finish screen's
# publish, a capture, a typed name and
# description, the page's publish and the creator's name asked for it. The run must end on the Create tab's
# project page with the finished-publishing dialog of the new name; the
# cloud's newest levels must list the level by that name with its thumbnail
# beside it, and the stored metadata and the cloud's row must hold the name,
# the description and contest 1. The run logs no error and uploads no log.
# Usage: publish_road_run.sh PATH_TO_TAMBLE
set -euo pipefail
source "$(dirname "$0")/road_common.sh" "$1"

state=$(SDL_AUDIODRIVER=dummy "$tamble" --headless --frame-time 0.02 --data-dir "$work/d" --edit-new classic \
  --camera "$here/drawing.png" --ui-script "$here/publish_road.json" --print-state \
  --screenshot "$work/editing.png" 2>"$work/road.err") || fail "road: exit status $? ($(tail -3 "$work/road.err"))"
python3 - "$state" <<'PY' || fail "state: $state"
import json, sys
state = json.loads(sys.argv[1])
pages = state["pages"]
road = ["WorldEditorClassic", "ChecklistTab", "PlayManager", "WorldEditorClassic", "PublishProjectTab",
        "ProjectSelection"]
assert pages[-len(road):] == road, pages
assert state["scene"] == "MAINMENU" and state["page"] == "ProjectSelection", (state["scene"], state["page"])
loading = state["loading"]
assert loading.index("Preparing publish...") < loading.index("Publishing project, hold on..."), loading
assert state["finishedPublishing"] == [{"type": "Normal", "name": "Hop Along"}], state["finishedPublishing"]
assert state["stored"] == ["Hop Along"], state["stored"]
PY

# An ordinary publish reports no fault: nothing fails to go back to its
# pool, no piece starts outside its own scale limits, and no error log goes up.
if grep -E "Couldn't recycle game object|outside of minimum or maximum scale values" "$work/road.err"; then
  fail "the publish logged an error"
fi
[ ! -e "$work/d/cloud/logs" ] || fail "an error log was uploaded: $(ls -R "$work/d/cloud/logs")"

id=$(sed -n 's/.*"identityId" *: *"\([^"]*\)".*/\1/p' "$work/d/id.cache")
[ -n "$id" ] || fail "no identity in the identity cache"
key="levels/$id/B0.lvl"
list=$("$tamble" --browse CREATION_DATE --data-dir "$work/d" 2>"$work/browse.err") ||
  fail "browse: exit status $? ($(tail -3 "$work/browse.err"))"
python3 - "$list" "$key" <<'PY' || fail "the newest levels: $list"
import json, sys
rows, key = json.loads(sys.argv[1]), sys.argv[2]
assert rows and rows[0]["uuid"] == key and rows[0]["name"] == "Hop Along", rows[:1]
PY
# The thumbnail: a 512 x 256 JPEG under the player's prefix.
python3 - "$work/d/cloud/thumbnails/$id/B0.jpg" <<'PY' || fail "thumbnail"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:2] == b"\xff\xd8", "not a JPEG"
i = 2
while i < len(data):
    marker, length = data[i + 1], struct.unpack(">H", data[i + 2:i + 4])[0]
    if marker in (0xC0, 0xC1, 0xC2):
        height, width = struct.unpack(">HH", data[i + 5:i + 9])
        assert (width, height) == (512, 256), (width, height)
        break
    i += 2 + length
else:
    raise AssertionError("no frame header")
PY
python3 - "$work/d" "$key" <<'PY' || fail "stored metadata or cloud row"
import json, sqlite3, sys, urllib.parse
folder, key = sys.argv[1], sys.argv[2]
meta = json.load(open(folder + "/ProjectFiles/ProjectMetaDirectory/B0.json"))
assert meta["name"] == "Hop Along" and meta["eventID"] == 1, meta
assert meta["levelDescription"] == "Run right and jump to the box.", meta
db = sqlite3.connect(folder + "/cloud/cloud.sqlite")
rows = [json.loads(b) for (b,) in db.execute("SELECT body FROM items WHERE tbl = 'KQ_Levels'")]
row = next(r for r in rows if r["uuid"]["S"] == key)
assert urllib.parse.unquote(row["name"]["S"]) == "Hop Along", row
assert urllib.parse.unquote(row["description"]["S"]) == "Run right and jump to the box.", row
assert row["event"]["N"] == "1" and row["type"]["S"] == "Platform_CLASSIC", row
assert urllib.parse.unquote(row["username"]["S"]) == "Annika", row
user = next(json.loads(b) for (b,) in db.execute("SELECT body FROM items WHERE tbl = 'KQ_Users'"))
assert {"S": key} in user["creations"]["L"], user["creations"]
PY
python3 "$here/../png_match.py" "$work/editing.png" "$here/reference/publish_editing.png" || fail "editing page differs"
echo "publish_road_run: ok"
