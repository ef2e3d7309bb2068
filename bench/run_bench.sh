#!/usr/bin/env bash
# The run benchmark: a complete run of a trivial program on a machine against /bin/true, the
# same program run from a batch file (COMMAND /C), complete runs of TRAILMAP +C:\UTIL and of
# FOLDBACK S (which rewrites a file), each run paired with one of /bin/true and given as the
# median of the pairs' ratios; then the rows of a used machine (DIR of large folders, program
# starts beside many files, batch files of many program lines, TRAILMAP with a long PATH), each
# against its own measure and beside its goal. Measure on a Release build in a folder of your
# own (cmake -DCMAKE_BUILD_TYPE=Release).
# Usage: bench/run_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-200}
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target lbdos benchnull runbench trailmap command pagekick slotspy foldback >/dev/null
"$build/bin/runbench" "$runs"
