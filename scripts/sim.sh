#!/usr/bin/env bash
# Builds what is needed and runs the simulator, the main job. With no
# arguments it plays the default demo scenario; any arguments go to vorl-sim
# (e.g. `scripts/sim.sh shell`, `scripts/sim.sh run my.vorl`, `scripts/sim.sh help`).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
# The build's progress goes to standard error, so that what vorl-sim prints stays alone on standard output.
{ cmake -S "$root" -B "$root/build" -G Ninja >/dev/null && cmake --build "$root/build" -j "$(nproc)" --target vorl-sim; } >&2
exec "$root/build/bin/vorl-sim" "$@"
