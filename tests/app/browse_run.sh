#!/usr/bin/env bash
# Publishes the shipped level FirstSteps headless, then lists the newest
# levels on the same cloud: the line holds the published level's row.
# Usage: browse_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
here="$(cd "$(dirname "$0")" && pwd)"
level="$here/../../assets/levels/FirstSteps"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$tamble" --publish "$level" --name "First Steps" --data-dir "$work/data" >"$work/published" 2>"$work/log" ||
  fail "publish failed: $(tail -5 "$work/log")"
line=$("$tamble" --browse CREATION_DATE --data-dir "$work/data" 2>"$work/log") ||
  fail "exit status $?: $(tail -5 "$work/log")"
id=$(sed -n 's/.*"identityId" *: *"\([^"]*\)".*/\1/p' "$work/data/id.cache")
case "$line" in *"\"uuid\":\"levels/$id/FirstSteps.lvl\""*) ;; *) fail "the level is not listed: $line" ;; esac
case "$line" in *'"name":"First Steps"'*) ;; *) fail "the name is not decoded: $line" ;; esac
if "$tamble" --browse NOSUCHORDER --data-dir "$work/data" >/dev/null 2>&1; then fail "an unknown order passed"; fi
echo "browse_run: ok ($line)"
