#!/usr/bin/env bash
# Checks the tutorial flows headless: the shipped ones end with a JSON line
# of no problems and status 0; a broken fixture flow lists its self-check
# texts and fails.
# Usage: check_flows_run.sh PATH_TO_TAMBLE SOURCE_DIR
set -euo pipefail
tamble="$1"
source_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$("$tamble" --headless --check-flows --data-dir "$work/data" 2>/dev/null) || fail "shipped flows: exit status $?"
last=$(printf '%s\n' "$out" | tail -n 1)
printf '%s\n' "$last" | grep -Eq '^\{"flows":[1-9][0-9]*,"actions":[1-9][0-9]*,"problems":0,"unimplemented":\[\]\}$' || fail "last line: $last"

fixture="$source_dir/tests/progression/Tutorials/fixtures/broken_flow.json"
if out=$("$tamble" --headless --check-flows "$fixture" --data-dir "$work/data" 2>/dev/null); then
  fail "a broken flow passed"
fi
for text in "Empty statement key, index: 0." "Null event." "Event not connected to this state. (ELSEWHERE)" \
            "Value was used on two or more statements."; do
  grep -qF -- "$text" <<<"$out" || fail "missing: $text"
done
[ "$(printf '%s\n' "$out" | tail -n 1)" = '{"flows":1,"actions":2,"problems":2,"unimplemented":[]}' ] || fail "summary: $out"
echo "check_flows_run: ok"
