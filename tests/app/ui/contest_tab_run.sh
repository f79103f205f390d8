#!/usr/bin/env bash
# Opens the contest tab headless with the clock in the fixture contest's
# voting phase (by name: a fresh player's home shows the daily levels over
# its side buttons): the tab shows that contest ("contest" in
# the state), and the last frame (cards, phase mark, tier tiles) matches
# tests/app/reference/contest_tab.png.
# Usage: contest_tab_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

state=$(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$tamble" --headless --frame-time 0.0166 --frames 3000 \
  --data-dir "$work/data" --utc-now 2096-12-15T00:00:00Z --ui-script "$here/contest_tab.json" --print-state \
  --screenshot "$work/contest_tab.png" 2>"$work/err") || fail "exit status $? ($(tail -3 "$work/err"))"
case "$state" in *'"EventTab"'*) ;; *) fail "the tab was not entered: $state" ;; esac
case "$state" in *'"contest":{"id":11,"phase":"Validation",'*) ;; *) fail "not the fixture contest: $state" ;; esac
python3 "$here/../png_match.py" "$work/contest_tab.png" "$here/../reference/contest_tab.png" \
  || fail "the contest tab differs"
echo "contest_tab_run: ok"
