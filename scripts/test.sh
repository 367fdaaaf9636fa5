#!/usr/bin/env bash
# Builds and runs every test: plain, under AddressSanitizer with
# UndefinedBehaviorSanitizer, and under ThreadSanitizer, with warnings as
# errors; then a user's Release build (warnings not fatal) and its tests.
# Runs the fuzz targets for a bounded time first (scripts/fuzz.sh).
# Usage: scripts/test.sh [fuzz|plain|asan|tsan|release ...]   (default: all five)
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ${1:-} == -h || ${1:-} == --help ]]; then
  cat <<'USAGE'
usage: scripts/test.sh [variant ...]   (default: fuzz plain asan tsan release)
  fuzz     the fuzz targets for a bounded time (scripts/fuzz.sh)
  plain    every test, warnings as errors (build/)
  asan     every test under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)
  tsan     every test under ThreadSanitizer (build-tsan/)
  release  a user's Release build and its tests (build-release/)
USAGE
  exit 0
fi
bash scripts/setup.sh

variants=("$@")
((${#variants[@]})) || variants=(fuzz plain asan tsan release)
jobs=$(nproc)

for variant in "${variants[@]}"; do
  case "$variant" in
    plain) dir=build; flags=(-DVORL_WARNINGS_AS_ERRORS=ON) ;;
    asan) dir=build-asan; flags=(-DVORL_WARNINGS_AS_ERRORS=ON -DVORL_SANITIZE=address -DVORL_BUILD_BENCH=OFF) ;;
    tsan) dir=build-tsan; flags=(-DVORL_WARNINGS_AS_ERRORS=ON -DVORL_SANITIZE=thread -DVORL_BUILD_BENCH=OFF) ;;
    release) dir=build-release; flags=(-DCMAKE_BUILD_TYPE=Release -DVORL_WARNINGS_AS_ERRORS=OFF -DVORL_BUILD_BENCH=OFF) ;;
    fuzz) bash scripts/fuzz.sh; continue ;;
    *) echo "unknown variant: $variant" >&2; exit 2 ;;
  esac
  echo "== $variant =="
  cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1 TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/scripts/tsan.supp" \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
done
