#!/usr/bin/env bash
# Checks the shipped item catalog headless: one JSON line with at least the
# shipped counts, nothing dropped, status 0; an archive with a record that
# cannot be built, or a file that is no archive, fails.
# Usage: check_catalog_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$("$tamble" --headless --check-catalog --data-dir "$work/data" 2>/dev/null) || fail "exit status $?"
[ "$(printf '%s\n' "$out" | wc -l)" = 1 ] || fail "more than one line: $out"
printf '%s\n' "$out" | python3 -c '
import json, sys
line = json.loads(sys.stdin.read())
need = {"Avatar": 12, "AvatarBorder": 6, "Head": 6, "Torso": 6, "Trail": 4, "Theme": 4, "Bundle": 2,
        "StandardAsset": 3}
for tag, count in need.items():
    assert line["tags"].get(tag, 0) >= count, (tag, line["tags"])
assert line["dropped"] == 0, line
assert len(line["version"]) == 32 and line["version"] == line["version"].upper(), line
assert line["records"] >= 80, line
' || fail "unexpected report: $out"

python3 - "$work/bad.zip" <<'PY'
import json, sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("a.json", json.dumps({"Key": "GOLD", "Tags": [], "Type": "CURRENCY", "CustomData": {"asset": ""}}))
    z.writestr("b.json", json.dumps({"Key": "X", "Tags": [], "Type": "METADATA"}))
PY
if out=$("$tamble" --headless --check-catalog "$work/bad.zip" --data-dir "$work/data" 2>/dev/null); then
  fail "a catalog with a broken record passed: $out"
fi
case "$out" in *'"records":1,'*'"dropped":1'*) ;; *) fail "unexpected report for a broken record: $out" ;; esac
printf 'not a zip' > "$work/plain.zip"
if "$tamble" --headless --check-catalog "$work/plain.zip" --data-dir "$work/data" >/dev/null 2>&1; then
  fail "a file that is no archive passed"
fi
echo "check-catalog: ok"
