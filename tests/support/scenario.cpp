// Processes and temporary machines for the scenario tests.
#include "tests/support/scenario.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Runs programs as child processes and gives each scenario a temporary machine to run them on. A
// Process forks with its output on pipes; WaitForOutput and Wait both drain those pipes through
// ReadSome, and what the first has gathered is handed on by the second, which also reaps the
// child. RunProcess does this in one call, and a ScenarioMachine's Lbdos and RunBin go through it
// with their own machine folder. The text and file helpers at the end serve the checks on the
// results.
extern char** environ;

namespace lb::scenario {

#ifndef LB_BIN_DIR
#define LB_BIN_DIR "bin"
#endif

std::filesystem::path BinPath(const std::string& name) {
  return std::filesystem::path(LB_BIN_DIR) / name;
}

namespace {

// Variables starting with LB_ are not inherited, so the tester's own settings can't reach the
// child. An empty value in `extra` removes the name: {"LB_NOTERM", ""} takes out the default set
// below.
std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& extra) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string s = *e;
    auto eq = s.find('=');
    if (eq == std::string::npos || s.starts_with("LB_")) continue;
    env[s.substr(0, eq)] = s.substr(eq + 1);
  }
  env["LB_NOTERM"] = "1";
  for (const auto& [k, v] : extra) {
    if (v.empty())
      env.erase(k);
    else
      env[k] = v;
  }
  std::vector<std::string> out;
  for (const auto& [k, v] : env) out.push_back(k + "=" + v);
  return out;
}

}  // namespace

Process::Process(const std::vector<std::string>& argv,
                 const std::map<std::string, std::string>& env, bool input) {
  int out[2], err[2], in[2] = {-1, -1};
  // Close-on-exec keeps the child from holding spare pipe ends; dup2 clears the flag on its
  // descriptors 0 to 2.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0 ||
      (input && pipe2(in, O_CLOEXEC) != 0))
    throw std::runtime_error("pipe failed");
  auto env_s = ChildEnvironment(env);
  std::vector<std::string> argv_s = argv;
  // The pointers point into argv_s and env_s, which must stay unchanged until execve.
  std::vector<char*> av, ev;
  for (auto& s : argv_s) av.push_back(s.data());
  av.push_back(nullptr);
  for (auto& s : env_s) ev.push_back(s.data());
  ev.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    int null_fd = open("/dev/null", O_RDONLY);
    dup2(input ? in[0] : null_fd, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    setsid();  // no controlling terminal, and a group of its own to kill
    execve(av[0], av.data(), ev.data());
    std::fprintf(stderr, "exec %s: %s\n", av[0], std::strerror(errno));
    // _exit skips the exit handlers and buffered output copied from the test process.
    _exit(127);
  }
  // While the parent held a write end itself, its reads would never meet the end of the output.
  close(out[1]);
  close(err[1]);
  out_fd_ = out[0];
  err_fd_ = err[0];
  if (input) {
    close(in[0]);
    in_fd_ = in[1];
  }
}

void Process::Send(const std::string& text) {
  for (std::size_t at = 0; in_fd_ >= 0 && at < text.size();) {
    // A pipe may take only part of the text, so `at` moves on by what was written.
    ssize_t n = write(in_fd_, text.data() + at, text.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    at += std::size_t(n);
  }
}

// One poll and at most one read per stream. False means both streams have ended; true may also
// mean that the time ran out or poll was interrupted, so callers watch their own deadline.
bool Process::ReadSome(ProcessResult& r, int ms) {
  pollfd fds[2];
  int n = 0;
  if (out_fd_ >= 0) fds[n++] = {out_fd_, POLLIN, 0};
  if (err_fd_ >= 0) fds[n++] = {err_fd_, POLLIN, 0};
  if (n == 0) return false;
  if (poll(fds, nfds_t(n), ms) < 0) return true;
  for (int i = 0; i < n; ++i) {
    // A hang-up can come with data still in the pipe; the stream is closed only when read returns
    // nothing more.
    if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char buf[4096];
    ssize_t got = read(fds[i].fd, buf, sizeof buf);
    bool is_out = fds[i].fd == out_fd_;
    if (got > 0) {
      (is_out ? r.out : r.err).append(buf, std::size_t(got));
    } else {
      close(fds[i].fd);
      (is_out ? out_fd_ : err_fd_) = -1;
    }
  }
  return true;
}

// Searches everything gathered so far, so a text split over two reads is found, and one that was
// already there matches at once.
bool Process::WaitForOutput(const std::string& text, int timeout_s) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  while (read_.out.find(text) == std::string::npos && read_.err.find(text) == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0 || !ReadSome(read_, int(left))) return false;
  }
  return true;
}

