#!/usr/bin/env bash
# Sets up and builds the show for the web into build-web/site/ (a page, its script, the module and
# the show's data), then serves that folder on this machine and prints the address to open.
# `./web.sh --build` only builds. Any static web host can serve build-web/site/ as it is.
set -euo pipefail
cd "$(dirname "$0")"
build_only=false
port=8086
for arg in "$@"; do
  case $arg in
    --build) build_only=true ;;
    --port=*) port=${arg#--port=} ;;
    *) echo "usage: ./web.sh [--build] [--port=N]" >&2; exit 2 ;;
  esac
done
[[ $port =~ ^[0-9]+$ ]] || { echo "web.sh: --port takes a number" >&2; exit 2; }

scripts/setup.sh play
scripts/web_setup.sh
scripts/web_build.sh build-web build
$build_only && exit 0

echo "Frelkfest is served at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
exec python3 -m http.server --bind 127.0.0.1 --directory build-web/site "$port"
