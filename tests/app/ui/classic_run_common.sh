# Sourced by the classic editor's runs (after set -euo pipefail): with the
# path of tamble in $1 it sets tamble, here, work (removed at exit), fail and
# run; `run NAME SCRIPT ARGS...` opens a new classic project headless with
# tests/app/ui/drawing.png as the camera picture, plays the UI script,
# prints its state and keeps its log in $work/NAME.err.
tamble="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
run() {
  SDL_AUDIODRIVER=dummy "$tamble" --headless --frame-time 0.02 --data-dir "$work/$1" --edit-new classic \
    --camera "$here/drawing.png" --ui-script "$2" --print-state "${@:3}" 2>"$work/$1.err"
}
