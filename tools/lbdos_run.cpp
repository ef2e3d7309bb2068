// lbdos run: finds a program as the command interpreter would, then runs the host executable
// behind it on the machine and ends with its status. The machine stays held from the lookup
// on: the program takes the lock over. Without a terminal the program takes lbdos's place
// (one process); with one lbdos waits for it, to put the terminal back if it is killed.
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/dos_environment.h"
#include "platform/dos_files.h"
#include "platform/dos_path.h"
#include "platform/keyscript.h"
#include "tools/lbdos.h"
#include "tools/lbdos_out.h"
#include "tools/lbdos_paths.h"

namespace lb::tools {

using namespace lb::platform;

namespace {

struct RunRequest {
  std::string program;
  Args program_args;
  std::optional<std::string> keys;
  std::optional<std::filesystem::path> keys_file;
};

RunRequest ReadRunArgs(const Args& args) {
  RunRequest r;
  bool verbatim = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!verbatim && (a == "--keys" || a == "--keys-file")) {
      if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
      if (a == "--keys")
        r.keys = args[++i];
      else
        r.keys_file = std::filesystem::absolute(args[++i]);
    } else if (!verbatim && a == "--") {
      verbatim = true;
    } else if (r.program.empty()) {
      if (IsFlag(a)) throw UsageError("unknown option '" + a + "'");
      r.program = a;
    } else {
      r.program_args.push_back(a);
    }
  }
  if (r.program.empty()) throw UsageError("which program?");
  if (r.keys && r.keys_file) throw UsageError("--keys and --keys-file don't go together");
  return r;
}

// A script that doesn't parse is refused before the program starts.
void CheckScript(const RunRequest& r) {
  std::string script;
  std::string where = "--keys";
  if (r.keys) {
    script = *r.keys;
  } else if (r.keys_file) {
    try {
      script = keyscript::ReadScriptFile(r.keys_file->string());
    } catch (const std::runtime_error& e) {
      throw CommandError(e.what());
    }
    where = r.keys_file->string();
  } else {
    return;
  }
  try {
    keyscript::Parse(script);
  } catch (const std::invalid_argument& e) {
    throw UsageError("bad key script in " + where + ": " + e.what());
  }
}

struct Found {
  std::string dos_path;
  std::filesystem::path host;
};

// The search for one program: the first hit, and a program link met on the way whose build is
// gone, to name when nothing else is found.
struct Search {
  std::optional<Found> hit;
  std::string gone_path;
  std::filesystem::path gone_target;
  dos::DirectorySearch directories;  // each resolved once for the names tried in it
};

// The candidates for one name in one directory: as given when it has an extension, else
// .COM then .EXE, as the interpreter tries them.
void TryIn(const std::string& dir, const std::string& name, Search& s) {
  std::string base = dir.empty() || dir.ends_with('\\') || dir.ends_with(':') ? dir : dir + "\\";
  auto last = name.find_last_of("\\:");
  std::string file = last == std::string::npos ? name : name.substr(last + 1);
  std::vector<std::string> tries;
  if (file.find('.') != std::string::npos)
    tries.push_back(base + name);
  else
    tries = {base + name + ".COM", base + name + ".EXE"};
  for (const auto& t : tries) {
    auto full = FullDosPath(t);
    if (!full) continue;
    if (auto host = HostFileOf(*full, &s.directories)) {
      s.hit = Found{*full, *host};
      return;
    }
    if (s.gone_path.empty())
      if (auto target = dos::GoneProgramOf(*full, &s.directories)) {
        s.gone_path = *full;
        s.gone_target = *target;
      }
  }
}

