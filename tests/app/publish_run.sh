#!/usr/bin/env bash
# Publishes the shipped level FirstSteps headless through the embedded cloud:
# it must pass moderation, its level file and thumbnail must lie under the
# player's own prefixes with the reported MD5, and a name with markup must be
# refused with nothing left behind.
# Usage: publish_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
here="$(cd "$(dirname "$0")" && pwd)"
level="$here/../../assets/levels/FirstSteps"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

line=$("$tamble" --publish "$level" --name "First Steps" --data-dir "$work/data" 2>"$work/log") ||
  fail "exit status $?: $(tail -5 "$work/log")"
case "$line" in *'"passedModeration":true'*) ;; *) fail "not passed: $line" ;; esac
id=$(sed -n 's/.*"identityId" *: *"\([^"]*\)".*/\1/p' "$work/data/id.cache")
[ -n "$id" ] || fail "no identity in the identity cache"
case "$line" in *"\"uuid\":\"levels/$id/FirstSteps.lvl\""*) ;; *) fail "not the player's key: $line" ;; esac
file="$work/data/cloud/levels/$id/FirstSteps.lvl"
[ -f "$file" ] || fail "no level file under the player's prefix"
[ -f "$work/data/cloud/thumbnails/$id/FirstSteps.jpg" ] || fail "no thumbnail under the player's prefix"
md5=$(md5sum "$file" | cut -d' ' -f1 | tr a-f A-F)
case "$line" in *"\"md5\":\"$md5\""*) ;; *) fail "md5 is not the file's ($md5): $line" ;; esac

if refused=$("$tamble" --publish "$level" --name "<b>x</b>" --data-dir "$work/other" 2>/dev/null); then
  fail "markup passed: $refused"
fi
case "$refused" in *'BadName.'*) ;; *) fail "not refused for its name: $refused" ;; esac
other=$(sed -n 's/.*"identityId" *: *"\([^"]*\)".*/\1/p' "$work/other/id.cache")
[ ! -e "$work/other/cloud/levels/$other" ] || [ -z "$(ls -A "$work/other/cloud/levels/$other")" ] ||
  fail "a refused level was left behind"
echo "publish_run: ok ($line)"
