#!/usr/bin/env bash
# The crash test: runs on one machine killed with SIGKILL at random points, the save included,
# each followed by a load of the machine and a check of its state (old or new, never torn);
# then as many kills of FOLDBACK, TMX and TRAILMAP while they rewrite FOLDBACK.DAT, the path
# store, LBCFG.DAT and AUTOEXEC.BAT, half of them aimed at those writes, each followed by a load
# and a check of the files (all old or all new). Its last line is the figure (target: 1000
# kills, 0 corrupt, 0 stuck; 0 files half-written, missing or emptied, 0 previous .BAK lost).
# BUILD_DIR (default build-release) is made as a Release build when it is not there yet.
# LB_BENCH_QUICK=1 kills four runs of each kind, to see that it all works. Run by hand.
# Usage: bench/crash_test.sh [BUILD_DIR] [KILLS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
kills=${2:-1000}
[ -z "${LB_BENCH_QUICK:-}" ] || kills=4
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target lbdos benchcount crashbench foldback tmx trailmap >/dev/null
"$build/bin/crashbench" kill "$kills"
