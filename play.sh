#!/usr/bin/env bash
# Sets up and builds what playing takes (no tests, no benchmarks), generates the show's data and
# plays the show.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh play
cmake -S . -B build -G Ninja -DFRELK_TESTS=OFF -DFRELK_BENCH=OFF >/dev/null
cmake --build build --target frelkfest data
cd build/data
exec ../src/app/frelkfest
