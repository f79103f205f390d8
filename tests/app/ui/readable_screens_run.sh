#!/usr/bin/env bash
# The finished screens a new player meets, each walked headless from a fresh
# data folder at 1280x720 and in a 900x600 window: no label's text may
# overflow its box, break inside a word, run off screen or lie under another
# widget (the script's "layout" step), and the last frame must match the
# screen's reference picture under tests/app/ui/reference/ (NAME.png and
# NAME_900x600.png; TAMBLE_UPDATE_REFERENCES=1 writes them).
# Usage: readable_screens_run.sh PATH_TO_TAMBLE PATH_TO_POST_MESSAGE [SCREEN...]
set -euo pipefail
tamble="$1"
post="$2"
shift 2
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Screen: what it needs before the walk ("-" for nothing; "entry": another
# player's contest entry, the walk then in the contest's voting phase).
screens=(
  "credits -"
  "mailbox message"
  "goals -"
  "profile -"
  "level_viewer -"
  "daily_viewer -"
  "contest_tab -"
  "contest_browser -"
  "project_viewer project"
  "contest_vote entry"
  "story_map -"
  "story_viewer -"
)
wanted=" $* "

run() {  # NAME SIZE SETUP
  local name="$1" size="$2" setup="$3" dir="$work/$1_$2"
  mkdir -p "$dir"
  if [ "$setup" = message ]; then
    "$tamble" --headless --frame-time 0.02 --frames 60 --data-dir "$dir/data" >/dev/null 2>&1 ||
      fail "$name: the first start failed"
    "$post" "$dir/data/cloud" "$dir/data" \
      '{"Title": "A gift from the makers", "FromUsername": "Tamble", "Text": "Thank you for drawing with us!",
        "SentOn": "2026-12-20T10:00:00Z", "Rewards": {"GOLD": 50}}' >/dev/null || fail "$name: no message put in"
  fi
  local now=2096-11-01T12:00:00Z
  if [ "$setup" = entry ]; then
    # Another player's level entered in the open contest; the walk comes in its voting phase.
    local cloud="$dir/data/cloud" levels="$here/../../../assets/levels"
    "$tamble" --publish "$levels/FirstSteps" --name "First Steps" --keep-project --data-dir "$dir/A" \
      --cloud-dir "$cloud" >/dev/null 2>&1 || fail "$name: the entry was not published"
    "$tamble" --headless --frame-time 0.02 --frames 4000 --data-dir "$dir/A" --cloud-dir "$cloud" --utc-now "$now" \
      --ui-script "$here/contest_submit.json" >/dev/null 2>&1 || fail "$name: the entry was not submitted"
    now=2096-12-15T00:00:00Z
  fi
  if [ "$setup" = project ]; then
    # A first project made through the Create tab, as a new player makes one.
    "$tamble" --headless --frame-time 0.02 --frames 3000 --data-dir "$dir/data" --ui-script "$here/create_road.json" \
      >/dev/null 2>&1 || fail "$name: no project made"
  fi
  local shot="$dir/shot.png"
  local state
  state=$("$tamble" --headless --frame-time 0.02 --utc-now "$now" --window-size "$size" \
    --data-dir "$dir/data" --ui-script "$here/screens/$name.json" --print-state --screenshot "$shot" \
    2>"$dir/log") || fail "$name at $size: exit status $? ($(tail -3 "$dir/log"))"
  python3 - "$name" "$size" "$state" <<'PY' || exit 1
import json, sys
name, size, line = sys.argv[1], sys.argv[2], sys.argv[3].strip().splitlines()[-1]
state = json.loads(line)
if state.get("errors"):
    sys.exit(f"FAIL: {name} at {size}: the walk broke: {state['errors']}")
if "layout" not in state:
    sys.exit(f"FAIL: {name} at {size}: the layout was never checked")
problems = [f"{p['label']} ({p['text'][:40]!r}): {p['problem']}" for p in state["layout"]]
if problems:
    sys.exit(f"FAIL: {name} at {size}: labels that do not read whole:\n  " + "\n  ".join(problems))
PY
  [ -s "$shot" ] || fail "$name at $size: no screenshot"
  local reference="$here/reference/$name.png"
  [ "$size" = 1280x720 ] || reference="$here/reference/${name}_$size.png"
  python3 "$here/../png_match.py" "$shot" "$reference" || fail "$name at $size: the picture differs from $reference"
}

for entry in "${screens[@]}"; do
  read -r name setup <<<"$entry"
  if [ "$wanted" != "  " ] && [[ "$wanted" != *" $name "* ]]; then continue; fi
  for size in 1280x720 900x600; do run "$name" "$size" "$setup"; done
done
echo "readable screens: every label reads whole"
