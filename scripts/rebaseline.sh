#!/usr/bin/env bash
# The golden frames (tests/golden) after a deliberate change to what the show draws:
#   scripts/rebaseline.sh [BUILD]             writes every NAME.digest afresh from BUILD's
#                                             frelkfest-capture (default build-test), to commit
#                                             with the change
#   scripts/rebaseline.sh --frame NAME TICK   draws the expected frame of a failed golden test:
#                                             builds the commit that made NAME.digest in a
#                                             scratch folder and writes its frame of TICK to
#                                             build-test/golden-differences/NAME
set -euo pipefail
cd "$(dirname "$0")/.."
golden=tests/golden

# Arguments of a kept run, one a line, into the array `args`.
read_args() { mapfile -t args <"$1"; }

if [ "${1:-}" = --frame ]; then
  name=${2:?usage: rebaseline.sh --frame NAME TICK}
  tick=${3:?usage: rebaseline.sh --frame NAME TICK}
  [[ $name =~ ^[a-z0-9_-]+$ && -f $golden/$name.args ]] || { echo "no kept run named $name" >&2; exit 2; }
  [[ $tick =~ ^[0-9]+$ ]] || { echo "TICK is a number" >&2; exit 2; }
  commit=$(git log -1 --format=%H -- "$golden/$name.digest")
  [ -n "$commit" ] || { echo "$golden/$name.digest has no commit yet" >&2; exit 1; }
  scratch=$(mktemp -d)
  trap 'git worktree remove --force "$scratch/source" 2>/dev/null; rm -rf "$scratch"' EXIT
  git worktree add --detach -q "$scratch/source" "$commit"
  echo "Building the baseline's commit ${commit:0:12}"
  cmake -S "$scratch/source" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DFRELK_TESTS=OFF -DFRELK_BENCH=OFF >/dev/null
  cmake --build "$scratch/build" --target frelkfest-capture data >/dev/null
  out=build-test/golden-differences/$name
  mkdir -p "$out"
  mkdir -p "$scratch/frames"
  read_args "$scratch/source/$golden/$name.args"
  "$scratch/build/src/app/frelkfest-capture" --data "$scratch/build/data" --quiet "${args[@]}" \
    --to "$tick" --png-at "$tick" --png-dir "$scratch/frames" >/dev/null
  cp "$scratch/frames/tick-$(printf %06d "$tick").png" "$out/tick-$tick-expected.png"
  echo "$out/tick-$tick-expected.png"
  exit 0
fi

build=${1:-build-test}
capture=$build/src/app/frelkfest-capture
cmake --build "$build" --target frelkfest-capture data >/dev/null
for argsFile in "$golden"/*.args; do
  name=$(basename "$argsFile" .args)
  read_args "$argsFile"
  "$capture" --data "$build/data" --quiet "${args[@]}" --digest "$golden/$name.digest" >/dev/null
  echo "$golden/$name.digest: $(wc -l <"$golden/$name.digest") ticks"
done
