#!/usr/bin/env bash
# Plays FirstSteps headless through the play page and then, through the
# next-level queue, two more shipped levels on the same page: every level is
# won and registered as a play and prints its own line. A queued name that is
# no level, or that is a path, ends on an error line without playing anything
# from outside the shipped levels and the player's projects. With "window",
# the queue plays in a real X window (Xvfb) instead, paced as for a person.
# Usage: play_queue_run.sh PATH_TO_TAMBLE [window]
set -euo pipefail
tamble="$1"
mode="${2:-headless}"
here="$(cd "$(dirname "$0")" && pwd)"
levels="$here/../../assets/levels"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

play() {
  local data="$1"
  shift
  if [ "$mode" = window ]; then
    xvfb-run -a -s "-screen 0 1280x720x24" env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$tamble" \
      --play "$levels/FirstSteps" --play-page --seconds 10 --input "$levels/FirstSteps_input.json" \
      --data-dir "$work/$data" "$@" 2>"$work/$data.log"
    grep -q "Running in a window" "$work/$data.log" || fail "no window: $(tail -n 3 "$work/$data.log")"
    return
  fi
  SDL_AUDIODRIVER=dummy "$tamble" --play "$levels/FirstSteps" --play-page --headless --seconds 10 \
    --input "$levels/FirstSteps_input.json" --data-dir "$work/$data" "$@" 2>/dev/null
}
lines=$(play queue --then FirstSteps --then FirstSteps) || fail "exit status $?"
[ "$(printf '%s\n' "$lines" | wc -l)" -eq 3 ] || fail "not three lines: $lines"
n=0
while IFS= read -r line; do
  n=$((n + 1))
  case "$line" in *'"outcome":"victory"'*) ;; *) fail "level $n not won: $line" ;; esac
  case "$line" in *"\"plays\":$n"*) ;; *) fail "level $n not registered as play $n: $line" ;; esac
  case "$line" in *'"level":"FirstSteps"'*) ;; *) fail "level $n unnamed: $line" ;; esac
done <<<"$lines"
[ "$(grep -c '"game_start"' "$work/queue/analytics_events.jsonl")" -eq 3 ] || fail "not three game_start events"
if [ "$mode" = window ]; then
  echo "play_queue_run: ok in a window"
  exit 0
fi

for name in NoSuchLevel ../levels/FirstSteps; do
  status=0
  out=$(play "bad$RANDOM" --then "$name") || status=$?
  [ "$status" -eq 1 ] || fail "queued $name: exit status $status"
  last=$(printf '%s\n' "$out" | tail -n 1)
  case "$last" in *'"outcome":"error"'*) ;; *) fail "queued $name did not end on an error: $out" ;; esac
  [ "$(printf '%s\n' "$out" | wc -l)" -eq 2 ] || fail "queued $name: not two lines: $out"
done
echo "play_queue_run: ok"
