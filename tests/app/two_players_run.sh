#!/usr/bin/env bash
# Starts the game headless for two players on one machine (two data folders
# sharing one cloud folder), twice each: the first start of each makes its
# own identity and logs in as a new player with the cloud's starting items;
# the second start signs in with the cached identity (no identity request),
# logs in as the same player ("newUser" false) and leaves the player's
# stored data as it was.
# Usage: two_players_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v python3 >/dev/null || { echo "two_players_run: skipped (no python3 to read the cloud)"; exit 0; }

cloud="$work/cloud"
start() {
  SDL_AUDIODRIVER=dummy "$tamble" --headless --frames 300 --frame-time 0.0166 --data-dir "$work/$1" \
    --cloud-dir "$cloud" 2>/dev/null || fail "$1: exit status $?"
  local log="$work/$1/log.txt"
  grep -q 'User\.Login\.Done: ' "$log" || fail "$1: the login did not complete"
  if grep -q '^\(Error\|Exception\)\[' "$log"; then fail "$1: errors in the log: $(grep '^\(Error\|Exception\)\[' "$log" | head -3)"; fi
}
identity() { python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["identityId"])' "$work/$1/id.cache"; }
# The player's stored item in the user table, as the cloud keeps it.
stored() {
  python3 - "$cloud/cloud.sqlite" "$1" <<'PY'
import sqlite3, sys
rows = sqlite3.connect(sys.argv[1]).execute("SELECT body FROM items WHERE tbl = 'KQ_Users' AND hk = ?", ('{"S":"' + sys.argv[2] + '"}',)).fetchall()
print(rows[0][0] if len(rows) == 1 else "missing")
PY
}

for player in alice bob; do
  start "$player"
  log="$work/$player/log.txt"
  grep -q 'No Cached Identity ID' "$log" || fail "$player: first start without an identity request"
  grep -q 'User: A new player' "$log" || fail "$player: first start is not a new player"
done
a="$(identity alice)"
b="$(identity bob)"
[ -n "$a" ] && [ "$a" != "$b" ] || fail "the two players share an identity ($a, $b)"
alice_item="$(stored "$a")"
bob_item="$(stored "$b")"
case "$alice_item" in *'"GOLD"'*) ;; *) fail "alice has no starting gold: $alice_item" ;; esac
[ "$bob_item" != missing ] || fail "bob has no user item"

for player in alice bob; do
  start "$player"
  log="$work/$player/log.txt"
  if grep -q 'No Cached Identity ID' "$log"; then fail "$player: second start asked for an identity"; fi
  grep -q "Cached Identity ID: $(identity "$player")" "$log" || fail "$player: second start under another identity"
  if grep -q 'User: A new player' "$log"; then fail "$player: second start made a new player"; fi
done
[ "$(identity alice)" = "$a" ] && [ "$(identity bob)" = "$b" ] || fail "the identities changed"
[ "$(stored "$a")" = "$alice_item" ] || fail "alice's data changed"
[ "$(stored "$b")" = "$bob_item" ] || fail "bob's data changed"
echo "two_players_run: ok"
