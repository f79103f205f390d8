#!/usr/bin/env bash
# Runs the new-blueprint wizard in the editor headless from its UI script:
# the gallery is chosen, drawing.png picked in the desktop chooser, the
# top-left crop handle dragged inwards and the crop cancelled. The run must
# report the wizard FAILED after passing the crop page, leave the project
# with exactly the resources it opened with, and its screenshot of the
# crop page must match tests/app/reference/wizard_crop.png; in a window the
# run prints the same state. The run without a script logs no error.
# Usage: wizard_crop_run.sh PATH_TO_TAMBLE
set -euo pipefail
source "$(dirname "$0")/edit_run_common.sh" "$1"
opened=$(run plain) || fail "plain run: exit status $?"
# Opening the level in the editor and leaving it again is clean.
if grep -q '^Error:' "$work/plain.err"; then fail "the plain run logged errors: $(grep '^Error:' "$work/plain.err" | sort -u)"; fi
state=$(run wizard --ui-script "$here/ui/wizard_crop.json" --screenshot "$work/crop.png") \
  || fail "wizard run: exit status $? ($(tail -3 "$work/wizard.err"))"
case "$state" in *'"reports":[{"page":"CreateBlueprint","state":"FAILED"}]'*) ;; *) fail "no FAILED report: $state" ;; esac
case "$state" in *'"SelectionPhotoOrigin","ImportPhotoTab","CropTab"'*) ;; *) fail "the crop page was not passed: $state" ;; esac
# The level came in as an advanced project of the store, opened from there.
case "$state" in *'"stored":["My Project"]'*) ;; *) fail "the level was not stored as a project: $state" ;; esac
project() { sed 's/.*"project"://' <<<"$1"; }
[ "$(project "$state")" = "$(project "$opened")" ] || fail "the project changed: $(project "$state")"
python3 "$here/png_match.py" "$work/crop.png" "$here/reference/wizard_crop.png" || fail "screenshot differs"
# In a window (when a virtual display can be had) the same state is printed.
if command -v xvfb-run >/dev/null; then
  windowed=$(SDL_AUDIODRIVER=dummy xvfb-run -a "$tamble" --frame-time 0.02 --data-dir "$work/window" \
    --edit "$here/../../assets/levels/FirstSteps" --pictures "$here/ui" --ui-script "$here/ui/wizard_crop.json" \
    --print-state 2>/dev/null) || fail "window run: exit status $?"
  [ "$windowed" = "$state" ] || fail "the window printed another state: $windowed"
fi
echo "wizard_crop_run: ok"
