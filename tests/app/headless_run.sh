#!/usr/bin/env bash
# Runs the tamble program headless and checks what it leaves in its data
# folder: the log file's form, and a damaged settings file handled at start.
# Usage: headless_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The log without its byte-order mark.
body() { sed '1s/^\xEF\xBB\xBF//' "$1"; }

# Every entry: a header line, stack lines, an empty line.
check_entries() {
  awk '
    BEGIN { state = "header" }
    NR == 1 { sub(/^\xef\xbb\xbf/, "") }
    state == "header" {
      if ($0 !~ /^(Error|Assert|Warning|Log|Exception)\[([0-9][0-9]:[0-9][0-9]:[0-9][0-9]\|[0-9]+|THREAD)\]: /) {
        print "bad header at line " NR ": " $0; exit 1
      }
      state = "stack"; next
    }
    state == "stack" && $0 == "" { state = "header"; next }
    state == "stack" && $0 !~ /^  at / { print "bad stack line at line " NR ": " $0; exit 1 }
    END { if (state != "header") { print "last entry not closed"; exit 1 } }
  ' "$1" || fail "malformed entries in $1"
}

# 1. A plain headless run of 120 frames.
data="$work/run"
"$tamble" --headless --frames 120 --data-dir "$data" 2>/dev/null || fail "exit status $?"
[ -f "$data/log.txt" ] || fail "no log.txt"
[ "$(head -c 3 "$data/log.txt" | od -An -tx1 | tr -d ' \n')" = "efbbbf" ] || fail "log.txt does not begin with the byte-order mark"
check_entries "$data/log.txt"
body "$data/log.txt" | grep '^Log\[00:00:00|0\]: tamble: Running headless\.$' >/dev/null || fail "no start entry"
# The run keeps the clock's own pace, so a loaded machine may take longer.
body "$data/log.txt" | grep '^Log\[[0-9][0-9]:[0-9][0-9]:[0-9][0-9]|120\]: tamble: Stopped after 120 frames\.$' >/dev/null ||
  fail "no stop entry"

# 2. A fixed frame time: time and frame in the entries follow it exactly; the
#    log of the earlier run is gone.
"$tamble" --headless --frames 10 --frame-time 0.5 --data-dir "$data" 2>/dev/null || fail "fixed frame time run"
body "$data/log.txt" | grep '^Log\[00:00:05|10\]: tamble: Stopped after 10 frames\.$' >/dev/null || fail "fixed frame time not followed"
if body "$data/log.txt" | grep 'Stopped after 120 frames' >/dev/null; then fail "the previous run's entries are still in the log"; fi
[ "$(ls "$data" | grep -c '^log\.txt')" = "1" ] || fail "temporary log files left behind"

# 3. A damaged preferences file: kept aside, a warning, an empty store, exit 0
#    (the settings are read by the start-up routine, a few frames in).
damaged="$work/damaged"
mkdir -p "$damaged"
printf '{"playerPrefs": "{\\"MusicEnabled\\": ' > "$damaged/preferences.json"
"$tamble" --headless --frames 10 --frame-time 0.02 --data-dir "$damaged" 2>/dev/null || fail "damaged preferences run"
body "$damaged/log.txt" | grep '^Warning\[.*\]: Platform\.Engine\.Preferences\.Load: The preferences file (.*) was ignored because' >/dev/null \
  || fail "no warning about the damaged preferences"
ls "$damaged" | grep '^preferences\.json\.corrupt-' >/dev/null || fail "the damaged preferences were not kept aside"

# 4. Damaged settings inside good preferences: the same for the settings store.
settings="$work/settings"
mkdir -p "$settings"
printf '{"playerPrefs": "[\\"not an object\\"]", "first_active": 1}' > "$settings/preferences.json"
"$tamble" --headless --frames 10 --frame-time 0.02 --data-dir "$settings" 2>/dev/null || fail "damaged settings run"
body "$settings/log.txt" | grep '^Warning\[.*\]: TambleEngine\.PlayerPrefs\.LoadLocalPlayerPrefs: The stored settings were ignored because it is not a JSON object' >/dev/null || fail "no warning about the damaged settings"
ls "$settings" | grep '^playerPrefs\.corrupt-' >/dev/null || fail "the damaged settings were not kept aside"

# 5. A screenshot of the start-up screen: a PNG of the window's size.
shot="$work/shot.png"
"$tamble" --headless --frames 3 --frame-time 0.016 --screenshot "$shot" --data-dir "$work/shot" 2>/dev/null || fail "screenshot run"
[ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "no PNG written by --screenshot"
[ "$(od -An -tx1 -j16 -N8 "$shot" | tr -d ' \n')" = "00000500000002d0" ] || fail "the screenshot is not 1280 x 720"

# 6. Bad arguments are refused.
if "$tamble" --frames -3 2>/dev/null; then fail "--frames -3 accepted"; fi
if "$tamble" --unknown 2>/dev/null; then fail "--unknown accepted"; fi
if "$tamble" --screenshot 2>/dev/null; then fail "--screenshot without a file accepted"; fi
echo "headless run checks passed"
