#!/usr/bin/env bash
# The home page's daily level, played headless from a fresh data folder: its
# card opens the daily level viewer, whose play button loads the level from
# the shipped campaign files and reaches the play page; nothing is looked
# for among the shipped levels by mistake.
# Usage: daily_level_run.sh PATH_TO_TAMBLE
set -euo pipefail
source "$(dirname "$0")/road_common.sh" "$1"

line=$(SDL_AUDIODRIVER=dummy "$tamble" --headless --frame-time 0.02 --data-dir "$work/D" --cloud-dir "$work/C" \
  --ui-script "$here/daily_level.json" --print-state 2>"$work/err.log") || fail "exit $?: $line $(tail -3 "$work/err.log")"
case "$line" in *'"errors"'*) fail "$line" ;; esac
case "$line" in *'"DailyLevelViewer","PlayManager"'*) ;; *) fail "the daily level did not play: $line" ;; esac
if grep -q "No shipped level" "$work/err.log" "$work/D/log.txt" 2>/dev/null; then
  fail "a campaign level was looked for among the shipped levels: $(grep -h "No shipped level" "$work/err.log" | head -1)"
fi
echo "daily level: $line"
