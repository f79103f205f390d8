#!/usr/bin/env bash
# A UI script taps only what a person could: with the settings panel open
# over the home page, a tap on the shop button behind it is refused with an
# error naming the button, the run fails, and the shop is never entered.
# Usage: tap_refused_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

status=0
state=$(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$tamble" --headless --frame-time 0.02 --frames 3000 \
  --data-dir "$work/data" --cloud-dir "$work/cloud" --ui-script "$here/tap_refused.json" --print-state \
  2>"$work/err") || status=$?
[ "$status" -ne 0 ] || fail "the run succeeded: $state"
case "$state" in *'"errors":["cannot tap shopButton: it is covered at its centre by '*) ;;
  *) fail "no refusal naming shopButton: $state" ;; esac
case "$state" in *'"ShopTab"'*) fail "the shop was entered: $state" ;; esac
echo "tap refused: $state"
