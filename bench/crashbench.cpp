// The machine's guarantees under stress, on new machines in temporary folders:
//
//   crashbench kill [KILLS]                runs of BENCHCNT.EXE (each adds one to LBCOUNT in the
//                                          master environment) killed with SIGKILL at random
//                                          points, the save included; after each the machine
//                                          is loaded and its count checked: the old one or the
//                                          new one. Then as many kills of the programs while
//                                          they rewrite their files (crashbench files).
//   crashbench files [KILLS]               FOLDBACK, TMX and TRAILMAP killed while they rewrite
//                                          FOLDBACK.DAT, the path store, LBCFG.DAT and, through
//                                          the batch menu, AUTOEXEC.BAT: half of the kills
//                                          aimed at the changes of those files, half at random;
//                                          after each the machine is loaded and the files
//                                          checked: all as before the run, or all as after it
//   crashbench concurrent [RUNS] [AT_ONCE] RUNS runs, AT_ONCE of them started together; the
//                                          count at the end shows each lost update
//
// The last line is the figure.
#include <poll.h>
#include <sys/inotify.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>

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

struct StateFigures {
  int killed = 0, corrupt = 0, stuck = 0;
};

StateFigures StateKills(int kills) {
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
    std::exit(1);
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
  return {killed, corrupt, stuck};
}

// --- Kills while programs rewrite their files ----------------------------------------------

namespace fs = std::filesystem;

// A program run that rewrites files on C:, and the files it is judged by.
struct FileRun {
  const char* what;
  std::vector<std::string> args;  // lbdos arguments after "run"
  // The files (below C:) and their contents before each run; the first is the file the run
  // rewrites, the second (when there) the backup it keeps of it.
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> work;  // files no run leaves behind
  int filler = 0;                 // files put on C: beside them
};

