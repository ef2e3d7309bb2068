// Times complete runs on a machine, each paired with a run of what it is measured against
// (A B A B ...), and prints the medians and the median of the pairs' ratios, which holds while
// the machine's speed drifts. First a trivial program (load, start, end, save) against
// /bin/true, directly, through lbdos run and from a batch file; then TRAILMAP +C:\UTIL (PATH is
// put back, untimed, before each run, so every run adds the sub-path) on the machine's host
// clock, where its short pauses are real waits, and on a fixed clock, where they cost nothing;
// and FOLDBACK S, which rewrites a file (FOLDBACK.DAT, put back untimed before each run).
// Then the rows of the used-machine table, each with its goal:
//   DIR at the prompt of a folder of 100 / 1000 / 3000 / 10000 files, against ls -l of it;
//   a program start (TRAILMAP +C:\X, X already on PATH) while C: holds 1000 / 3000 / 10000
//   files elsewhere, against the same run on a clean C:;
//   a batch file of 100 PAGEKICK lines and one of 100 SLOTSPY lines, against 100 x /bin/true;
//   TRAILMAP +C:\X on a fixed clock, against /bin/true;
//   TRAILMAP +C:\X with 18 sub-paths on PATH, against the same with 2;
//   lbdos run of the trivial program, against /bin/true;
//   the peak memory of DIR over 10,000 files.
//
//   runbench [RUNS]        (default 200; the machines are new ones in temporary folders)
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_process.h"