Found FindProgram(const std::string& program, LoadedMachine& lm) {
  std::string name = Upper(program);
  Search s;
  TryIn("", name, s);  // as given, or in the current directory
  if (!s.hit && name.find_first_of("\\:") == std::string::npos) {
    lm.Memory();  // PATH lives in the master environment
    if (dos::EnvView env = dos::MasterEnvironment(); !env.IsNone()) {
      std::string path = env.Value("PATH").value_or("");
      std::size_t start = 0;
      while (!s.hit && start <= path.size()) {
        std::size_t end = path.find(';', start);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(start, end - start);
        if (!dir.empty()) TryIn(dir, name, s);
        start = end + 1;
      }
    }
  }
  if (!s.hit && !s.gone_path.empty())
    throw CommandError(s.gone_path + " is missing: it links to " + s.gone_target.string() +
                       ", which is no program any more (lbdos install links the built programs "
                       "again)");
  if (!s.hit) throw CommandError("no program " + program + " on the machine");
  if (access(s.hit->host.c_str(), X_OK) != 0)
    throw CommandError(s.hit->dos_path +
                       " is not a program this machine can run (lbdos install HOSTEXE " +
                       s.hit->dos_path + " links a built program there)");
  return *s.hit;
}

// The terminal as the program found it. A program ended by a signal it cannot catch (SIGKILL)
// leaves its raw mode and drawn screen behind; the caller's shell gets its terminal back.
class TerminalKeeper {
 public:
  TerminalKeeper() : kept_(::isatty(0) && ::tcgetattr(0, &saved_) == 0) {}
  void RestoreAfterSignal() const {
    termios now{};
    if (!kept_ || ::tcgetattr(0, &now) != 0) return;
    // A program that ended by a catchable signal has put the terminal back itself.
    if (now.c_lflag == saved_.c_lflag && now.c_iflag == saved_.c_iflag) return;
    ::tcflush(0, TCIFLUSH);
    ::tcsetattr(0, TCSANOW, &saved_);
    if (::isatty(1)) {
      // Colours reset, cursor shown, the shell's own screen back.
      static constexpr char kLeaveScreen[] = "\x1B[0m\x1B[?25h\x1B[?1049l";
      cout << kLeaveScreen;
      cout.flush();
    }
  }

 private:
  termios saved_{};
  bool kept_;
};

// A run ended from outside (SIGTERM, a hang-up) ends the program too, which puts its terminal
// back itself, instead of leaving it behind to read the terminal with the shell.
constexpr int kForwardedSignals[] = {SIGTERM, SIGHUP};
volatile std::sig_atomic_t running_child = 0;

void ForwardToChild(int sig) {
  if (running_child > 0) ::kill(pid_t(running_child), sig);
}

// What the program is told: its machine, its DOS path, its keys, and the descriptor through
// which it holds the machine already (taken over from this run, so no other run gets in
// between). Built as the program's environment, this process's own with those entries in
// place (all of them named LB_...); the strings stay in `set`.
std::vector<char*> ProgramEnvironment(const Context& ctx, const RunRequest& r, const Found& f,
                                      const std::vector<std::string>& lock,
                                      std::vector<std::string>& set) {
  set = {"LB_MACHINE=" + ctx.machine.native(), "LB_DOS_PATH=" + f.dos_path};
  // --keys or --keys-file take the place of a script the caller's environment names.
  const bool keys = r.keys || r.keys_file;
  if (r.keys) set.push_back("LB_KEYS=" + *r.keys);
  if (r.keys_file) set.push_back("LB_KEYS_FILE=" + r.keys_file->native());
  set.insert(set.end(), lock.begin(), lock.end());
  auto replaced = [&](std::string_view entry) {
    const std::string_view name = entry.substr(0, entry.find('='));
    if (keys && (name == "LB_KEYS" || name == "LB_KEYS_FILE")) return true;
    for (const std::string& v : set)
      if (std::string_view(v).substr(0, v.find('=')) == name) return true;
    return false;
  };
  std::vector<char*> envp;
  envp.reserve(64);
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "LB_", 3) != 0 || !replaced(*e)) envp.push_back(*e);
  for (std::string& v : set) envp.push_back(v.data());
  envp.push_back(nullptr);
  return envp;
}

std::vector<char*> ArgvOf(std::vector<std::string>& argv_s) {
  std::vector<char*> argv;
  for (auto& s : argv_s) argv.push_back(s.data());
  argv.push_back(nullptr);
  return argv;
}