std::string StackFile() {
  // Two levels, C:\DOS and C:\LB, scrambled; the rest of the 676 bytes zero.
  std::string rec(676, '\0');
  rec[0] = 2;
  auto level = [&](int n, const std::string& text) {
    rec[std::size_t(1 + 75 * (n - 1))] = char(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
      rec[std::size_t(2 + 75 * (n - 1)) + i] = char(text[i] + 128);
  };
  level(1, "C:\\DOS");
  level(2, "C:\\LB");
  return rec;
}

std::vector<FileRun> FileRuns() {
  const std::string store =
      "C:\\DOS\r\nNo Path\r\nNo Path\r\nNo Path\r\nNo Path\r\nNo Path\r\nNo Path\r\nC:\\LB\r\n";
  return {
      {"FOLDBACK S, FOLDBACK.DAT (2000 files on C:)",
       {"C:\\LB\\FOLDBACK.EXE", "S"},
       {{"LB/FOLDBACK.DAT", StackFile()}},
       {},
       2000},
      {"TMX D, the path store TRAILMAP.DAT",
       {"--keys", "End \";c:\\\\util\" Enter \"Y\" \"N\"", "C:\\LB\\TMX.EXE", "D"},
       {{"LB/TRAILMAP.DAT", store}, {"LB/TRAILMAP.OLD", "C:\\OLD\r\n"}},
       {"LB/TRAILMAP.TMP"}},
      {"TMX C, LBCFG.DAT",
       {"--keys", "\"y\" \"y\"", "C:\\LB\\TMX.EXE", "C"},
       {{"LB/LBCFG.DAT", "SLOTSPY\r\nTRUE\r\nEND\r\nTRAILMAP\r\nFALSE\r\nTRUE\r\nFALSE\r\nEND\r\n"},
        {"LB/LBCFG.OLD", "TRAILMAP\r\nFALSE\r\nFALSE\r\nFALSE\r\nEND\r\n"}},
       {"LB/LBCFG.TMP"}},
      {"TRAILMAP's batch menu, AUTOEXEC.BAT",
       {"--keys", "\"e\" Enter \"a\" \"C:\\\\UTIL\" Enter Esc Esc", "C:\\LB\\TRAILMAP.EXE"},
       {{"AUTOEXEC.BAT", "@ECHO OFF\r\nPROMPT $P$G\r\nPATH=C:\\LB;C:\\DOS\r\n"},
        {"AUTOEXEC.BAK", "@ECHO OFF\r\nPATH=C:\\DOS\r\n"}},
       {"AUTOEXEC.$$$"}},
  };
}

std::optional<std::string> Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Spit(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// A machine for one FileRun, and the run watched: the changes to its files come as events.
class FileMachine {
 public:
  explicit FileMachine(const FileRun& r) : run_(r) {
    c_ = m_.folder / "drives" / "C";
    fs::create_directories(c_ / "UTIL");
    fs::create_directories(c_ / "FILES");
    for (int i = 0; i < r.filler; ++i) Spit(c_ / "FILES" / ("F" + std::to_string(i) + ".TXT"), "x");
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"set", "clock", "fixed", "2026-12-31 08:00:00"},
                                               {"env", "set", "LBCFG", "C:\\LB"},
                                               {"env", "set", "TRAILMAP", "C:\\LB\\"}})
      if (lb::bench::Spawn(m_.Lbdos(args), {}) != 0) {
        std::fprintf(stderr, "crashbench: can't set up the machine for %s\n", r.what);
        std::exit(1);
      }
    watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    for (const fs::path& dir : {c_, c_ / "LB"})
      inotify_add_watch(watch_, dir.c_str(),
                        IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO);
    for (const auto& [name, _] : r.files) names_.insert(fs::path(name).filename().string());
    for (const auto& name : r.work) names_.insert(fs::path(name).filename().string());
  }
  ~FileMachine() { ::close(watch_); }

  void Reset() const {
    for (const auto& [name, text] : run_.files) Spit(c_ / name, text);
    std::error_code ec;
    for (const auto& name : run_.work) fs::remove(c_ / name, ec);
  }
  std::vector<std::optional<std::string>> Files() const {
    std::vector<std::optional<std::string>> out;
    for (const auto& [name, _] : run_.files) out.push_back(Slurp(c_ / name));
    return out;
  }
  bool WorkLeft() const {
    std::error_code ec;
    for (const auto& name : run_.work)
      if (fs::exists(c_ / name, ec)) return true;
    return false;
  }
  // Loads the machine as the next run would: false when it does not load (`stuck`: no end).
  bool Loads(bool& stuck) const {
    std::string out;
    int status = lb::bench::Capture(m_.Lbdos({"env"}), m_.root / "env.out", out, 10s);
    stuck = status == -1;
    return status == 0;
  }

  // Runs once; `kill_at_event` > 0 kills it at that change of its files (after `delay_us`),
  // `kill_after_us` >= 0 after that time. Returns whether it was killed, and counts `events`.
  bool Run(int kill_at_event, double kill_after_us, double delay_us, int& events) {
    Drain();
    events = 0;
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::string> args = m_.Lbdos({"run"});
    args.insert(args.end(), run_.args.begin(), run_.args.end());
    pid_t pid = lb::bench::Start(args, {});
    bool sent = false;
    int status = 0;
    for (;;) {
      if (waitpid(pid, &status, WNOHANG) == pid) break;
      if (!sent && kill_after_us >= 0) {
        const double left = kill_after_us - std::chrono::duration<double, std::micro>(
                                                std::chrono::steady_clock::now() - t0)
                                                .count();
        if (left < 2000) {
          if (left > 0) std::this_thread::sleep_for(std::chrono::microseconds(long(left)));
          kill(pid, SIGKILL);
          sent = true;
        }
      }
      pollfd p{watch_, POLLIN, 0};
      if (poll(&p, 1, 1) > 0) events += Drain();
      if (!sent && kill_at_event > 0 && events >= kill_at_event) {
        std::this_thread::sleep_for(std::chrono::microseconds(long(delay_us)));
        kill(pid, SIGKILL);
        sent = true;
      }
    }
    events += Drain();
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  // The events waiting for the run's files; how many.
  int Drain() {
    int n = 0;
    alignas(inotify_event) char buf[8192];
    for (ssize_t got; (got = ::read(watch_, buf, sizeof buf)) > 0;) {
      for (char* at = buf; at < buf + got;) {
        auto* e = reinterpret_cast<inotify_event*>(at);
        if (e->len && names_.contains(e->name)) ++n;
        at += sizeof(inotify_event) + e->len;
      }
    }
    return n;
  }

  BenchMachine m_;
  FileRun run_;
  fs::path c_;
  int watch_ = -1;
  std::set<std::string> names_;
};

struct FileFigures {
  int killed = 0, half_written = 0, missing = 0, emptied = 0, backup_lost = 0, work_left = 0;
  int corrupt = 0, stuck = 0;
  int Bad() const { return half_written + missing + emptied + backup_lost + work_left; }
};

