#!/usr/bin/env bash
# The road of the whole game, headless, on one cloud: player A publishes the
# shipped first level as "First Steps" and two more levels; player B opens
# Play, walks the newest, most liked, hot and own lists (own: none), finds
# "First Steps" by its name, likes it, plays and wins it through the play
# page's on-screen buttons and ends on the finish screen with the
# leaderboard open, its own row first. A then finds the level with B's like
# and play counted, sees it as its own (unpublish, no like), and a like of
# it by A is refused by the cloud. Two fresh road runs print the same lines.
# Usage: browse_play_like_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
here="$(cd "$(dirname "$0")" && pwd)"
levels="$here/../../../assets/levels"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
field() { python3 -c 'import json,sys; d=json.loads(sys.argv[1]); print(json.dumps(eval(sys.argv[2], {}, {"d": d})))' "$1" "$2"; }

publish() {
  "$tamble" --publish "$1" --name "$2" --data-dir "$work/A" --cloud-dir "$work/C" 2>"$work/publish.log" ||
    fail "publishing $2: $(tail -3 "$work/publish.log")"
}
road() {
  rm -rf "$work/A" "$work/B" "$work/C"
  for name in SecondSteps ThirdSteps; do
    cp "$levels/FirstSteps_json.txt" "$work/${name}_json.txt"
    cp "$levels/FirstSteps_binary.txt" "$work/${name}_binary.txt"
  done
  key=$(publish "$levels/FirstSteps" "First Steps" | sed -n 's/.*"uuid":"\([^"]*\)".*/\1/p')
  [ -n "$key" ] || fail "First Steps was not published"
  publish "$work/SecondSteps" "Second Steps" >/dev/null
  publish "$work/ThirdSteps" "Hill Climb" >/dev/null
  "$tamble" --headless --frame-time 0.02 --data-dir "$work/B" --cloud-dir "$work/C" \
    --ui-script "$here/browse_play_like.json" --print-state 2>"$work/B.log" || fail "B's road: exit status $?"
}

first="$(road)"
case "$first" in *'"errors"'*) fail "B's road broke: $first" ;; esac
# The four lists: the newest, the most liked and the hot ones show A's three
# levels first; B has none of its own.
notes="$(field "$first" 'd["notes"]')"
for order in CREATION_DATE LIKES HOTNESS; do
  grep -q "{\"order\": \"$order\", \"levels\": \[\"Hill Climb\", \"Second Steps\", \"First Steps\"" <<<"$notes" ||
    fail "the $order list does not show A's levels: $notes"
done
grep -q '{"order": "MINE", "levels": \[\], "message": "No levels found :'"'"'("}' <<<"$notes" ||
  fail "B's own list is not empty: $notes"
grep -q '{"order": "CREATION_DATE", "levels": \["First Steps"\]}' <<<"$notes" ||
  fail "the search does not find First Steps alone: $notes"
[ "$(field "$first" 'd["viewer"]')" = '{"name": "First Steps", "likes": 1, "liked": true}' ] ||
  fail "the like is not shown: $first"
