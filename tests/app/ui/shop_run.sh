#!/usr/bin/env bash
# A new player earns in the game what the shop asks, then buys: player A
# publishes two levels; a new player S (100 Gold, the cheapest avatar costs
# 150) wins both from the level browser through the play page's on-screen
# buttons (the cloud pays the stars and, past the first rank, its reward),
# enters the shop, buys the frog on the avatar sub-tab and leaves. The frog
# is bought and equipped, its price taken by the cloud, and the visit's
# "store_finished" counts one bought and one equipped item.
# Usage: shop_run.sh PATH_TO_TAMBLE
set -euo pipefail
source "$(dirname "$0")/road_common.sh" "$1"

copy_level SecondSteps
publish "$levels/FirstSteps" "First Steps" >/dev/null
publish "$work/SecondSteps" "Second Steps" >/dev/null

state=$("$tamble" --headless --frame-time 0.02 --data-dir "$work/S" --cloud-dir "$work/C" \
  --ui-script "$here/shop.json" --print-state 2>"$work/S.log") || fail "the road ended with status $?"
case "$state" in *'"errors"'*) fail "the road broke: $state" ;; esac
case "$state" in *'"pages":["MenuSelectionTab","MainMenuTab","LevelBrowser","LevelViewer","PlayManager","LevelBrowser","ShopTab","LevelBrowser"]'*) ;;
  *) fail "the road did not play, shop and leave: $state" ;; esac
equipped=$(field "$state" 'd["equipped"]')
grep -q '"AVATAR_FROG"' <<<"$equipped" || fail "the frog is not equipped: $state"
grep -q '"AVATAR_FOX"' <<<"$equipped" && fail "the old avatar is still equipped: $state"
# Two wins of three stars (20 Gold each) and the first rank's 50 Gold, less the frog's 150.
[ "$(field "$state" 'd["currencies"]["GOLD"]')" = 40 ] || fail "the cloud did not take the frog's price: $state"
# The facade sends its keys in snake case: "nr_Equipped" goes out as "nr__equipped".
visits=$(grep '"event":"store_finished"' "$work/S/analytics_events.jsonl") || fail "no store_finished event"
[ "$(wc -l <<<"$visits")" = 1 ] || fail "more than one visit: $visits"
grep -q '"properties":{"nr_bought":1,"nr__equipped":1,' <<<"$visits" || fail "the visit is not counted: $visits"
echo "shop: $state"
