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

# The level loader's sample as a stored pair: a 4-byte length, the
# document, the blobs.
sample="$here/../fuzz/corpus/LevelLoader/sample_level"
length=$(od -An -tu4 -N4 "$sample" | tr -d ' ')
tail -c +5 "$sample" | head -c "$length" > "$work/level_json.txt"
tail -c +$((5 + length)) "$sample" | gzip -c > "$work/level_binary.txt"
echo '{"events": [{"time": 0.2, "press": "right"}, {"time": 0.6, "release": "right"}]}' > "$work/input.json"

out=$("$tamble" --play "$work/level" --seconds 1 --input "$work/input.json" --data-dir "$work/data" 2>/dev/null) \
  || fail "exit status $?"
[ "$(printf '%s\n' "$out" | wc -l)" = 1 ] || fail "more than one line: $out"
case "$out" in *'"outcome":"running"'*'"ticks":50,'*'"scriptSteps":25,'*) ;; *) fail "unexpected report: $out" ;; esac

if out=$("$tamble" --play "$work/missing" --data-dir "$work/data" 2>/dev/null); then fail "a missing level played"; fi
case "$out" in *'"outcome":"error"'*) ;; *) fail "unexpected report for a missing level: $out" ;; esac
"$tamble" --seconds 1 >/dev/null 2>&1 && fail "--seconds without --play accepted"
echo "play_run: ok"
