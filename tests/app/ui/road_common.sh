# Sourced by the headless roads of this folder (after set -euo
# pipefail): with the path of tamble in $1 it sets tamble, here,
# levels (the shipped levels), work (removed at exit), fail and field;
# `field JSON EXPR` prints EXPR of the parsed JSON `d` as JSON;
# `publish LEVEL NAME` publishes the stored level as NAME for player A of
# the cloud $work/C and prints its line; `copy_level NAME` stores the
# shipped first level as $work/NAME.
tamble="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
levels="$here/../../../assets/levels"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
field() { python3 -c 'import json,sys; d=json.loads(sys.argv[1]); print(json.dumps(eval(sys.argv[2], {}, {"d": d})))' "$1" "$2"; }
publish() {
  "$tamble" --publish "$1" --name "$2" --data-dir "$work/A" --cloud-dir "$work/C" 2>"$work/publish.log" ||
    fail "publishing $2: $(tail -3 "$work/publish.log")"
}
copy_level() {
  cp "$levels/FirstSteps_json.txt" "$work/${1}_json.txt"
  cp "$levels/FirstSteps_binary.txt" "$work/${1}_binary.txt"
}
