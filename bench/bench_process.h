// Processes for the benchmark and the stress tests: started with fork and exec, output thrown
// away or kept, waited for with a bound; and a new machine in a temporary folder.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace lb::bench {

// Started with what it prints thrown away (or into the file `out_file`), `env_add` entries
// ("NAME=value") added to the environment.
inline pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& env_add,
                   const char* out_file = nullptr) {
  pid_t pid = fork();
  // A machine short of processes for a moment: tried again, never taken for a run.
  for (int i = 0; pid < 0 && i < 1000; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    pid = fork();
  }
  if (pid < 0) {
    std::perror("fork");
    std::exit(1);
  }
  if (pid == 0) {
    int null_fd = open("/dev/null", O_RDWR);
    int out_fd = out_file ? open(out_file, O_WRONLY | O_CREAT | O_TRUNC, 0644) : null_fd;
    dup2(null_fd, 0);
    dup2(out_fd, 1);
    dup2(out_file ? out_fd : null_fd, 2);
    for (const auto& e : env_add) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// The exit status (128 + signal for a signal); -1 when it was still running after `limit`
// and had to be killed.
inline int WaitFor(pid_t pid, std::chrono::milliseconds limit = std::chrono::hours(1)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline int Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env_add) {
  pid_t pid = Start(args, env_add);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What a process printed (stdout and stderr), with its status (-1: killed after `limit`).
inline int Capture(const std::vector<std::string>& args, const std::filesystem::path& file,
                   std::string& out, std::chrono::milliseconds limit) {
  int status = WaitFor(Start(args, {}, file.c_str()), limit);
  out.clear();
  if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    std::fclose(f);
  }
  return status;
}

// A new machine in a temporary folder, removed at the end; the built programs beside this one.
struct BenchMachine {
  std::filesystem::path bin, root, folder;
  std::string lbdos;
  BenchMachine() {
    bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    std::string tmpl = (std::filesystem::temp_directory_path() / "lbbench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::exit(1);
    root = tmpl;
    folder = root / "machine";
    lbdos = (bin / "lbdos").string();
    setenv("LB_NOTERM", "1", 1);
    unsetenv("LB_KEYS");
    unsetenv("LB_KEYS_FILE");
    unsetenv("LB_MACHINE");
    if (Spawn({lbdos, "--machine", folder.string(), "init"}, {}) != 0) {
      std::fprintf(stderr, "could not set up a machine in %s\n", folder.c_str());
      std::exit(1);
    }
  }
  ~BenchMachine() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  // lbdos --machine <folder> args...
  std::vector<std::string> Lbdos(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{lbdos, "--machine", folder.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
  }
  void Install(const std::string& program, const std::string& dos_path) const {
    if (Spawn(Lbdos({"install", (bin / program).string(), dos_path}), {}) != 0) {
      std::fprintf(stderr, "could not install %s\n", program.c_str());
      std::exit(1);
    }
  }
};

}  // namespace lb::bench
