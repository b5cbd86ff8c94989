#!/usr/bin/env bash
# Sets everything up, builds, generates the show's data and plays the show.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh build
cd build/data
exec ../src/app/frelkfest
