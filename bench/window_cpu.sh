#!/usr/bin/env bash
# Plays the whole show in a window on a virtual X display (Xvfb), with SDL's dummy sound output
# standing in for a sound card, and reports the processor time each of the program's threads used
# as a share of one core over the run. The set-up screens are answered with Enter.
# Usage: bench/window_cpu.sh [BUILD_DIR]   (default build-release, as ./bench.sh builds it)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(realpath "${1:-build-release}")
program=$dir/src/app/frelkfest
if [ ! -x "$program" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFRELK_TESTS=OFF >/dev/null
  cmake --build "$dir" --target frelkfest data
fi

number=$((100 + $$ % 400))
while [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
Xvfb ":$number" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -S "/tmp/.X11-unix/X$number" ] && break; sleep 0.1; done
export DISPLAY=":$number" SDL_AUDIODRIVER=dummy

cd "$dir/data"
started=$(date +%s.%N)
"$program" >/dev/null &
pid=$!
window=$(xdotool search --sync --name '^Frelkfest$' | head -n 1)
for _ in 1 2 3; do
  sleep 0.5
  xdotool key --window "$window" Return
done

# Clock ticks of user and system time per thread, last seen while the program ran.
declare -A ticks names
while kill -0 "$pid" 2>/dev/null; do
  for task in /proc/"$pid"/task/*; do
    stat=$(cat "$task/stat" 2>/dev/null) || continue
    comm=${stat#*(}; comm=${comm%)*}
    read -r -a fields <<<"${stat##*) }"
    tid=${task##*/}
    ticks[$tid]=$((fields[11] + fields[12]))
    # The main thread runs the window: events, colour conversion, scaling, presenting.
    if [ "$tid" = "$pid" ]; then comm=window; fi
    names[$tid]=${comm// /_}
  done
  sleep 1
done
wait "$pid" || true
elapsed=$(echo "$(date +%s.%N) - $started" | bc -l)

hz=$(getconf CLK_TCK)
echo "whole show in a window: ${elapsed%.*} s"
for tid in "${!ticks[@]}"; do echo "${names[$tid]} ${ticks[$tid]}"; done |
  sed -E 's/^(llvmpipe)-[0-9]+/\1-*/' |
  awk -v hz="$hz" -v wall="$elapsed" '
    { sum[$1] += $2; total += $2 }
    END {
      for (name in sum) printf "  %-16s %5.1f %% of one core\n", name, 100 * sum[name] / hz / wall
      printf "  %-16s %5.1f %%\n", "all threads", 100 * total / hz / wall
    }'
