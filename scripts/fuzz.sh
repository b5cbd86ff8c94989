#!/usr/bin/env bash
# Builds the fuzz targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer into
# build-fuzz and runs each for the given number of seconds (default 60). Seeds come from the
# show's generated data and the shared S3M test modules; what a target finds stays in
# build-fuzz/corpus/<target> for the next run, and a crashing input is kept in
# build-fuzz/crashes/<target>/. Exits non-zero when any target crashed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
dir=$PWD/build-fuzz  # absolute: the targets work in a scratch directory of their own
targets=(picture font module)

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DFRELK_FUZZ=ON -DFRELK_TESTS=OFF -DFRELK_BENCH=OFF -DFRELK_WERROR=ON >/dev/null
cmake --build "$dir" --target data "${targets[@]/%/_fuzz}"

# Seeds. The font target reads a 16-bit font length, the font, then text lines.
data=$dir/data
rm -rf "$dir/seeds"
mkdir -p "$dir/seeds/picture" "$dir/seeds/font" "$dir/seeds/module"
cp "$data"/*.vek "$data"/*.VEK "$dir/seeds/picture/"
cp "$data"/*.S3M "$dir/seeds/module/"
if [ -d ../shared/testdata/s3m ]; then cp ../shared/testdata/s3m/*.s3m "$dir/seeds/module/"; fi
font_size=$(stat -c %s "$data/nf5.dff")
lines=(
  ''
  '\x00\x42\x00\xff\x00\x01\x00\xff\x00\x48  FRELKFEST\x00\xff'
  '\x00\x41 The quick brown fox jumps over the lazy dog: 0123456789!?.,\x00\xff\x00\xff'
  '\x00\x20ABCDEFGHIJKLMNOPQRSTUVWXYZ\x00\x5fabcdefghijklmnopqrstuvwxyz\x00\x00\xff\x00'
)
for i in "${!lines[@]}"; do
  {
    printf "\\x$(printf %02x $((font_size & 255)))\\x$(printf %02x $((font_size >> 8)))"
    cat "$data/nf5.dff"
    printf "${lines[$i]}"
  } >"$dir/seeds/font/credits-$i"
done

# The fuzzer's running commentary goes to build-fuzz/logs/<target>.log; the closing figures
# are shown, and the end of the log when a target crashed.
crashed=()
mkdir -p "$dir/logs"
for target in "${targets[@]}"; do
  mkdir -p "$dir/corpus/$target" "$dir/crashes/$target"
  log=$dir/logs/$target.log
  echo "== ${target}_fuzz for ${seconds} s"
  if ! "$dir/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
      -artifact_prefix="$dir/crashes/$target/" "$dir/corpus/$target" "$dir/seeds/$target" \
      >"$log" 2>&1; then
    tail -n 60 "$log"
    crashed+=("$target")
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added|stat::peak_rss_mb)' "$log" || true
done
if [ ${#crashed[@]} -ne 0 ]; then
  echo "crashed: ${crashed[*]} (inputs in $dir/crashes/)" >&2
  exit 1
fi
echo "no crash in ${#targets[@]} targets, ${seconds} s each"
