#!/usr/bin/env bash
# A player opens Play headless, opens the fourth card of the first row in
# the viewer and likes it: the viewer shows one like, liked; another player
# on the same cloud then lists that level with the like counted, and a
# second fresh run prints the same line.
# Usage: browse_like_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

run() {
  "$tamble" --headless --frame-time 0.02 --data-dir "$work/$1" --cloud-dir "$work/C" \
    --ui-script "$here/browse_like.json" --print-state 2>"$work/$1.log" || fail "run $1: exit status $?"
}
first="$(run B)"
name=$(sed -n 's/.*"viewer":{"name":"\([^"]*\)".*/\1/p' <<<"$first")
[ -n "$name" ] || fail "no level viewed: $first"
case "$first" in *'"pages":["MenuSelectionTab","MainMenuTab","LevelBrowser","LevelViewer"]'*) ;;
  *) fail "unexpected pages: $first" ;; esac
case "$first" in *"\"viewer\":{\"name\":\"$name\",\"likes\":1,\"liked\":true}"*) ;;
  *) fail "the first like is not counted: $first" ;; esac
rows=$("$tamble" --browse LIKES --data-dir "$work/A" --cloud-dir "$work/C" 2>"$work/A.log") ||
  fail "listing: $(tail -3 "$work/A.log")"
case "$rows" in *"\"name\":\"$name\",\"creatorUsername\":"*) ;; *) fail "$name is not listed: $rows" ;; esac
grep -q "\"name\":\"$name\",\"creatorUsername\":\"[^\"]*\",\"likes\":1," <<<"$rows" ||
  fail "the cloud did not count the like: $rows"
rm -rf "$work/B" "$work/A" "$work/C"
again="$(run B)"
[ "$again" = "$first" ] || fail "two fresh runs differ: $first / $again"
echo "browse_like: $name liked once"
