#!/usr/bin/env bash
# Publishing while a creation contest takes entries asks which contest to
# enter: headless from a fresh data folder, the publish road's new classic
# project is won in its publish play test, the finish screen's publish
# shows "Checking Event Data..." and then the contest picker, whose second
# card (the shipped contest "Paper Castles", id 11) is chosen
# (tests/app/ui/contest_publish.json). The level is published into that
# contest: the stored metadata and the cloud's row hold contest 11, and the
# contest's entries of the player list it.
# Usage: contest_publish_run.sh PATH_TO_TAMBLE
set -euo pipefail
source "$(dirname "$0")/road_common.sh" "$1"

state=$(SDL_AUDIODRIVER=dummy "$tamble" --headless --frame-time 0.02 --data-dir "$work/d" --edit-new classic \
  --camera "$here/drawing.png" --ui-script "$here/contest_publish.json" --print-state 2>"$work/road.err") ||
  fail "road: exit status $? ($(tail -3 "$work/road.err"))"
python3 - "$state" <<'PY' || fail "state: $state"
import json, sys
state = json.loads(sys.argv[1])
loading = state["loading"]
assert "Checking Event Data..." in loading, loading
assert loading.index("Checking Event Data...") < loading.index("Preparing publish..."), loading
assert state["page"] == "ProjectSelection", state["page"]
assert state["finishedPublishing"] == [{"type": "Normal", "name": "Hop Along"}], state["finishedPublishing"]
PY
grep -q "SafeStartCoroutine: Null" "$work/road.err" && fail "a routine found no host: $(grep -m1 Null "$work/road.err")"
python3 - "$work/d" <<'PY' || fail "the entry is not under the contest"
import json, sqlite3, sys
folder = sys.argv[1]
meta = json.load(open(folder + "/ProjectFiles/ProjectMetaDirectory/B0.json"))
assert meta["eventID"] == 11, meta
db = sqlite3.connect(folder + "/cloud/cloud.sqlite")
rows = [json.loads(b) for (b,) in db.execute("SELECT body FROM items WHERE tbl = 'KQ_Levels'")]
entries = [r for r in rows if r.get("event", {}).get("N") == "11"]
assert len(entries) == 1 and entries[0]["uuid"]["S"].endswith("/B0.lvl"), [r.get("event") for r in rows]
PY
echo "contest_publish_run: ok"
