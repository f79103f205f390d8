#!/usr/bin/env bash
# Plays a stored level headless through the level runner and checks its
# report: one JSON line on stdout, the whole play time run, and errors
# reported as such with a failing exit status.
# Usage: play_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The shipped level as a stored pair of its own.
cp "$here/../../assets/levels/FirstSteps_json.txt" "$work/level_json.txt"
cp "$here/../../assets/levels/FirstSteps_binary.txt" "$work/level_binary.txt"
echo '{"events": [{"time": 0.2, "press": "right"}, {"time": 0.6, "release": "right"}]}' > "$work/input.json"

out=$("$tamble" --play "$work/level" --seconds 1 --input "$work/input.json" --data-dir "$work/data" 2>/dev/null) \
  || fail "exit status $?"
[ "$(printf '%s\n' "$out" | wc -l)" = 1 ] || fail "more than one line: $out"
case "$out" in *'"outcome":"running"'*'"ticks":50,'*'"scriptSteps":25,'*) ;; *) fail "unexpected report: $out" ;; esac

if out=$("$tamble" --play "$work/missing" --data-dir "$work/data" 2>/dev/null); then fail "a missing level played"; fi
case "$out" in *'"outcome":"error"'*) ;; *) fail "unexpected report for a missing level: $out" ;; esac
# A level that is not UTF-8 (the refusal quotes its bytes) and one whose
# binary half is not gzip: an error line, never an abort.
printf '\xff\xfe{\x00}\x00' > "$work/wide_json.txt"
cp "$work/level_json.txt" "$work/packed_json.txt"
printf 'not gzip' > "$work/packed_binary.txt"
for broken in wide packed; do
  status=0
  out=$("$tamble" --play "$work/$broken" --data-dir "$work/data" 2>/dev/null) || status=$?
  [ "$status" = 1 ] || fail "exit status $status for the $broken level"
  [ "$(printf '%s\n' "$out" | wc -l)" = 1 ] || fail "more than one line: $out"
  case "$out" in '{"outcome":"error","error":'*'}') ;; *) fail "unexpected report for the $broken level: $out" ;; esac
done
"$tamble" --seconds 1 >/dev/null 2>&1 && fail "--seconds without --play accepted"
echo "play_run: ok"