namespace {

namespace fs = std::filesystem;
using lb::bench::BenchMachine;
using lb::bench::Spawn;

using Args = std::vector<std::string>;

struct Figures {
  double median_us;
  double truth_us;  // what it is measured against: its median in the same pairs
  double ratio;     // the median of the pairs' ratios
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One timed step: a process, or several.
using Job = std::function<void()>;

// A process that must end with one of `ok` (a batch file's last ErrorLevel is its status).
Job Run(const Args& args, const Args& env_add = {}, std::vector<int> ok = {0}) {
  return [=] {
    int st = Spawn(args, env_add);
    if (std::find(ok.begin(), ok.end(), st) == ok.end()) {
      std::fprintf(stderr, "runbench: %s ended with %d\n", args[0].c_str(), st);
      std::exit(1);
    }
  };
}

Job Repeat(int times, Job job) {
  return [=] {
    for (int i = 0; i < times; ++i) job();
  };
}

double TimeOne(const Job& job) {
  auto t0 = std::chrono::steady_clock::now();
  job();
  auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

// `pairs` pairs of the job and what it is measured against; `before` runs untimed before each.
Figures Pair(int pairs, const Job& job, const Job& against, const Job& before = {}) {
  std::vector<double> us, truth, ratios;
  for (int i = 0; i < pairs; ++i) {
    if (before) before();
    us.push_back(TimeOne(job));
    truth.push_back(TimeOne(against));
    ratios.push_back(us.back() / truth.back());
  }
  return {Median(us), Median(truth), Median(ratios)};
}

const Job kTrue = Run({"/bin/true"});

Figures Time(int runs, const Args& args, const Args& env_add, const Args& before = {}) {
  return Pair(runs, Run(args, env_add), kTrue, before.empty() ? Job{} : Run(before));
}

void Print(const char* what, const Figures& f) {
  std::printf("%-26s median %8.0f us  (/bin/true %.0f)  ratio %.2fx\n", what, f.median_us,
              f.truth_us, f.ratio);
}

// A row of the used-machine table: today's figure beside its goal and the figure it had when
// the goal was set.
void Row(const std::string& what, const Figures& f, double goal, const char* was) {
  std::printf("%-44s %9.2fx  goal <= %.1fx  %-7s (%8.0f us against %8.0f us; was %s)\n",
              what.c_str(), f.ratio, goal, f.ratio <= goal ? "met" : "NOT met", f.median_us,
              f.truth_us, was);
}

// The peak resident memory of a process and everything it waited for, in KiB.
long PeakKib(const Args& args, const Args& env_add) {
  pid_t pid = lb::bench::Start(args, env_add);
  int status = 0;
  rusage use{};
  wait4(pid, &status, 0, &use);
  return use.ru_maxrss;
}

void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// A batch file of `count` lines running `program`.
void WriteBatch(const fs::path& p, const std::string& program, int count) {
  std::string text = "@ECHO OFF\r\n";
  for (int i = 0; i < count; ++i) text += program + "\r\n";
  WriteFile(p, text);
}

// Files F00000.TXT ... in a host folder, up to `count` of them, a few bytes each.
void Fill(const fs::path& dir, int from, int count) {
  fs::create_directories(dir);
  for (int i = from; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%05d.TXT", i);
    WriteFile(dir / name, std::string(std::size_t(i % 700), 'f'));
  }
}

// The used-machine rows.
void UsedMachineTable(int runs, const BenchMachine& clean) {
  const fs::path& bin = clean.bin;
  const BenchMachine used, two, many;
  auto on = [](const BenchMachine& m, const Args& args) {
    Args a = m.Lbdos(args);
    if (Spawn(a, {}) != 0) {
      std::fprintf(stderr, "runbench: lbdos %s failed\n", args[0].c_str());
      std::exit(1);
    }
  };
  for (const BenchMachine* m : {&clean, &used, &two, &many}) {
    on(*m, {"set", "clock", "fixed", "2026-12-31 08:00:00"});
    fs::create_directories(m->folder / "drives" / "C" / "X");
  }
  for (const BenchMachine* m : {&clean, &used}) on(*m, {"env", "set", "PATH", "C:\\LB;C:\\X"});
  on(two, {"env", "set", "PATH", "C:\\LB;C:\\X"});
  std::string path18 = "C:\\LB;C:\\DOS";
  for (int i = 1; i <= 15; ++i) {
    std::string dir = "P" + std::to_string(i);
    fs::create_directories(many.folder / "drives" / "C" / dir);
    path18 += ";C:\\" + dir;
  }
  on(many, {"env", "set", "PATH", path18 + ";C:\\X"});

  auto trailmap = [&](const BenchMachine& m) {
    return Run({(bin / "trailmap").string(), "+C:\\X"},
               {"LB_MACHINE=" + m.folder.string(), "LB_DOS_PATH=C:\\LB\\TRAILMAP.EXE"});
  };
  auto shell = [&](const BenchMachine& m, const std::string& line) {
    return Run(m.Lbdos({"shell", "-c", line}), {}, {0, 200, 201, 202, 203});
  };
  // At least three pairs a row, or RUNS when fewer (a quick look that it all works).
  const int least = std::min(3, runs);
  const int heavy = std::max(least, runs / 20), light = std::max(least, runs / 4);

  std::printf("\nA used machine (%d pairs a row, %d for the batch files)\n", light, heavy);
  const fs::path big = used.folder / "drives" / "C" / "BIG";
  struct Size {
    int files;
    const char* dir_was;
    const char* start_was;
  } sizes[] = {{100, "27x", nullptr},
               {1000, "742x", "3.5x"},
               {3000, "2808x", "8.6x"},
               {10000, "10,269x", "25.8x"}};
  int made = 0;
  for (const Size& s : sizes) {
    Fill(big, made, s.files);
    made = s.files;
    Job dir = shell(used, "DIR C:\\BIG");
    dir();  // the first run after the host change counts the folder again
    const int pairs = s.files >= 3000 ? heavy : light;
    Row("DIR of " + std::to_string(s.files) + " files / ls -l",
        Pair(pairs, dir, Run({"/bin/ls", "-l", big.string()})), 5.0, s.dir_was);
    if (s.start_was) {
      Job start = trailmap(used);
      start();
      Row("start, " + std::to_string(s.files) + " files on C: / clean C:",
          Pair(light, start, trailmap(clean)), 1.1, s.start_was);
    }
  }

  on(clean, {"env", "set", "LBCFG", "C:\\LB"});
  const fs::path c = clean.folder / "drives" / "C";
  WriteFile(c / "LB" / "LBCFG.DAT", "SLOTSPY\r\nTRUE\r\nFALSE\r\nEND\r\n");  // A: installed
  WriteBatch(c / "PK.BAT", "PAGEKICK", 100);
  WriteBatch(c / "SS.BAT", "SLOTSPY", 100);
  Job hundred_true = Repeat(100, kTrue);
  Row("batch of 100 PAGEKICK / 100 x /bin/true", Pair(heavy, shell(clean, "PK"), hundred_true), 1.3,
      "2.37x");
  Row("batch of 100 SLOTSPY / 100 x /bin/true", Pair(heavy, shell(clean, "SS"), hundred_true), 1.5,
      "4.00x");
  Row("TRAILMAP +C:\\X, fixed clock / /bin/true", Pair(runs, trailmap(clean), kTrue), 3.0,
      "5.2-5.6x");
  Row("TRAILMAP, 18 sub-paths / 2 sub-paths", Pair(runs, trailmap(many), trailmap(two)), 1.3,
      "2.0x");
  Row("lbdos run of the trivial program / /bin/true",
      Pair(runs, Run(clean.Lbdos({"run", "C:\\BENCH\\BENCHNUL.EXE"})), kTrue), 1.5, "1.91x");
  const long kib = PeakKib(used.Lbdos({"shell", "-c", "DIR C:\\BIG"}), {});
  std::printf("%-44s %8.1f MiB  goal < 8 MiB  %-7s (was 17.7 MiB)\n",
              "peak memory of DIR over 10,000 files", double(kib) / 1024,
              kib < 8 * 1024 ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 200;
  if (runs < 1) runs = 1;
  BenchMachine m;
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
    WriteFile(machine / "drives" / "C" / "BENCH" / "RUN.BAT",
              "@ECHO OFF\r\nC:\\BENCH\\BENCHNUL\r\n");
    Figures batch = Time(runs, {(bin / "command").string(), "/C", "C:\\BENCH\\RUN.BAT"},
                         {env_machine, "LB_DOS_PATH=C:\\COMMAND.COM"});
    Print("program from a batch file", batch);
  }

  // TRAILMAP +C:\UTIL, installed by init when it was built beside lbdos.
  if (fs::exists(bin / "trailmap")) {
    fs::create_directories(machine / "drives" / "C" / "UTIL");
    Args reset{lbdos, "--machine", machine.string(), "env", "set", "PATH", "C:\\LB;C:\\DOS"};
    Args trailmap{(bin / "trailmap").string(), "+C:\\UTIL"};
    Args env{env_machine, "LB_DOS_PATH=C:\\LB\\TRAILMAP.EXE"};
    int trail_runs = std::max(1, runs / 10);
    Figures host = Time(trail_runs, trailmap, env, reset);
    std::printf("(TRAILMAP: %d pairs)\n", trail_runs);
    Print("TRAILMAP +C:\\UTIL", host);
    Spawn({lbdos, "--machine", machine.string(), "set", "clock", "fixed", "2026-12-31 08:00:00"},
          {});
    Figures fixed = Time(runs, trailmap, env, reset);
    Print("  on a fixed clock", fixed);
  }

  // FOLDBACK S, a run that rewrites a file (FOLDBACK.DAT, put back untimed before each run): it
  // pays for the file's old content kept until the save, and for the syncs of both.
  if (fs::exists(bin / "foldback")) {
    Spawn({lbdos, "--machine", machine.string(), "env", "set", "LBCFG", "C:\\LB"}, {});
    Args foldback{(bin / "foldback").string(), "S"};
    Args env{env_machine, "LB_DOS_PATH=C:\\LB\\FOLDBACK.EXE"};
    const fs::path stack = machine / "drives" / "C" / "LB" / "FOLDBACK.DAT";
    const fs::path kept = m.root / "FOLDBACK.DAT";
    if (Spawn(foldback, env) == 0 && fs::copy_file(stack, kept)) {
      Figures f = Time(runs, foldback, env, {"/bin/cp", kept.string(), stack.string()});
      Print("FOLDBACK S (a file changed)", f);
    }
  }

  if (fs::exists(bin / "pagekick") && fs::exists(bin / "slotspy") && fs::exists(bin / "command"))
    UsedMachineTable(runs, m);
  return 0;
}
