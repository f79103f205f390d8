#!/usr/bin/env bash
# Runs the tamble program twice on one data folder and checks the start-up:
# the scenes STARTUP -> ENTRY -> MAINMENU with their load times in the log,
# no error on the way, and the launch events in the analytics sink, where
# "first_active" appears for the first run only.
# Usage: startup_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

data="$work/data"
events="$data/analytics_events.jsonl"
count() { grep -c "\"event\":\"$1\"" "$events" || true; }

check_scenes() {
  local log="$data/log.txt"
  local entry main
  entry="$(grep -m1 -n '^Log\[[^]]*\]: SceneHandler\.LoadAsyncScene (ENTRY): [0-9.e-]* seconds\.$' "$log" | cut -d: -f1)"
  main="$(grep -m1 -n '^Log\[[^]]*\]: SceneHandler\.LoadAsyncScene (MAINMENU): [0-9.e-]* seconds\.$' "$log" | cut -d: -f1)"
  [ -n "$entry" ] || fail "$1: the entry scene's load is not in the log"
  [ -n "$main" ] || fail "$1: the main menu's load is not in the log"
  [ "$entry" -lt "$main" ] || fail "$1: the main menu loaded before the entry scene"
  if grep -q '^\(Error\|Exception\)\[' "$log"; then fail "$1: errors in the log: $(grep '^\(Error\|Exception\)\[' "$log" | head -3)"; fi
}

# 1. The first run, as a player would start it (real time).
"$tamble" --headless --frames 600 --data-dir "$data" 2>/dev/null || fail "first run: exit status $?"
check_scenes "first run"
[ "$(count app_launch)" = 1 ] || fail "first run: app_launch $(count app_launch) times"
[ "$(count first_active)" = 1 ] || fail "first run: first_active $(count first_active) times"
[ "$(count game_loaded)" = 1 ] || fail "first run: game_loaded $(count game_loaded) times"
grep '"event":"game_loaded"' "$events" | grep '"to_welcome_scene":"No"' >/dev/null || fail "game_loaded without to_welcome_scene No"
grep '"event":"game_loaded"' "$events" | grep '"duration":[0-9]' >/dev/null || fail "game_loaded without its duration"
grep '"event":"game_loaded"' "$events" | grep '"cognito_id":"us-east-2:' >/dev/null || fail "game_loaded before the guest login"

# 2. A second run on the same data folder (fixed frame time): launched and
#    loaded again, but not first active again.
"$tamble" --headless --frames 600 --frame-time 0.0166 --data-dir "$data" 2>/dev/null || fail "second run: exit status $?"
check_scenes "second run"
[ "$(count app_launch)" = 2 ] || fail "second run: app_launch $(count app_launch) times in all"
[ "$(count first_active)" = 1 ] || fail "second run: first_active sent again"
[ "$(count game_loaded)" = 2 ] || fail "second run: game_loaded $(count game_loaded) times in all"
echo "start-up run checks passed"
