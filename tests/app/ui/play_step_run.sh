#!/usr/bin/env bash
# Scripted runs play levels through the play page's on-screen buttons: the
# story's first level (a shared level, downloaded from the cloud) is won
# from the main menu, the editor's play test of the shipped first level is
# won, an input that never moves fails the run with its reason, and a
# script that wins the story level and ends with a wait sees its game end.
# Usage: play_step_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

line=$("$tamble" --headless --frame-time 0.02 --data-dir "$work/D" --cloud-dir "$work/C" \
  --ui-script "$here/play_step.json" --print-state 2>"$work/won.log") || fail "story play: exit $?: $(tail -3 "$work/won.log")"
case "$line" in *'"errors"'*) fail "story play: $line" ;; esac
case "$line" in *'"PlayManager"'*) ;; *) fail "the story level did not play: $line" ;; esac

"$tamble" --headless --frame-time 0.02 --data-dir "$work/E" --edit "$here/../../../assets/levels/FirstSteps" \
  --ui-script "$here/play_step_edit.json" --print-state >"$work/edit.out" 2>"$work/edit.log" ||
  fail "editor play test: exit $?: $(grep -- '--edit:' "$work/edit.log" | tail -3)"

if lost=$("$tamble" --headless --frame-time 0.02 --data-dir "$work/F" --cloud-dir "$work/C" \
  --ui-script "$here/play_step_lost.json" --print-state 2>"$work/lost.log"); then
  fail "an idle input won: $lost"
fi
case "$lost" in *'"play idle_input.json: not won"'*) ;; *) fail "no reason for the lost play: $lost" ;; esac
# A script's last wait is waited out: the finish of the won story level ends its game and says so.
"$tamble" --headless --frame-time 0.02 --data-dir "$work/G" --cloud-dir "$work/C" \
  --ui-script "$here/story_finish.json" --print-state >"$work/finish.out" 2>"$work/finish.log" ||
  fail "story finish: exit $?: $(tail -3 "$work/finish.log")"
grep -q '"game_end"' "$work/G/analytics_events.jsonl" ||
  fail "no game_end after the story level's last wait: $(cat "$work/finish.out")"
echo "play_step: won from the story and from the editor, the idle input refused, the finish waited out"
