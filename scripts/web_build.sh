#!/usr/bin/env bash
# Builds the web site into WEB/site (default build-web): the libraries for WebAssembly (once, in
# WEB/deps), the show's data and text-mode font in the native build NATIVE (default build, as
# ./play.sh makes it; an existing build is reused), then the module and the site. Further
# arguments go to the web build's CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
web=${1:-build-web}
native=${2:-build}
shift 2 || shift $#

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
scripts/web_libs.sh "$web/deps"

if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S . -B "$native" -G Ninja -DFRELK_TESTS=OFF -DFRELK_BENCH=OFF >/dev/null
fi
cmake --build "$native" --target data frelk_machine

emcmake cmake -S . -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DFRELK_WEB_PREFIX="$(realpath "$web/deps/prefix")" -DFRELK_NATIVE_BUILD="$(realpath "$native")" \
  "$@" >/dev/null
cmake --build "$web"
