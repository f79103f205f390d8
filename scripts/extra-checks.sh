#!/usr/bin/env bash
# Checks beyond the main test run: sanitizer builds of the threaded code and
# short fuzz runs. Each has a fixed budget so the whole suite stays quick.
set -euo pipefail
cd "$(dirname "$0")/.."

# Test programs (by target name) that must also pass under ThreadSanitizer,
# each with the gtest filter of its threaded tests ("*" for all).
declare -A TSAN_FILTERS=(
  [tests_foundation]="WorkerPool*:ThreadPool*:*Timer*:Asynchronous*"
)
TSAN_TARGETS=("${!TSAN_FILTERS[@]}")
if [ ${#TSAN_TARGETS[@]} -gt 0 ]; then
  TAMBLE_BUILD_DIR=build-tsan bash scripts/build.sh -DTAMBLE_SANITIZE=thread -DTAMBLE_BENCH=OFF >/dev/null
  cmake --build build-tsan -j "${TAMBLE_JOBS:-$(nproc)}" --target "${TSAN_TARGETS[@]}"
  for t in "${TSAN_TARGETS[@]}"; do
    TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/scripts/tsan.supp" ./build-tsan/"$t" --gtest_brief=1 --gtest_filter="${TSAN_FILTERS[$t]}"
  done
fi
