#!/usr/bin/env bash
# The script page's code editor headless: FirstSteps opens in the editor
# and the script page is opened without a script, as a behaviour's new
# script opens it. script_page.json types a Lua source that declares an
# exposed number, presses Check (no errors) and saves: the page must report
# SUCCESS, the printed project must hold the new script with that variable
# at its default, and the screenshot after Check must match
# tests/app/ui/reference/script_page.png. script_page_broken.json types a
# source with a syntax error, checks and saves: the page must ask before
# keeping it, naming the error's line, and keep it once confirmed.
# script_page_back.json types and goes back: the new script stays in the
# project under its default name "Nameless Script", without the typed code.
# Usage: script_page_run.sh PATH_TO_TAMBLE
set -euo pipefail
source "$(dirname "$0")/../edit_run_common.sh" "$1"
ui="$here/ui"
opened=$(run opened) || fail "plain run: exit status $?"
state=$(run saved --ui-script "$ui/script_page.json" --screenshot "$work/script_page.png") \
  || fail "saved run: exit status $? ($(tail -3 "$work/saved.err"))"
broken=$(run broken --ui-script "$ui/script_page_broken.json") \
  || fail "broken run: exit status $? ($(tail -3 "$work/broken.err"))"
back=$(run back --ui-script "$ui/script_page_back.json") || fail "back run: exit status $? ($(tail -3 "$work/back.err"))"
python3 - "$opened" "$state" "$broken" "$back" <<'PY' || fail "states: $state $broken $back"
import json, sys
opened, saved, broken, back = (json.loads(a) for a in sys.argv[1:])
# A script just made is named "Nameless Script" until the player names it.
made = {"name": "Nameless Script", "variables": {"speed": 4.0}}
for state in (saved, broken):
    assert state["reports"] == [{"page": "GetScriptDataTab", "state": "SUCCESS"}], state["reports"]
    assert state["project"]["scripts"] == opened["project"]["scripts"] + [made], state["project"]["scripts"]
assert saved["dialogs"] == [], saved["dialogs"]
assert broken["dialogs"] == ["This script has an error and will be disabled when the level is played. \nDo you want "
                             "to keep it anyway?\nLine 4: ')' expected near '='"], broken["dialogs"]
assert back["reports"] == [{"page": "GetScriptDataTab", "state": "FAILED"}], back["reports"]
kept = {"name": "Nameless Script", "variables": {}}
assert back["project"]["scripts"] == opened["project"]["scripts"] + [kept], back["project"]["scripts"]
def without_kept(project):
    return {k: ([r for r in v if r.get("name") != "Nameless Script"] if k in ("resources", "scripts") else v)
            for k, v in project.items()}
assert without_kept(back["project"]) == without_kept(opened["project"]), back["project"]
PY
python3 "$here/png_match.py" "$work/script_page.png" "$ui/reference/script_page.png" || fail "screenshot differs"
echo "script_page_run: ok"
