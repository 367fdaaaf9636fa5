#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each for a bounded
# time, starting from its seeds (XML seeds are also given in binary form).
# Usage: scripts/fuzz.sh [seconds per target]   (default: $VORL_FUZZ_SECONDS or 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${VORL_FUZZ_SECONDS:-60}}

cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "$(nproc)"

# The targets' data folders, on a memory file system when there is one.
data=$(mktemp -d "$( [[ -d /dev/shm ]] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/vorl-fuzz.XXXXXX")
trap 'rm -rf "$data"' EXIT

for target in darkmode; do
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  for seed in fuzz/seeds/$target/*; do
    cp "$seed" "$corpus/"
    [[ $seed == *.xml ]] && plistutil -i "$seed" -o "$corpus/$(basename "$seed" .xml).bplist" -f bin
  done
  echo "== fuzz $target (${seconds}s) =="
  VORL_FUZZ_DATA="$data/$target" "build-fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -dict="fuzz/$target.dict" -artifact_prefix="build-fuzz/$target-" "$corpus"
done
