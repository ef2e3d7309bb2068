#!/usr/bin/env bash
# The run benchmark: a complete run of a trivial program on a machine against /bin/true, the
# same program run from a batch file (COMMAND /C), and a complete run of TRAILMAP +C:\UTIL.
# Usage: bench/run_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-200}
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target lbdos benchnull runbench trailmap command
bin=$(cd "$build/bin" && pwd)
if command -v hyperfine >/dev/null; then
  machine=$(mktemp -d)/machine
  trap 'rm -rf "$(dirname "$machine")"' EXIT
  "$bin/lbdos" --machine "$machine" init >/dev/null
  "$bin/lbdos" --machine "$machine" install "$bin/benchnull" 'C:\BENCH\BENCHNUL.EXE' >/dev/null
  LB_NOTERM=1 LB_MACHINE=$machine LB_DOS_PATH='C:\BENCH\BENCHNUL.EXE' \
    hyperfine -N --warmup 20 --runs "$runs" /bin/true "$bin/benchnull" \
    "$bin/lbdos run 'C:\BENCH\BENCHNUL.EXE'"
  printf '@ECHO OFF\r\nC:\\BENCH\\BENCHNUL\r\n' > "$machine/drives/C/BENCH/RUN.BAT"
  LB_NOTERM=1 LB_MACHINE=$machine LB_DOS_PATH='C:\COMMAND.COM' \
    hyperfine -N --warmup 20 --runs "$runs" /bin/true "$bin/command /C 'C:\BENCH\RUN.BAT'"
  mkdir -p "$machine/drives/C/UTIL"
  LB_NOTERM=1 hyperfine -N --warmup 2 --runs "$(( runs / 10 + 1 ))" \
    --prepare "$bin/lbdos --machine $machine env set PATH C:\LB;C:\DOS" /bin/true \
    "$bin/lbdos --machine $machine run 'C:\LB\TRAILMAP.EXE' +C:\UTIL"
else
  "$bin/runbench" "$runs"
fi
