#!/usr/bin/env bash
# Builds what is needed and runs the simulator, the main job. With no
# arguments it plays the default demo scenario; any arguments go to vorl-sim
# (e.g. `scripts/sim.sh shell`, `scripts/sim.sh run my.vorl`, `scripts/sim.sh help`).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
log="$(mktemp)"
if ! { cmake -S "$root" -B "$root/build" -G Ninja && cmake --build "$root/build" -j "$(nproc)" --target vorl-sim; } >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
rm -f "$log"
exec "$root/build/bin/vorl-sim" "$@"
