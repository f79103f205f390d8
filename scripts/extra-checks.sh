#!/usr/bin/env bash
# Checks beyond the main test run: sanitizer builds (the threaded code under
# ThreadSanitizer, every unit test under AddressSanitizer and
# UndefinedBehaviorSanitizer) and short fuzz runs. Each has a fixed budget so
# the whole suite stays quick.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS="${TAMBLE_JOBS:-$(nproc)}"
# Sanitized trees build at -O1 with line tables only: quicker to build than
# -O2 -g, and their reports still name file and line.
# GCC 12's maybe-uninitialized warning gives false alarms at -O1 under the
# sanitizers (inside std::function, from std::regex).
SANITIZED_FLAGS=("-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG -Wno-maybe-uninitialized")

# Test programs that must also pass under ThreadSanitizer, as
# "target" or "target:gtest-filter".
TSAN_TARGETS=(
  # The log-entry test asks that no upload is running; in one process an
  # earlier test's upload may still be, so it runs on its own in CTest.
  "tests_foundation:-DebugTest.EntriesCarryTypeTimeSinceStartFrameMessageAndStack"
  tests_platform_lua
  # Instance lookups from the script workers against the main thread's
  # changes to the instance lists.
  tests_level
  # The script system's workers, with instances leaving and joining play,
  # and the step budget that stops them.
  "tests_simulation:ScriptSystem*:ScriptBudget*:ScriptStepPaths*"
  # The outline simplification jobs of the photo pipeline on the system
  # thread pool, including a job that outlives its wait.
  "tests_photogeo:VertexReduction*"
  # The embedded cloud's own thread against the main thread's requests,
  # answers and identity changes, and the functions it runs.
  tests_platform_cloud
  tests_cloud_functions
)
if [ ${#TSAN_TARGETS[@]} -gt 0 ]; then
  if [ ! -f build-tsan/build.ninja ]; then
    cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${SANITIZED_FLAGS[@]}" \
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

# Every unit test again under AddressSanitizer and
# UndefinedBehaviorSanitizer; any finding fails the test it happens in. Only
# the test programs are built: no benchmarks, no game. TAMBLE_ASAN_TARGETS
# narrows it to some test programs, for instance "tests_foundation".
if [ ! -f build-asan/build.ninja ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${SANITIZED_FLAGS[@]}" \
    -DTAMBLE_SANITIZE=address,undefined -DTAMBLE_BENCH=OFF \
    "-DCMAKE_C_FLAGS=-fno-sanitize-recover=all" "-DCMAKE_CXX_FLAGS=-fno-sanitize-recover=all" >/dev/null
fi
# No leak check: the GL driver modules leak and are unloaded before the check
# runs, so their reports carry no module name a suppression could match.
export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
read -r -a ASAN_TARGETS <<<"${TAMBLE_ASAN_TARGETS:-}"
if [ ${#ASAN_TARGETS[@]} -eq 0 ]; then
  cmake --build build-asan -j "$JOBS" --target tamble_tests
  echo "AddressSanitizer + UndefinedBehaviorSanitizer: every unit test"
  ctest --test-dir build-asan -j "$JOBS" --timeout 600 --output-on-failure \
    -E '^(tamble\.|scripts\.|tests_shell\.RealWindowClick$)'
else
  cmake --build build-asan -j "$JOBS" --target "${ASAN_TARGETS[@]}"
  for target in "${ASAN_TARGETS[@]}"; do
    echo "AddressSanitizer + UndefinedBehaviorSanitizer: $target"
    (cd build-asan && TAMBLE_ASSETS_DIR="$PWD/../assets" ./"$target" --gtest_brief=1)
  done
fi
unset ASAN_OPTIONS UBSAN_OPTIONS

# Short libFuzzer runs (clang) over the committed seed corpora; findings go to
# a scratch folder, never into the tree.
FUZZ_TARGETS=(LevelLoader TableExpressions)
FUZZ_DIR=build-fuzz
FUZZ_SECONDS="${TAMBLE_FUZZ_SECONDS:-60}"
if [ ! -f "$FUZZ_DIR/build.ninja" ]; then
  # Address sanitizer only: clang 14 fails on coroutines built with both the
  # undefined-behaviour sanitizer and fuzzer coverage ("Cannot represent a
  # difference across sections").
  CC=clang CXX=clang++ cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTAMBLE_FUZZ=ON -DTAMBLE_BENCH=OFF -DTAMBLE_SANITIZE=address,fuzzer-no-link \
    "-DCMAKE_C_FLAGS=-fno-sanitize-recover=all -gline-tables-only" \
    "-DCMAKE_CXX_FLAGS=-fno-sanitize-recover=all -gline-tables-only" >/dev/null
fi
cmake --build "$FUZZ_DIR" -j "${TAMBLE_JOBS:-$(nproc)}" --target "${FUZZ_TARGETS[@]/#/fuzz_}"
for t in "${FUZZ_TARGETS[@]}"; do
  findings=$(mktemp -d)
  "./$FUZZ_DIR/fuzz_$t" -max_total_time="$FUZZ_SECONDS" -timeout=30 -rss_limit_mb=2048 -close_fd_mask=3 \
    -print_final_stats=1 "$findings" "tests/fuzz/corpus/$t"
  rm -rf "$findings"
done
