#!/usr/bin/env bash
# The whole online road on one machine: player A publishes the shipped
# FirstSteps level; player B (another data folder on the same cloud folder)
# lists it first among the newest, plays it online with its input script
# and likes it: the download's MD5 is checked, the run is won and the
# level's board holds B's entry; the list then shows one like, one play and
# one win, and a second play within ten minutes adds no play.
# Usage: play_online_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
here="$(cd "$(dirname "$0")" && pwd)"
level="$here/../../assets/levels/FirstSteps"
input="$here/../../assets/levels/FirstSteps_input.json"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v python3 >/dev/null || { echo "play_online_run: skipped (no python3 to read the lines)"; exit 0; }
cloud=(--cloud-dir "$work/cloud")
field() { python3 -c 'import json, sys; print(json.dumps(eval("json.loads(sys.argv[1])" + sys.argv[2])))' "$1" "$2"; }

"$tamble" --publish "$level" --name "First Steps" --data-dir "$work/A" "${cloud[@]}" >"$work/published" 2>"$work/log" ||
  fail "publish failed: $(tail -5 "$work/log")"
uuid=$(field "$(cat "$work/published")" '["uuid"]' | tr -d '"')
listed=$("$tamble" --browse CREATION_DATE --data-dir "$work/B" "${cloud[@]}" 2>"$work/log") ||
  fail "browse failed: $(tail -5 "$work/log")"
[ "$(field "$listed" '[0]["uuid"]' | tr -d '"')" = "$uuid" ] || fail "the level is not listed first: $listed"

played=$("$tamble" --play-online "$uuid" --input "$input" --like --data-dir "$work/B" "${cloud[@]}" 2>"$work/log") ||
  fail "play-online failed: $played $(tail -5 "$work/log")"
[ "$(field "$played" '["md5Checked"]')" = true ] || fail "the download was not checked: $played"
[ "$(field "$played" '["outcome"]')" = '"victory"' ] || fail "the run was not won: $played"
b=$(sed -n 's/.*"identityId" *: *"\([^"]*\)".*/\1/p' "$work/B/id.cache")
[ "$(field "$played" '["board"][0]["userID"]')" = "\"$b\"" ] || fail "the board does not hold B's entry: $played"
[ "$(field "$played" '["board"][0]["own"]')" = true ] || fail "B's entry is not B's own row: $played"
[ "$(field "$played" '["board"][0]["score"]')" = "$(field "$played" '["score"]')" ] || fail "the board's score: $played"

counts() { field "$("$tamble" --browse CREATION_DATE --data-dir "$work/B" "${cloud[@]}" 2>/dev/null)" '[0]'; }
after=$(counts)
for want in '"likes": 1' '"plays": 1' '"wins": 1'; do
  case "$after" in *"$want"*) ;; *) fail "not $want after the play: $after" ;; esac
done

again=$("$tamble" --play-online "$uuid" --input "$input" --data-dir "$work/B" "${cloud[@]}" 2>"$work/log") ||
  fail "the second play-online failed: $again $(tail -5 "$work/log")"
[ "$(field "$again" '["outcome"]')" = '"victory"' ] || fail "the second run was not won: $again"
[ "$(field "$again" '["board"][0]["userID"]')" = "\"$b\"" ] || fail "the second board lost B's entry: $again"
second=$(counts)
case "$second" in *'"plays": 1'*) ;; *) fail "a second play within ten minutes was counted: $second" ;; esac
case "$second" in *'"likes": 1'*) ;; *) fail "the like changed: $second" ;; esac
echo "play_online_run: ok ($after)"
