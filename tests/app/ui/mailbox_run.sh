#!/usr/bin/env bash
# A fresh player, then a message of 50 GOLD put into the player's mailbox on
# the cloud's side: the home page starts with the mailbox mark on, the
# mailbox (opened by name: a fresh player's home shows the daily levels over
# its side buttons) claims the message, the reward shown is tapped away, it
# deletes the message, and the state shows 50 more
# GOLD and an empty mailbox; a second run on the same data folder finds no
# message and the same GOLD.
# Usage: mailbox_run.sh PATH_TO_TAMBLE PATH_TO_POST_MESSAGE
set -euo pipefail
tamble="$1"
post="$2"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

run() {
  "$tamble" --headless --frame-time 0.02 --data-dir "$work/data" --ui-script "$here/$1" --print-state --frames 3000 \
    2>/dev/null || fail "$1: exit status $?"
}
gold() { python3 -c 'import json,sys; print(json.loads(sys.argv[1])["currencies"]["GOLD"])' "$1"; }
mailbox() { python3 -c 'import json,sys; print(json.dumps(json.loads(sys.argv[1])["mailbox"]))' "$1"; }

start="$(run mailbox_start.json)"
[ "$(mailbox "$start")" = "[]" ] || fail "a fresh player has mail: $start"
"$post" "$work/data/cloud" "$work/data" \
  '{"Title": "A gift from the makers", "FromUsername": "Tamble", "Text": "Thank you for drawing with us!",
    "SentOn": "2026-12-20T10:00:00Z", "Rewards": {"GOLD": 50}}' >/dev/null || fail "the message was not put in"
claimed="$(run mailbox.json)"
case "$claimed" in *'"errors"'*) fail "the road broke: $claimed" ;; esac
[ "$(mailbox "$claimed")" = "[]" ] || fail "the message is still there: $claimed"
[ "$(gold "$claimed")" -eq "$(( $(gold "$start") + 50 ))" ] || fail "not 50 more GOLD: $start / $claimed"
again="$(run mailbox_start.json)"
[ "$(mailbox "$again")" = "[]" ] || fail "the deleted message came back: $again"
[ "$(gold "$again")" -eq "$(gold "$claimed")" ] || fail "the GOLD changed on the second run: $claimed / $again"
echo "mailbox road: $claimed"
