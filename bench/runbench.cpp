// Times complete runs of a trivial program on a machine (load, start, end, save) against
// /bin/true, each run paired with one of /bin/true (A B A B ...), and prints the medians and
// the median of the pairs' ratios, which holds while the machine's speed drifts; then the same
// for TRAILMAP +C:\UTIL (PATH is put back, untimed, before each run, so every run adds the
// sub-path), once on the machine's host clock, where its short pauses are real waits, and once
// on a fixed clock, where they cost nothing. A line for the trivial program run from a batch
// file through the command interpreter comes between.
//
//   runbench [RUNS]        (default 200; the machine is a new one in a temporary folder)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_process.h"

namespace {

namespace fs = std::filesystem;
using lb::bench::Spawn;

struct Figures {
  double median_us;
  double truth_us;  // /bin/true's median in the same pairs
  double ratio;     // the median of the pairs' ratios
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double TimeOne(const std::vector<std::string>& args, const std::vector<std::string>& env_add) {
  auto t0 = std::chrono::steady_clock::now();
  int st = Spawn(args, env_add);
  auto t1 = std::chrono::steady_clock::now();
  if (st != 0) {
    std::fprintf(stderr, "runbench: %s ended with %d\n", args[0].c_str(), st);
    std::exit(1);
  }
  return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

Figures Time(int runs, const std::vector<std::string>& args,
             const std::vector<std::string>& env_add, const std::vector<std::string>& before = {}) {
  std::vector<double> us, truth, ratios;
  for (int i = 0; i < runs; ++i) {
    if (!before.empty() && Spawn(before, {}) != 0) {
      std::fprintf(stderr, "runbench: %s ended with an error\n", before[0].c_str());
      std::exit(1);
    }
    us.push_back(TimeOne(args, env_add));
    truth.push_back(TimeOne({"/bin/true"}, {}));
    ratios.push_back(us.back() / truth.back());
  }
  return {Median(us), Median(truth), Median(ratios)};
}

void Print(const char* what, const Figures& f) {
  std::printf("%-26s median %8.0f us  (/bin/true %.0f)  ratio %.2fx\n", what, f.median_us,
              f.truth_us, f.ratio);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 200;
  if (runs < 1) runs = 1;
  lb::bench::BenchMachine m;
  m.Install("benchnull", "C:\\BENCH\\BENCHNUL.EXE");
  const fs::path& bin = m.bin;
  const fs::path& machine = m.folder;
  const std::string& lbdos = m.lbdos;
  const std::string prog = (bin / "benchnull").string();
  std::string env_machine = "LB_MACHINE=" + machine.string();
  std::string env_path = "LB_DOS_PATH=C:\\BENCH\\BENCHNUL.EXE";

  Time(runs / 10 + 1, {prog}, {env_machine, env_path});  // warm the caches
  Figures run = Time(runs, {prog}, {env_machine, env_path});
  Figures via =
      Time(runs, {lbdos, "--machine", machine.string(), "run", "C:\\BENCH\\BENCHNUL.EXE"}, {});
  std::printf("pairs each                %d (each run against a run of /bin/true)\n", runs);
  Print("program run", run);
  Print("lbdos run + program run", via);
  std::printf("target: lbdos run at 2x /bin/true or less: %s\n",
              via.ratio <= 2.0 ? "met" : "NOT met");

  // The same program run from a batch file: COMMAND /C RUN.BAT, the interpreter's run and the
  // program's, as a batch file in AUTOEXEC.BAT or at the prompt starts it.
  if (fs::exists(bin / "command")) {
    std::FILE* bat = std::fopen((machine / "drives" / "C" / "BENCH" / "RUN.BAT").c_str(), "wb");
    if (bat) {
      std::fputs("@ECHO OFF\r\nC:\\BENCH\\BENCHNUL\r\n", bat);
      std::fclose(bat);
    }
    Figures batch = Time(runs, {(bin / "command").string(), "/C", "C:\\BENCH\\RUN.BAT"},
                         {env_machine, "LB_DOS_PATH=C:\\COMMAND.COM"});
    Print("program from a batch file", batch);
  }

  // TRAILMAP +C:\UTIL, installed by init when it was built beside lbdos.
  if (fs::exists(bin / "trailmap")) {
    fs::create_directories(machine / "drives" / "C" / "UTIL");
    std::vector<std::string> reset{lbdos, "--machine", machine.string(), "env",
                                   "set", "PATH",      "C:\\LB;C:\\DOS"};
    std::vector<std::string> trailmap{(bin / "trailmap").string(), "+C:\\UTIL"};
    std::vector<std::string> env{env_machine, "LB_DOS_PATH=C:\\LB\\TRAILMAP.EXE"};
    int trail_runs = std::max(1, runs / 10);
    Figures host = Time(trail_runs, trailmap, env, reset);
    std::printf("(TRAILMAP: %d pairs)\n", trail_runs);
    Print("TRAILMAP +C:\\UTIL", host);
    Spawn({lbdos, "--machine", machine.string(), "set", "clock", "fixed", "2026-12-31 08:00:00"},
          {});
    Figures fixed = Time(runs, trailmap, env, reset);
    Print("  on a fixed clock", fixed);
  }
  return 0;
}