Process::~Process() {
  if (!done_) {
    Kill(SIGKILL);
    Wait(5);
  }
}

void Process::Kill(int sig) {
  // The whole group: lbdos run and the program it started.
  if (pid_ > 0 && !done_) kill(-pid_, sig);
}

ProcessResult Process::Wait(int timeout_s) {
  // Output that WaitForOutput read earlier comes first in the result.
  ProcessResult r = std::move(read_);
  if (done_) return r;
  if (in_fd_ >= 0) close(in_fd_);  // the end of its input
  in_fd_ = -1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  bool timed_out = false;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) {
      timed_out = true;
      // Killing the group also ends descendants that hold the pipes open; five more seconds are
      // then allowed to collect the remaining output.
      kill(-pid_, SIGKILL);
      deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      // A negative timeout would make poll wait without limit.
      left = 5000;
    }
    if (!ReadSome(r, int(left))) break;
  }
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  done_ = true;
  if (WIFSIGNALED(status)) {
    r.signalled = true;
    // As shells report it: SIGKILL, 9, gives 137.
    r.status = 128 + WTERMSIG(status);
  } else {
    r.status = WEXITSTATUS(status);
  }
  if (timed_out) r.err += "\n[scenario: killed after " + std::to_string(timeout_s) + " s]\n";
  return r;
}

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env, int timeout_s) {
  Process p(argv, env);
  return p.Wait(timeout_s);
}

// Drops every carriage return, and a final newline adds no empty line: "a\r\n\r\nb" gives "a", ""
// and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(cur);
      cur.clear();
    } else if (c != '\r') {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// Trailing blanks are taken off the text's lines but not off `line`, so a `line` ending in a blank
// never matches.
bool HasLine(const std::string& text, const std::string& line) {
  for (const auto& l : Lines(text)) {
    std::string t = l;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    if (t == line) return true;
  }
  return false;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Binary mode keeps "\r\n" as stored; a file that can't be opened reads as empty.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::filesystem::path& p, const std::string& content) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << content;
}

ScenarioMachine::ScenarioMachine() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "lbscenario-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's in tmpl. The machine folder inside is only named
  // here, not created.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  root_ = tmpl;
  folder_ = root_ / "machine";
}

ScenarioMachine::~ScenarioMachine() {
  // With an error code, a failed removal doesn't throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

std::filesystem::path ScenarioMachine::Drive(char letter) const {
  return folder_ / "drives" / std::string(1, letter);
}

std::map<std::string, std::string> ScenarioMachine::Env() const {
  return {{"LB_MACHINE", folder_.string()}};
}

ProcessResult ScenarioMachine::Lbdos(const std::vector<std::string>& args, int timeout_s) const {
  std::vector<std::string> argv{BinPath("lbdos").string(), "--machine", folder_.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProcess(argv, {}, timeout_s);
}

ProcessResult ScenarioMachine::RunBin(const std::string& name, const std::vector<std::string>& args,
                                      const std::map<std::string, std::string>& env) const {
  std::vector<std::string> argv{BinPath(name).string()};
  argv.insert(argv.end(), args.begin(), args.end());
  auto e = Env();
  // The caller's values win over the machine's own, LB_MACHINE included.
  for (const auto& [k, v] : env) e[k] = v;
  return RunProcess(argv, e);
}

}  // namespace lb::scenario
