#!/usr/bin/env bash
# Builds the benchmarks in Release (into build-release, or the folder given by BENCH_BUILD_DIR)
# and runs them; further arguments go to the benchmark runner, e.g. --benchmark_filter=warp.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
dir=${BENCH_BUILD_DIR:-build-release}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFRELK_TESTS=OFF >/dev/null
cmake --build "$dir" --target frelk_bench
exec "$dir/bench/frelk_bench" "$@"
