#!/usr/bin/env bash
# Installs the Debian packages Frelkfest needs, when any is missing: `scripts/setup.sh play` only
# what building and playing the show takes, `scripts/setup.sh` everything the tests, benchmarks
# and fuzzing take as well.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libopenmpt-dev libsdl2-dev libpng-dev libfreetype-dev libx11-dev
  xfonts-unifont xfonts-terminus fonts-dejavu-core
)
if [ "${1:-}" != play ]; then
  packages+=(
    ffmpeg xmp
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xdotool x11-apps
    pulseaudio pulseaudio-utils
  )
fi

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
