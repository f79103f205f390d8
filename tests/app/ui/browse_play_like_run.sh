#!/usr/bin/env bash
# The road of the whole game, headless, on one cloud: player A publishes the
# shipped first level as "First Steps" and two more levels; player B opens
# Play, walks the newest, most liked, hot and own lists (own: none), finds
# "First Steps" by its name, likes it, plays and wins it through the play
# page's on-screen buttons and ends on the finish screen with the
# leaderboard open, its own row first. A then finds the level with B's like
# and play counted, sees it as its own (unpublish, no like), and a like of
# it by A is refused by the cloud. Two fresh road runs print the same lines,
# and the finish screen, its labels whole beside the open board, matches
# tests/app/ui/reference/finish_leaderboard.png (the second run, in a
# 900x600 window, finish_leaderboard_900x600.png).
# Usage: browse_play_like_run.sh PATH_TO_TAMBLE
set -euo pipefail
source "$(dirname "$0")/road_common.sh" "$1"

road() {  # SCREENSHOT [WINDOW_SIZE]
  rm -rf "$work/A" "$work/B" "$work/C"
  copy_level SecondSteps
  copy_level ThirdSteps
  publish "$levels/FirstSteps" "First Steps" >/dev/null
  publish "$work/SecondSteps" "Second Steps" >/dev/null
  publish "$work/ThirdSteps" "Hill Climb" >/dev/null
  "$tamble" --headless --frame-time 0.02 --window-size "${2:-1280x720}" --data-dir "$work/B" --cloud-dir "$work/C" \
    --ui-script "$here/browse_play_like.json" --print-state --screenshot "$work/$1" 2>"$work/B.log" ||
    fail "B's road: exit status $?"
}
# The open board and the finish card beside it: no label clipped, broken or covered.
layout_whole() {  # STATE SIZE
  python3 - "$1" "$2" <<'PY' || exit 1
import json, sys
state = json.loads(sys.argv[1].strip().splitlines()[-1])
if "layout" not in state:
    sys.exit(f"FAIL: at {sys.argv[2]} the finish screen's layout was never checked")
problems = [f"{p['label']} ({p['text'][:40]!r}): {p['problem']}" for p in state["layout"]]
if problems:
    sys.exit(f"FAIL: at {sys.argv[2]} labels of the finish screen that do not read whole:\n  " + "\n  ".join(problems))
PY
}

first="$(road first.png)"
case "$first" in *'"errors"'*) fail "B's road broke: $first" ;; esac
layout_whole "$first" 1280x720
case "$first" in *'"pages":["MenuSelectionTab","MainMenuTab","LevelBrowser","LevelViewer","PlayManager"]'*) ;;
  *) fail "B did not go from the browser through the viewer to the play page: $first" ;; esac
# The four lists: the newest, the most liked and the hot ones show A's three
# levels first; B has none of its own; the search finds First Steps alone.
notes="$(field "$first" 'd["notes"]')"
for order in CREATION_DATE LIKES HOTNESS; do
  grep -q "{\"browser\": {\"order\": \"$order\", \"levels\": \[\"Hill Climb\", \"Second Steps\", \"First Steps\"" \
    <<<"$notes" || fail "the $order list does not show A's levels: $notes"
done
grep -q '{"browser": {"order": "MINE", "levels": \[\], "message": "No levels found :'"'"'("}}' <<<"$notes" ||
  fail "B's own list is not empty: $notes"
grep -q '{"browser": {"order": "CREATION_DATE", "levels": \["First Steps"\]}}' <<<"$notes" ||
  fail "the search does not find First Steps alone: $notes"
grep -q '{"viewer": {"name": "First Steps", "likes": 1, "liked": true}}' <<<"$notes" ||
  fail "the viewer does not show B's like: $notes"
# The run was won and ends on the finish screen with the board open: B's row first.
score=$(field "$first" 'd["leaderboard"][0]["score"]')
[ "$(field "$first" 'd["leaderboard"]')" = "[{\"place\": 1, \"name\": \"You\", \"score\": $score}]" ] && [ "$score" -gt 0 ] ||
  fail "B's run is not first on the board: $first"

# A sees its level as its own, with B's like counted; its own like is refused.
id=$(sed -n 's/.*"identityId" *: *"\([^"]*\)".*/\1/p' "$work/A/id.cache")
key="levels/$id/FirstSteps.lvl"
own=$("$tamble" --headless --frame-time 0.02 --data-dir "$work/A" --cloud-dir "$work/C" \
  --ui-script "$here/browse_play_like_own.json" --print-state 2>"$work/A.log") || fail "A's run: exit status $?"
case "$own" in *'"errors"'*) fail "A's run broke: $own" ;; esac
[ "$(field "$own" 'd["viewer"]')" = '{"name": "First Steps", "likes": 1, "liked": false}' ] ||
  fail "A does not see B's like: $own"
"$tamble" --play-online "$key" --like --data-dir "$work/A" --cloud-dir "$work/C" >/dev/null 2>"$work/A.log" ||
  fail "A's online play: $(tail -3 "$work/A.log")"
rows=$("$tamble" --browse CREATION_DATE --data-dir "$work/A" --cloud-dir "$work/C" 2>"$work/A.log") ||
  fail "listing: $(tail -3 "$work/A.log")"
grep -q "\"uuid\":\"$key\",\"name\":\"First Steps\",\"creatorUsername\":\"[^\"]*\",\"likes\":1,\"plays\":1," <<<"$rows" ||
  fail "the cloud does not count B's like and play alone: $rows"

# Again from nothing, in a smaller window.
again="$(road again.png 900x600)"
layout_whole "$again" 900x600
# The run's time is measured as it was played, and a loaded machine may
# shift it by a frame or two: the score is compared apart.
masked() { sed 's/"score":[0-9]*/"score":N/g' <<<"$1"; }
[ "$(masked "$again")" = "$(masked "$first")" ] || fail "two fresh road runs differ in $(python3 -c '
import json, sys
a, b = (json.loads(line) for line in sys.argv[1:])
print([key for key in {**a, **b} if a.get(key) != b.get(key)])' "$first" "$again"): $first / $again"
# The finish screen with the board open, as a player sees it.
[ -s "$work/first.png" ] || fail "no screenshot written"
python3 "$here/../png_match.py" "$work/first.png" "$here/reference/finish_leaderboard.png"
python3 "$here/../png_match.py" "$work/again.png" "$here/reference/finish_leaderboard_900x600.png"
echo "browse_play_like: $first"
