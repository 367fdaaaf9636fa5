#!/usr/bin/env bash
# Builds and runs every test: plain, under AddressSanitizer with
# UndefinedBehaviorSanitizer, and under ThreadSanitizer.
# Runs the fuzz targets for a bounded time first (scripts/fuzz.sh).
# Usage: scripts/test.sh [fuzz|plain|asan|tsan ...]   (default: all four)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

variants=("$@")
((${#variants[@]})) || variants=(fuzz plain asan tsan)
jobs=$(nproc)

for variant in "${variants[@]}"; do
  case "$variant" in
    plain) dir=build; flags=() ;;
    asan) dir=build-asan; flags=(-DVORL_SANITIZE=address -DVORL_BUILD_BENCH=OFF) ;;
    tsan) dir=build-tsan; flags=(-DVORL_SANITIZE=thread -DVORL_BUILD_BENCH=OFF) ;;
    fuzz) bash scripts/fuzz.sh; continue ;;
    *) echo "unknown variant: $variant" >&2; exit 2 ;;
  esac
  echo "== $variant =="
  cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1 TSAN_OPTIONS=halt_on_error=1 \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
done