// Without a terminal nothing needs putting back after the program, however it ends: the
// program takes this process's place, and its status is the run's.
int BecomeProgram(const Context& ctx, const RunRequest& r, const Found& f) {
  std::vector<std::string> argv_s{f.host.string()};
  argv_s.insert(argv_s.end(), r.program_args.begin(), r.program_args.end());
  std::vector<char*> argv = ArgvOf(argv_s);
  std::vector<std::string> set;
  std::vector<char*> envp = ProgramEnvironment(ctx, r, f, LockHandOver(), set);
  cout.flush();
  KeepLockOpenAcrossExec();
  execve(argv[0], argv.data(), envp.data());
  cerr << "lbdos run: can't start " << argv[0] << ": " << std::strerror(errno) << '\n';
  return 127;
}

int RunChild(const Context& ctx, const RunRequest& r, const Found& f, LoadedMachine& lm) {
  std::vector<std::string> argv_s{f.host.string()};
  argv_s.insert(argv_s.end(), r.program_args.begin(), r.program_args.end());
  std::vector<char*> argv = ArgvOf(argv_s);
  std::vector<std::string> set;
  std::vector<char*> envp = ProgramEnvironment(ctx, r, f, LockHandOver(), set);

  // Ctrl-C belongs to the program while it runs.
  struct sigaction ignore {
  }, old_int{}, old_quit{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  struct sigaction forward {};
  forward.sa_handler = ForwardToChild;
  sigemptyset(&forward.sa_mask);
  struct sigaction old_forwarded[std::size(kForwardedSignals)];
  sigset_t forwarded, old_mask;
  sigemptyset(&forwarded);
  for (std::size_t i = 0; i < std::size(kForwardedSignals); ++i) {
    sigaction(kForwardedSignals[i], &forward, &old_forwarded[i]);
    sigaddset(&forwarded, kForwardedSignals[i]);
  }
  // Held back until the child's id is known, so that none is lost in between.
  sigprocmask(SIG_BLOCK, &forwarded, &old_mask);
  cout.flush();
  const TerminalKeeper terminal;
  pid_t pid = fork();
  if (pid == 0) {
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    for (std::size_t i = 0; i < std::size(kForwardedSignals); ++i)
      sigaction(kForwardedSignals[i], &old_forwarded[i], nullptr);
    sigprocmask(SIG_SETMASK, &old_mask, nullptr);
    KeepLockOpenAcrossExec();
    execve(argv[0], argv.data(), envp.data());
    std::fprintf(stderr, "lbdos run: can't start %s: %s\n", argv[0], std::strerror(errno));
    _exit(127);
  }
  LockHandedOver();
  lm.Unload();  // the child holds the machine now, through its copy of the lock
  running_child = pid > 0 ? pid : 0;
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  int status = 0;
  int rc = pid < 0 ? -1 : 0;
  while (pid > 0 && (rc = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  running_child = 0;
  for (std::size_t i = 0; i < std::size(kForwardedSignals); ++i)
    sigaction(kForwardedSignals[i], &old_forwarded[i], nullptr);
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  if (pid < 0 || rc < 0) throw CommandError(std::string("can't run: ") + std::strerror(errno));
  if (WIFSIGNALED(status)) {
    terminal.RestoreAfterSignal();
    cerr << "lbdos run: " << f.dos_path << " ended by signal " << WTERMSIG(status) << '\n';
    return 128 + WTERMSIG(status);
  }
  return WEXITSTATUS(status);
}

}  // namespace

int CmdRun(const Context& ctx, const Args& args) {
  RunRequest r = ReadRunArgs(args);
  CheckScript(r);
  // The machine stays held from the lookup to the program's end: the program takes the lock
  // over.
  LoadedMachine lm(ctx, false);
  Found f = FindProgram(r.program, lm);
  if (!display::TerminalWanted()) return BecomeProgram(ctx, r, f);
  return RunChild(ctx, r, f, lm);
}

}  // namespace lb::tools
