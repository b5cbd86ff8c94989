#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: once in a Release build (the build a packager
# makes), once under AddressSanitizer and UndefinedBehaviorSanitizer; the threaded tests also
# under ThreadSanitizer. Every native pass treats compiler warnings as errors. The Release pass
# builds in a folder of its own: ./play.sh builds into `build` without -Werror, and a shared folder
# would be rebuilt whole each time the other command changed its options. The web site is built
# (as ./web.sh --build does, into build-web) from the Release pass's data and tested in headless
# Chromium against that pass's capture runner.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

scripts/build.sh build-test -DCMAKE_BUILD_TYPE=Release -DFRELK_WERROR=ON
ctest --test-dir build-test --output-on-failure -j2

scripts/web_setup.sh
scripts/web_build.sh build-web build-test
FRELK_SITE=build-web/site FRELK_NATIVE_BUILD=build-test node --test tests/web/browser.test.mjs

scripts/build.sh build-sanitize -DFRELK_SANITIZE=ON -DFRELK_BENCH=OFF -DFRELK_WERROR=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j2

# Only the window host runs threads against each other: build just its tests for this pass.
cmake -S . -B build-tsan -G Ninja -DFRELK_TSAN=ON -DFRELK_BENCH=OFF -DFRELK_WERROR=ON >/dev/null
cmake --build build-tsan --target sdl_host_test
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -j2 -R '^Threaded'
