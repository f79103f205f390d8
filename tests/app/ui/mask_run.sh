#!/usr/bin/env bash
# The classic map's draw tool headless: a new classic project's map is
# built from the camera picture tests/app/ui/drawing.png, the draw tool
# opened from the toolbar, one stroke painted and one erased across the
# platform, and the drawing confirmed. The state must hold the confirm
# question, return to the classic editing page, and the map's outlines must
# differ from those of the same map built without the strokes
# (classic_map.json). The screenshot taken mid-edit (highlight, mask and
# brush) must match tests/app/ui/reference/mask_edit.png. In a real X
# window (Xvfb, where installed) the same state is printed.
# Usage: mask_run.sh PATH_TO_TAMBLE
set -euo pipefail
source "$(dirname "$0")/classic_run_common.sh"
masked=$(run mask "$here/mask.json" --screenshot "$work/mask.png") || fail "mask run: $(tail -3 "$work/mask.err")"
plain=$(run plain "$here/classic_map.json") || fail "plain run: $(tail -3 "$work/plain.err")"
python3 - "$masked" "$plain" <<'PY' || fail "state: $masked"
import json, sys
masked, plain = json.loads(sys.argv[1]), json.loads(sys.argv[2])
assert "Are you satisfied with your drawings?" in masked["dialogs"], masked["dialogs"]
pages = masked["pages"]
assert pages[-2:] == ["GeometryConfigTab", "WorldEditorClassic"], pages
def outline(state):
    return next(i for i in state["project"]["instances"] if i["blueprint"] == "MyClassicMapBlueprint")["outlinePoints"]
assert outline(masked) != outline(plain), (outline(masked), outline(plain))
PY
if command -v xvfb-run >/dev/null; then
  windowed=$(xvfb-run -a -s "-screen 0 1280x720x24" env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$tamble" \
    --frame-time 0.02 --data-dir "$work/window" --edit-new classic --camera "$here/drawing.png" \
    --ui-script "$here/mask.json" --print-state 2>"$work/window.err") || fail "window run: $(tail -3 "$work/window.err")"
  grep -q "Running in a window" "$work/window.err" || fail "no window: $(tail -3 "$work/window.err")"
  [ "$windowed" = "$masked" ] || fail "the window printed another state: $windowed"
fi
python3 "$here/../png_match.py" "$work/mask.png" "$here/reference/mask_edit.png" || fail "screenshot differs"
echo "mask run: ok"
