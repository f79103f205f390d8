#!/usr/bin/env bash
# Enters the take-photo page in the editor headless from its UI script and
# taps the shutter: with a picture standing in for the camera and without
# a camera (the placeholder shows) the page reports SUCCESS, and the live
# preview matches its reference under tests/app/reference.
# Usage: take_photo_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for source in camera placeholder; do
  if [ "$source" = camera ]; then camera=(--camera "$here/ui/drawing.png"); else camera=(--no-camera); fi
  state=$(SDL_AUDIODRIVER=dummy "$tamble" --headless --frame-time 0.02 --data-dir "$work/$source" \
    --edit "$here/../../assets/levels/FirstSteps" "${camera[@]}" --ui-script "$here/ui/take_photo.json" \
    --print-state --screenshot "$work/$source.png" 2>"$work/$source.err") \
    || fail "$source run: exit status $? ($(tail -3 "$work/$source.err"))"
  case "$state" in *'"reports":[{"page":"TakePhotoTab","state":"SUCCESS"}]'*) ;; *) fail "$source: $state" ;; esac
  # The camera starts behind its pop-up; the placeholder needs none.
  if [ "$source" = camera ]; then
    case "$state" in *'"loading":["Starting Camera..."]'*) ;; *) fail "no camera pop-up: $state" ;; esac
  else
    case "$state" in *'"loading":[]'*) ;; *) fail "a pop-up without a camera: $state" ;; esac
  fi
  python3 "$here/png_match.py" "$work/$source.png" "$here/reference/take_photo_$source.png" \
    || fail "$source: the preview differs"
done
echo "take_photo_run: ok"
