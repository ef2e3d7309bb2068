// Times complete runs of a trivial program on a machine (load, start, end, save) against
// /bin/true, both started with fork and exec, and prints the medians and their ratio; then
// the same for TRAILMAP +C:\UTIL (PATH is put back, untimed, before each run, so every run
// adds the sub-path), once on the machine's host clock, where its short pauses are real
// waits, and once on a fixed clock, where they cost nothing. A line for the trivial program
// run from a batch file through the command interpreter comes between.
//
//   runbench [RUNS]        (default 200; the machine is a new one in a temporary folder)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

int Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env_add) {
  pid_t pid = fork();
  if (pid == 0) {
    // What the programs print is not part of the figures.
    int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, 1);
    for (const auto& e : env_add) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct Figures {
  double median_us;
  double min_us;
};

Figures Time(int runs, const std::vector<std::string>& args,
             const std::vector<std::string>& env_add, const std::vector<std::string>& before = {}) {
  std::vector<double> us;
  for (int i = 0; i < runs; ++i) {
    if (!before.empty() && Spawn(before, {}) != 0) {
      std::fprintf(stderr, "runbench: %s ended with an error\n", before[0].c_str());
      std::exit(1);
    }
    auto t0 = std::chrono::steady_clock::now();
    int st = Spawn(args, env_add);
    auto t1 = std::chrono::steady_clock::now();
    if (st != 0) {
      std::fprintf(stderr, "runbench: %s ended with %d\n", args[0].c_str(), st);
      std::exit(1);
    }
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  std::sort(us.begin(), us.end());
  return {us[us.size() / 2], us.front()};
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 200;
  if (runs < 1) runs = 1;
  fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
  std::string tmpl = (fs::temp_directory_path() / "lbbench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return 1;
  fs::path machine = fs::path(tmpl) / "machine";
  std::string lbdos = (bin / "lbdos").string();
  std::string prog = (bin / "benchnull").string();
  setenv("LB_NOTERM", "1", 1);
  unsetenv("LB_KEYS");
  unsetenv("LB_KEYS_FILE");
  if (Spawn({lbdos, "--machine", machine.string(), "init"}, {}) != 0 ||
      Spawn({lbdos, "--machine", machine.string(), "install", prog, "C:\\BENCH\\BENCHNUL.EXE"},
            {}) != 0) {
    std::fprintf(stderr, "runbench: could not set up a machine in %s\n", machine.c_str());
    return 1;
  }
  std::string env_machine = "LB_MACHINE=" + machine.string();
  std::string env_path = "LB_DOS_PATH=C:\\BENCH\\BENCHNUL.EXE";

  Time(runs / 10 + 1, {prog}, {env_machine, env_path});  // warm the caches
  Figures truth = Time(runs, {"/bin/true"}, {});
  Figures run = Time(runs, {prog}, {env_machine, env_path});
  Figures via =
      Time(runs, {lbdos, "--machine", machine.string(), "run", "C:\\BENCH\\BENCHNUL.EXE"}, {});
  std::printf("runs each                 %d\n", runs);
  std::printf("/bin/true                 median %8.0f us  (min %.0f)\n", truth.median_us,
              truth.min_us);
  std::printf("program run               median %8.0f us  (min %.0f)  ratio %.2fx\n", run.median_us,
              run.min_us, run.median_us / truth.median_us);
  std::printf("lbdos run + program run   median %8.0f us  (min %.0f)  ratio %.2fx\n", via.median_us,
              via.min_us, via.median_us / truth.median_us);
  std::printf("target: program run under 4x /bin/true: %s\n",
              run.median_us / truth.median_us < 4.0 ? "met" : "NOT met");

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
    std::printf("program from a batch file median %8.0f us  (min %.0f)  ratio %.2fx\n",
                batch.median_us, batch.min_us, batch.median_us / truth.median_us);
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
    std::printf("TRAILMAP +C:\\UTIL        median %8.0f us  (min %.0f)  ratio %.2fx  (%d runs)\n",
                host.median_us, host.min_us, host.median_us / truth.median_us, trail_runs);
    Spawn({lbdos, "--machine", machine.string(), "set", "clock", "fixed", "2026-12-31 08:00:00"},
          {});
    Figures fixed = Time(runs, trailmap, env, reset);
    std::printf("  on a fixed clock        median %8.0f us  (min %.0f)  ratio %.2fx\n",
                fixed.median_us, fixed.min_us, fixed.median_us / truth.median_us);
  }
  std::error_code ec;
  fs::remove_all(tmpl, ec);
  return 0;
}
