#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: once in an optimised build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer; the threaded tests also under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

scripts/build.sh build
ctest --test-dir build --output-on-failure -j2

scripts/build.sh build-sanitize -DFRELK_SANITIZE=ON -DFRELK_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j2

# Only the window host runs threads against each other: build just its tests for this pass.
cmake -S . -B build-tsan -G Ninja -DFRELK_TSAN=ON -DFRELK_BENCH=OFF >/dev/null
cmake --build build-tsan --target sdl_host_test
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -j2 -R '^Threaded'
