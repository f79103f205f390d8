#!/usr/bin/env bash
# Runs the new-blueprint wizard in the editor headless from its UI script
# through the crop to the colour-sampling page: the green ground and the
# paper are picked on drawing.png and dropped on the two layer cards, a
# card held long enough highlights its layer, and Done saves. The run must
# report the wizard SUCCESS after the geometry pop-up, leave the project
# with one more instance whose blueprint has geometry, and its screenshot
# during the highlight must match tests/app/reference/sampling.png, and
# at 900x600 tests/app/ui/reference/colour_sampling_900x600.png.
# Usage: sampling_run.sh PATH_TO_TAMBLE
set -euo pipefail
source "$(dirname "$0")/edit_run_common.sh" "$1"
opened=$(run plain) || fail "plain run: exit status $?"
state=$(run sampling --ui-script "$here/ui/sampling.json" --screenshot "$work/sampling.png") \
  || fail "sampling run: exit status $? ($(tail -3 "$work/sampling.err"))"
case "$state" in *'"reports":[{"page":"CreateBlueprint","state":"SUCCESS"}]'*) ;; *) fail "no SUCCESS report: $state" ;; esac
case "$state" in *'"CropTab","ColorSamplingNew","WorldEditorAdvanced"'*) ;; *) fail "the sampling page was not passed: $state" ;; esac
case "$state" in *'"dialogs":[],"loading":["Generating Geometry..."]'*) ;; *) fail "no geometry pop-up alone: $state" ;; esac
instances() { python3 -c 'import json, sys; print(json.dumps(json.loads(sys.argv[1])["project"]["instances"]))' "$1"; }
before=$(instances "$opened")
after=$(instances "$state")
python3 - "$before" "$after" <<'PY' || fail "the instances are not the opened ones and one new with geometry: $after"
import json, sys
before, after = json.loads(sys.argv[1]), json.loads(sys.argv[2])
assert after[:len(before)] == before and len(after) == len(before) + 1, (before, after)
assert after[-1]["geometry"] is True and after[-1]["blueprint"] not in {i["blueprint"] for i in before}, after[-1]
PY
python3 "$here/png_match.py" "$work/sampling.png" "$here/reference/sampling.png" || fail "screenshot differs"
# The same page in a 900x600 window: the photo below the step header, both layer cards named.
run small --window-size 900x600 --ui-script "$here/ui/sampling.json" --screenshot "$work/small.png" >/dev/null \
  || fail "900x600 run: exit status $? ($(tail -3 "$work/small.err"))"
python3 "$here/png_match.py" "$work/small.png" "$here/ui/reference/colour_sampling_900x600.png" \
  || fail "the 900x600 screenshot differs"
echo "sampling_run: ok"
