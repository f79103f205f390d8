#!/usr/bin/env bash
# A player publishes a level (kept among their projects), then, with the
# clock in the fixture contest's submission phase, opens the contest page
# by name (the daily levels cover the home's side buttons), presses its
# submit button, picks the project on the project selection and confirms: the cloud takes the entry, the page says so and its count reads
# one of three.
# Usage: contest_submit_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
here="$(cd "$(dirname "$0")" && pwd)"
levels="$here/../../../assets/levels"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

published=$("$tamble" --publish "$levels/FirstSteps" --name "First Steps" --keep-project --data-dir "$work/data" \
  --cloud-dir "$work/cloud" 2>"$work/publish.log") || fail "publish: $published ($(tail -3 "$work/publish.log"))"
case "$published" in *'"passedModeration":true'*) ;; *) fail "not published: $published" ;; esac

run() {
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$tamble" --headless --frame-time 0.02 --frames 4000 \
    --data-dir "$work/data" --cloud-dir "$work/cloud" --utc-now 2027-06-01T00:00:00Z \
    --ui-script "$here/contest_submit.json" --print-state 2>"$work/$1.log" || fail "run $1: exit status $?"
}
state="$(run first)"
case "$state" in *'"EventTab","EventProjectSelection","EventTab"'*) ;;
  *) fail "not through the project selection: $state" ;; esac
case "$state" in *'Successfully submitted level: First Steps.'*) ;; *) fail "no success dialog: $state" ;; esac
case "$state" in *'"contest":{"id":11,"phase":"Submission","entries":"Your Submissions: 1 / 3"}'*) ;;
  *) fail "the entry is not counted: $state" ;; esac
echo "contest_submit: First Steps entered contest 11"
