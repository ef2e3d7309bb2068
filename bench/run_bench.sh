#!/usr/bin/env bash
# The run benchmark: a complete run of a trivial program on a machine against /bin/true, the
# same program run from a batch file (COMMAND /C), complete runs of TRAILMAP +C:\UTIL and of
# FOLDBACK S (which rewrites a file), each run paired with one of /bin/true and given as the
# median of the pairs' ratios; then the rows of a used machine (DIR of large folders, program
# starts beside many files, batch files of many program lines, TRAILMAP with a long PATH), each
# against its own measure and beside its goal. BUILD_DIR (default build-release) is made as a
# Release build when it is not there yet. LB_BENCH_QUICK=1 runs two pairs a row, to see that
# it all works (no figures to go by).
# Usage: bench/run_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
runs=${2:-200}
[ -z "${LB_BENCH_QUICK:-}" ] || runs=2
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target lbdos benchnull runbench trailmap command pagekick slotspy foldback >/dev/null
"$build/bin/runbench" "$runs"
