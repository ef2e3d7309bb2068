#!/usr/bin/env bash
# The crash test: runs on one machine killed with SIGKILL at random points, the save included,
# each followed by a load of the machine and a check of its state (old or new, never torn).
# Its last line is the figure (target: 1000 kills, 0 corrupt, 0 stuck). Run by hand.
# Usage: bench/crash_test.sh [BUILD_DIR] [KILLS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target lbdos benchcount crashbench >/dev/null
"$build/bin/crashbench" kill "${2:-1000}"
