#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs them for a bounded
# time in all, split between them, each starting from its seeds (XML seeds are
# also given in binary form; the scenario target starts from tests/scenarios,
# the image target also from the tour's pictures).
# Usage: scripts/fuzz.sh [seconds in all]   (default: $VORL_FUZZ_SECONDS or 60)
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ${1:-} == -h || ${1:-} == --help ]]; then
  echo "usage: scripts/fuzz.sh [seconds in all]   (default: \$VORL_FUZZ_SECONDS or 60)"
  echo "  runs the darkmode, scenario, catalogue and tour targets, each for its share of the time"
  exit 0
fi
seconds=${1:-${VORL_FUZZ_SECONDS:-60}}

cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "$(nproc)"

# The targets' data folders, on a memory file system when there is one.
data=$(mktemp -d "$( [[ -d /dev/shm ]] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/vorl-fuzz.XXXXXX")
trap 'rm -rf "$data"' EXIT

targets=(darkmode scenario catalogue tour image)
share=$(( seconds / ${#targets[@]} ))
((share > 0)) || share=1

seeds() {
  case "$1" in
    scenario) ls tests/scenarios/*.vorl ;;
    image) ls examples/tour/* fuzz/seeds/image/* ;;
    *) ls fuzz/seeds/"$1"/* ;;
  esac
}

for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  for seed in $(seeds "$target"); do
    cp "$seed" "$corpus/"
    [[ $seed == *.xml ]] && plistutil -i "$seed" -o "$corpus/$(basename "$seed" .xml).bplist" -f bin
  done
  echo "== fuzz $target (${share}s) =="
  # Standard output is what the inputs print (the scenario target's help); libFuzzer reports on standard error.
  VORL_FUZZ_DATA="$data/$target" "build-fuzz/fuzz_$target" -max_total_time="$share" -print_final_stats=1 \
    -dict="fuzz/$target.dict" -artifact_prefix="build-fuzz/$target-" "$corpus" >/dev/null
done
