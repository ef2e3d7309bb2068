#!/usr/bin/env bash
# The concurrency test: many runs on one machine at once, each adding one to a count in the
# master environment; its last line says how many updates were lost (target: 0). BUILD_DIR
# (default build-release) is made as a Release build when it is not there yet.
# LB_BENCH_QUICK=1 starts 16 runs, 4 at once, to see that it all works. Run by hand.
# Usage: bench/concurrency_test.sh [BUILD_DIR] [RUNS] [AT_ONCE]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
runs=${2:-480}
at_once=${3:-24}
[ -z "${LB_BENCH_QUICK:-}" ] || { runs=16; at_once=4; }
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target lbdos benchcount crashbench >/dev/null
"$build/bin/crashbench" concurrent "$runs" "$at_once"