void FileKills(const FileRun& r, int kills, std::mt19937& rng, FileFigures& total) {
  FileMachine fm(r);
  fm.Reset();
  const auto old_files = fm.Files();
  int events = 0;
  const auto t0 = std::chrono::steady_clock::now();
  fm.Run(0, -1, 0, events);
  const double run_us =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  const auto new_files = fm.Files();
  const int events_a_run = events;
  if (new_files == old_files || events_a_run == 0) {
    std::fprintf(stderr, "crashbench: %s changed no file\n", r.what);
    std::exit(1);
  }
  std::uniform_real_distribution<double> share(0, 1);
  FileFigures f;
  int finished = 0, kept_old = 0, took_new = 0, aimed = 0;
  double window_us = run_us * 1.2;
  for (int tries = 0; f.killed < kills && tries < kills * 10; ++tries) {
    fm.Reset();
    const bool aim = tries % 2 == 0;
    const int at_event = aim ? 1 + int(share(rng) * events_a_run) : 0;
    const bool killed =
        fm.Run(at_event, aim ? -1 : share(rng) * window_us, share(rng) * 200, events);
    if (!aim) window_us = std::clamp(window_us * (killed ? 1.02 : 0.9), 200.0, run_us * 4);
    bool stuck = false;
    if (!fm.Loads(stuck)) ++f.corrupt;
    if (stuck) ++f.stuck;
    const auto now = fm.Files();
    if (!killed) {
      ++finished;
      if (now != new_files) ++f.half_written;
      continue;
    }
    ++f.killed;
    aimed += aim;
    if (now == old_files) {
      ++kept_old;
    } else if (now == new_files) {
      ++took_new;
    } else if (now[0] != old_files[0] && now[0] != new_files[0]) {
      if (!now[0])
        ++f.missing;
      else if (now[0]->empty())
        ++f.emptied;
      else
        ++f.half_written;
    } else {
      ++f.backup_lost;  // the file as before or after, its backup neither as it goes with it
    }
    if (fm.WorkLeft()) ++f.work_left;
  }
  std::printf(
      "  %s: %d kills (%d aimed at the %d changes of its files a run, a run about %.1f ms), "
      "%d left the old files, %d the new; %d runs ended first\n",
      r.what, f.killed, aimed, events_a_run, run_us / 1000, kept_old, took_new, finished);
  std::printf(
      "    %d half-written, %d missing, %d emptied, %d previous .BAK/.OLD lost, %d work files "
      "left; machine: %d corrupt, %d stuck\n",
      f.half_written, f.missing, f.emptied, f.backup_lost, f.work_left, f.corrupt, f.stuck);
  total.killed += f.killed;
  total.half_written += f.half_written;
  total.missing += f.missing;
  total.emptied += f.emptied;
  total.backup_lost += f.backup_lost;
  total.work_left += f.work_left;
  total.corrupt += f.corrupt;
  total.stuck += f.stuck;
}

FileFigures FileKillsAll(int kills) {
  std::mt19937 rng(20261231);
  FileFigures total;
  const auto runs = FileRuns();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const int share = kills / int(runs.size()) + (int(i) < kills % int(runs.size()) ? 1 : 0);
    FileKills(runs[i], share, rng, total);
  }
  return total;
}

std::string FilesLine(const FileFigures& f) {
  char line[256];
  std::snprintf(line, sizeof line,
                "%d kills while programs write their files: %d half-written, %d missing, %d "
                "emptied, %d previous .BAK lost, %d work files left",
                f.killed, f.half_written, f.missing, f.emptied, f.backup_lost, f.work_left);
  return line;
}

int Kill(int kills) {
  const StateFigures s = StateKills(kills);
  const FileFigures f = FileKillsAll(kills);
  std::printf("%d kills: %d corrupt, %d stuck; %s\n", s.killed, s.corrupt + f.corrupt,
              s.stuck + f.stuck, FilesLine(f).c_str());
  return s.corrupt || s.stuck || f.corrupt || f.stuck || f.Bad() ? 1 : 0;
}

int Files(int kills) {
  const FileFigures f = FileKillsAll(kills);
  std::printf("%s; machine: %d corrupt, %d stuck\n", FilesLine(f).c_str(), f.corrupt, f.stuck);
  return f.corrupt || f.stuck || f.Bad() ? 1 : 0;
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
  if (mode == "files") return Files(number(2, 1000));
  if (mode == "concurrent") return Concurrent(number(2, 480), number(3, 24));
  std::fprintf(stderr,
               "usage: crashbench kill [KILLS] | crashbench files [KILLS] | crashbench concurrent "
               "[RUNS] [AT_ONCE]\n");
  return 2;
}
