#!/usr/bin/env bash
# Checks beyond the main test run: sanitizer builds of the threaded code and
# short fuzz runs. Each has a fixed budget so the whole suite stays quick.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS="${TAMBLE_JOBS:-$(nproc)}"

# Test programs that must also pass under ThreadSanitizer, as
# "target" or "target:gtest-filter".
TSAN_TARGETS=(
  tests_foundation
  tests_platform_lua
)
if [ ${#TSAN_TARGETS[@]} -gt 0 ]; then
  if [ ! -f build-tsan/build.ninja ]; then
    cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTAMBLE_SANITIZE=thread -DTAMBLE_BENCH=OFF >/dev/null
  fi
  targets=()
  for entry in "${TSAN_TARGETS[@]}"; do targets+=("${entry%%:*}"); done
  cmake --build build-tsan -j "$JOBS" --target "${targets[@]}"
  for entry in "${TSAN_TARGETS[@]}"; do
    target="${entry%%:*}"
    filter="*"
    [ "$entry" != "$target" ] && filter="${entry#*:}"
    echo "ThreadSanitizer: $target ($filter)"
    (cd build-tsan && TAMBLE_ASSETS_DIR="$PWD/../assets" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
      TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/../scripts/tsan.supp" ./"$target" --gtest_brief=1 --gtest_filter="$filter")
  done
fi
