// The machine's guarantees under stress, on a new machine in a temporary folder, with runs of
// BENCHCNT.EXE (each adds one to LBCOUNT in the master environment):
//
//   crashbench kill [KILLS]                runs killed with SIGKILL at random points, the save
//                                          included; after each the machine is loaded and its
//                                          count checked: the old one or the new one
//   crashbench concurrent [RUNS] [AT_ONCE] RUNS runs, AT_ONCE of them started together; the
//                                          count at the end shows each lost update
//
// The last line is the figure.
#include <algorithm>
#include <cstring>
#include <optional>
#include <random>

#include "bench/bench_process.h"

namespace {

using lb::bench::BenchMachine;
using namespace std::chrono_literals;

constexpr const char* kProgram = "C:\\BENCH\\COUNT.EXE";

// What lbdos env said last, for a report of a check that failed.
std::string last_env;

// The count the machine holds, read as a user would; nullopt when the machine does not load.
// `stuck` is set when lbdos did not finish.
std::optional<long long> Count(const BenchMachine& m, bool& stuck) {
  std::string out;
  int status = lb::bench::Capture(m.Lbdos({"env"}), m.root / "env.out", out, 10s);
  last_env = "status " + std::to_string(status) + ": " + out;
  stuck = status == -1;
  if (status != 0) return std::nullopt;
  auto at = out.find("LBCOUNT=");
  if (at == std::string::npos) return 0;
  return std::atoll(out.c_str() + at + 8);
}

std::vector<std::string> RunArgs(const BenchMachine& m) {
  return m.Lbdos({"run", kProgram});
}

int Kill(int kills) {
  BenchMachine m;
  m.Install("benchcount", kProgram);
  // How long a whole run takes: kills fall anywhere in it, and a little after.
  std::vector<double> us;
  for (int i = 0; i < 5; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    lb::bench::Spawn(RunArgs(m), {});
    us.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(us.begin(), us.end());
  const double run_us = us[us.size() / 2];
  bool stuck_now = false;
  long long count = Count(m, stuck_now).value_or(-1);
  if (count != 5) {
    std::fprintf(stderr, "crashbench: the count is %lld after 5 runs\n", count);
    return 1;
  }
  std::mt19937 rng(20261231);
  std::uniform_real_distribution<double> share(0, 1);
  // The kills fall anywhere in a window that follows how long runs take now (the syncs of a
  // save take longer on a busy disk): it narrows when a run ends before its kill.
  double window_us = run_us * 1.2;
  int killed = 0, finished = 0, corrupt = 0, stuck = 0, kept_old = 0, took_new = 0;
  for (int tries = 0; killed < kills && tries < kills * 10; ++tries) {
    pid_t pid = lb::bench::Start(RunArgs(m), {});
    std::this_thread::sleep_for(std::chrono::microseconds(long(share(rng) * window_us)));
    kill(pid, SIGKILL);
    int status = lb::bench::WaitFor(pid);
    const bool was_killed = status == 128 + SIGKILL;
    window_us = std::clamp(window_us * (was_killed ? 1.02 : 0.9), 200.0, run_us * 4);
    auto now = Count(m, stuck_now);
    if (stuck_now) ++stuck;
    bool bad = false;
    if (was_killed) {
      ++killed;
      if (now && *now == count) ++kept_old;
      if (now && *now == count + 1) ++took_new;
      bad = !now || (*now != count && *now != count + 1);
    } else {
      ++finished;
      bad = !now || *now != count + 1;
    }
    if (bad && ++corrupt <= 5)
      std::printf("  check after %s run %d: count was %lld, lbdos env %s\n",
                  was_killed ? "a killed" : "a finished", tries, count, last_env.c_str());
    if (now) count = *now;
    if (killed % 100 == 0 && was_killed)
      std::printf("  %d kills: %d corrupt, %d stuck\n", killed, corrupt, stuck);
  }
  // The machine goes on after all of it: one more run must add one.
  if (lb::bench::WaitFor(lb::bench::Start(RunArgs(m), {}), 10s) != 0) ++stuck;
  auto last = Count(m, stuck_now);
  if (!last || *last != count + 1) ++corrupt;
  std::printf(
      "runs finished before their kill %d; killed runs that left the old state %d, the "
      "new state %d (a run takes about %.1f ms)\n",
      finished, kept_old, took_new, run_us / 1000);
  std::printf("%d kills: %d corrupt, %d stuck\n", killed, corrupt, stuck);
  return corrupt || stuck ? 1 : 0;
}

int Concurrent(int runs, int at_once) {
  BenchMachine m;
  m.Install("benchcount", kProgram);
  std::vector<pid_t> running;
  int started = 0, failed = 0;
  auto t0 = std::chrono::steady_clock::now();
  while (started < runs || !running.empty()) {
    while (started < runs && int(running.size()) < at_once) {
      running.push_back(lb::bench::Start(RunArgs(m), {}));
      ++started;
    }
    int status = 0;
    pid_t done = waitpid(-1, &status, 0);
    auto it = std::find(running.begin(), running.end(), done);
    if (it == running.end()) continue;
    running.erase(it);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
  }
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  bool stuck = false;
  long long count = Count(m, stuck).value_or(-1);
  long long lost = count < 0 ? runs : runs - failed - count;
  std::printf("%d runs in %.1f s (%.1f ms a run), %d failed\n", runs, s, s * 1000 / runs, failed);
  std::printf("%d runs, %d at once: %lld lost updates\n", runs, at_once, lost);
  return lost || failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  auto number = [&](int i, int fallback) {
    return argc > i ? std::max(1, std::atoi(argv[i])) : fallback;
  };
  if (mode == "kill") return Kill(number(2, 1000));
  if (mode == "concurrent") return Concurrent(number(2, 480), number(3, 24));
  std::fprintf(stderr, "usage: crashbench kill [KILLS] | crashbench concurrent [RUNS] [AT_ONCE]\n");
  return 2;
}
