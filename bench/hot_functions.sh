#!/usr/bin/env bash
# Writes cmake/hot-functions.txt: the functions that short runs execute, most shared first (the
# start, the machine's load and save, then what fewer programs use), which the programs' link
# lays out together at the front of their code when ld.lld is there. A start then touches a
# dozen fewer pages of code. Runs under callgrind, on a new machine in a temporary folder: a
# do-nothing run, lbdos run, PAGEKICK, SLOTSPY, TRAILMAP +C:\X, TMX P0, FOLDBACK S, NAMEPEEK and
# a batch file's lines. Run it by hand after code changes that move the start (names not found
# in a build are left out; a stale list costs speed only). Needs valgrind.
# Usage: bench/hot_functions.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
command -v valgrind >/dev/null || { echo "hot_functions.sh: needs valgrind" >&2; exit 1; }
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" >/dev/null
bin=$PWD/$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LB_MACHINE=$work/m
"$bin/lbdos" init >/dev/null
"$bin/lbdos" install >/dev/null
mkdir -p "$LB_MACHINE/drives/C/BENCH" "$LB_MACHINE/drives/C/X"
ln -s "$bin/benchnull" "$LB_MACHINE/drives/C/BENCH/BENCHNUL.EXE"
"$bin/lbdos" env set LBCFG 'C:\LB' >/dev/null
"$bin/lbdos" env set PATH 'C:\LB;C:\X' >/dev/null
"$bin/lbdos" set clock fixed '2026-12-31 08:00:00' >/dev/null
printf 'SLOTSPY\r\nTRUE\r\nFALSE\r\nEND\r\n' >"$LB_MACHINE/drives/C/LB/LBCFG.DAT"
printf '@ECHO OFF\r\nPAGEKICK\r\nSLOTSPY\r\nPAGEKICK\r\n' >"$LB_MACHINE/drives/C/LINES.BAT"

n=0
profile() {  # profile CMD...: one run, and the runs it execs, each into a file of its own
  n=$((n + 1))
  valgrind --tool=callgrind --trace-children=yes --dump-before=execve --demangle=no \
    --callgrind-out-file="$work/cg.$n.%p" "$@" </dev/null >/dev/null 2>&1 || true
}
for run in 1 2; do  # the first runs count the disk and write the files; the second are the usual
  profile "$bin/lbdos" run 'C:\BENCH\BENCHNUL.EXE'
  profile "$bin/lbdos" run 'C:\LB\PAGEKICK.EXE'
  profile "$bin/lbdos" run 'C:\LB\SLOTSPY.EXE'
  profile "$bin/lbdos" run 'C:\LB\TRAILMAP.EXE' '+C:\X'
  profile "$bin/lbdos" run 'C:\LB\TMX.EXE' P0
  profile "$bin/lbdos" run 'C:\LB\FOLDBACK.EXE' S
  profile "$bin/lbdos" run 'C:\LB\NAMEPEEK.EXE' C:
  profile "$bin/lbdos" shell -c LINES
done

# A function's rank: in how many profiles it runs (more first), then where it first ran.
find "$work" -name 'cg.*' -size +0 -print0 | sort -z | xargs -0 awk '
  FNR == 1 { file++ }
  match($0, /^c?fn=\([0-9]+\) /) {
    name = substr($0, RLENGTH + 1)
    sub(/'"'"'[0-9]+$/, "", name)
    if (!(name in first)) first[name] = ++order
    if (seen[name] != file) { seen[name] = file; runs[name]++ }
  }
  END { for (name in first) printf "%d %d %s\n", runs[name], first[name], name }' |
  sort -k1,1nr -k2,2n | awk '$3 !~ /^0x/ { print $3 }' >cmake/hot-functions.txt
echo "cmake/hot-functions.txt: $(wc -l <cmake/hot-functions.txt) functions"
