#!/usr/bin/env bash
# The concurrency test: many runs on one machine at once, each adding one to a count in the
# master environment; its last line says how many updates were lost (target: 0). Run by hand.
# Usage: bench/concurrency_test.sh [BUILD_DIR] [RUNS] [AT_ONCE]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target lbdos benchcount crashbench >/dev/null
"$build/bin/crashbench" concurrent "${2:-480}" "${3:-24}"
