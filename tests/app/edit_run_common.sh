# Sourced by the edit runs' scripts (after set -euo pipefail): with the path
# of tamble in $1 it sets tamble, here, work (removed at exit), fail and run;
# `run NAME ARGS...` opens FirstSteps in the editor headless with the test
# pictures, prints its state and keeps its log in $work/NAME.err.
tamble="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

run() {
  SDL_AUDIODRIVER=dummy "$tamble" --headless --frame-time 0.02 --data-dir "$work/$1" \
    --edit "$here/../../assets/levels/FirstSteps" --pictures "$here/ui" --print-state "${@:2}" 2>"$work/$1.err"
}
