#!/usr/bin/env bash
# The profile walked headless: a first run signs the player in; the cloud's
# record then holds "First Victory" reached and not claimed (the test's
# cloud fixture); the second run enters the profile, pages through the
# achievement pages and claims it. The analytics file holds the second page
# and the claim, and the state line the 50 GOLD the cloud granted.
# Usage: profile_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v sqlite3 >/dev/null || { echo "sqlite3 is not installed: the profile walk is skipped"; exit 0; }

"$tamble" --headless --frame-time 0.02 --frames 200 --data-dir "$work/d" >/dev/null 2>&1 || fail "first run: exit status $?"
db="$work/d/cloud/cloud.sqlite"
sqlite3 "$db" "UPDATE items SET body = json_set(body, '\$.achievements',
  json('{\"M\":{\"2110\":{\"M\":{\"progress\":{\"N\":\"1\"},\"completiondate\":{\"S\":\"0\"}}}}}'))
  WHERE tbl = 'KQ_Users';" || fail "cannot seed the cloud's record"

state="$("$tamble" --headless --frame-time 0.02 --data-dir "$work/d" --ui-script "$here/profile.json" --print-state \
  2>/dev/null)" || fail "second run: exit status $?"
events="$work/d/analytics_events.jsonl"
grep -q '"AchievementProfile1"' "$events" || fail "no AchievementProfile1 page change in the analytics file"
grep -q '"achievement_claim"' "$events" || fail "no achievement_claim event in the analytics file"
case "$state" in
  *'"errors"'*) fail "the script failed: $state" ;;
  *'"currencies":{"GOLD":150,'*) ;;
  *) fail "the claim's 50 GOLD are not in the state: $state" ;;
esac
echo "profile: $state"
