#!/usr/bin/env bash
# Installs the Debian packages Frelkfest needs to build, test and play, when any is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libopenmpt-dev libsdl2-dev libpng-dev libfreetype-dev
  xfonts-unifont xfonts-terminus fonts-dejavu-core
  ffmpeg xmp
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xdotool x11-apps libx11-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
