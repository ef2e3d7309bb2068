// The machine's lock. It is a lock on the folder: a lock file could be removed or replaced
// while held, and the next run would lock the new one beside the holder. Who holds it, a run
// that has to wait asks the kernel's lock table, so nothing is written to take it.
#include "platform/detail/machine_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <thread>

#include "platform/detail/host_file.h"
#include "platform/machine.h"

namespace lb::platform::detail {

namespace fs = std::filesystem;

namespace {

// How long a run waits before it says what it waits for.
constexpr auto kQuietWait = std::chrono::seconds(1);

long Number(const char* text, const char** end) {
  char* stop = nullptr;
  long n = std::strtol(text, &stop, 10);
  *end = stop;
  return stop == text ? -1 : n;
}

// The hand-over's token, which only one run gets: an event counter of 1 that the first read
// takes to 0.
bool TakeToken(int fd) {
  struct stat st {};
  // Such counters have no file type: a file or pipe named here is read from by no one.
  if (fd < 0 || ::fstat(fd, &st) != 0 || (st.st_mode & S_IFMT) != 0) return false;
  std::uint64_t count = 0;
  ssize_t n;
  while ((n = ::read(fd, &count, sizeof count)) < 0 && errno == EINTR) {
  }
  ::close(fd);
  return n == ssize_t(sizeof count) && count == 1;
}

// The descriptor a holder handed over, when this run may take it (see LockFolder).
int InheritedLock(const fs::path& folder) {
  const char* fd_text = std::getenv(kLockFdVariable);
  const char* token_text = std::getenv(kLockTokenVariable);
  if (!fd_text || !*fd_text) return -1;
  const char* end = nullptr;
  const long fd = Number(fd_text, &end);
  const bool fd_ok = *end == '\0' && fd >= 0 && fd <= 65535;
  long token = -1, holder = -1;
  if (token_text && (token = Number(token_text, &end)) >= 0 && *end == ':')
    holder = Number(end + 1, &end);
  if (!token_text || *end != '\0') holder = -1;
  // For this process only; its own children are told anew.
  ::unsetenv(kLockFdVariable);
  ::unsetenv(kLockTokenVariable);
  struct stat by_fd {
  }, by_name{};
  if (!fd_ok || ::fstat(int(fd), &by_fd) != 0 || ::stat(folder.c_str(), &by_name) != 0 ||
      by_fd.st_dev != by_name.st_dev || by_fd.st_ino != by_name.st_ino)
    return -1;
  // The lock must be held already (LockFolder then checks that the open file handed over is
  // the one that holds it). This very process held it before its exec, through this
  // descriptor, which an exec keeps open and locked; a parent's hand-over is looked at.
  const bool from_holder = holder == ::getpid() || (holder == ::getppid() && FolderHeld(folder));
  if (!from_holder || !TakeToken(int(token))) {
    // This run's share of the folder goes, so that it can't keep a lock it waits for itself.
    ::close(int(fd));
    return -1;
  }
  ::fcntl(int(fd), F_SETFD, FD_CLOEXEC);
  return int(fd);
}

std::string CommandLineOf(long pid) {
  bool ok = false;
  std::string text = ReadToEnd("/proc/" + std::to_string(pid) + "/cmdline", ok);
  for (char& c : text)
    if (c == '\0') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.size() > 70) text = text.substr(0, 67) + "...";
  return text;
}

// When a process started, as the kernel's process table tells (0 when it can't be read).
std::time_t StartOf(long pid) {
  bool ok = false;
  const std::string stat = ReadToEnd("/proc/" + std::to_string(pid) + "/stat", ok);
  auto paren = stat.rfind(')');  // the command name may hold blanks
  if (paren == std::string::npos) return 0;
  // After the name: the state is field 3, the start time in ticks field 22.
  const auto fields = Words(std::string_view(stat).substr(paren + 1));
  unsigned long long ticks = 0;
  if (fields.size() < 20 || !WholeNumber(fields[19], ticks)) return 0;
  const std::string boot_text = ReadToEnd("/proc/stat", ok);
  const auto words = Words(boot_text);
  for (std::size_t i = 0; i + 1 < words.size(); ++i)
    if (unsigned long long boot = 0; words[i] == "btime" && WholeNumber(words[i + 1], boot))
      return std::time_t(boot + ticks / std::uint64_t(::sysconf(_SC_CLK_TCK)));
  return 0;
}

// "process 1234 (trailmap +C:\UTIL) since 13:05:22": the holder of the folder's lock as the
// kernel's lock table names it.
}  // namespace

std::string FolderHolder(const fs::path& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return "another process";
  char id[64];
  std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                (unsigned long long)st.st_ino);
  bool ok = false;
  const std::string table = ReadToEnd("/proc/locks", ok);
  long pid = 0;
  for (std::string_view line : Fields(table, '\n')) {
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; a waiter's line has "->" after the
    // number, so it doesn't match.
    const auto f = Words(line);
    unsigned long long who = 0;
    if (f.size() >= 6 && f[1] == "FLOCK" && f[5] == id && WholeNumber(f[4], who)) {
      pid = long(who);
      break;
    }
  }
  if (pid <= 0) return "another process";
  std::string text = "process " + std::to_string(pid);
  if (std::string cmd = CommandLineOf(pid); !cmd.empty()) text += " (" + cmd + ")";
  std::time_t since = StartOf(pid);
  std::tm tm{};
  char when[32];
  if (since && localtime_r(&since, &tm) && std::strftime(when, sizeof when, "%H:%M:%S", &tm))
    text += std::string(" since ") + when;
  return text;
}

namespace {

[[noreturn]] void Fail(const fs::path& folder, const char* what, int e, int fd) {
  if (fd >= 0) ::close(fd);
  throw MachineError(folder.string() + ": " + what + ": " + std::strerror(e));
}

}  // namespace

int LockFolder(const fs::path& folder, bool& handed) {
  // Held by the parent through this very descriptor, the lock is granted at once; when it
  // would not be, the descriptor holds nothing, and the run waits on one of its own.
  int fd = InheritedLock(folder);
  handed = false;
  if (fd >= 0) {
    int r;
    while ((r = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if ((handed = r == 0)) return fd;
    ::close(fd);
  }
  fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
      throw MachineError(folder.string() + ": can't make the machine folder: " + ec.message());
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd < 0) Fail(folder, "can't open the machine folder", errno, -1);
  const auto start = std::chrono::steady_clock::now();
  auto pause = std::chrono::microseconds(200);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) Fail(folder, "can't lock the machine", errno, fd);
    if (std::chrono::steady_clock::now() - start >= kQuietWait) {
      std::fprintf(stderr, "%s: the machine %s is in use by %s; waiting for it (Ctrl-C stops)\n",
                   program_invocation_short_name, folder.c_str(), FolderHolder(folder).c_str());
      while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) Fail(folder, "can't lock the machine", errno, fd);
      break;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(10000));
  }
  return fd;
}

bool FolderHeld(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int r;
  while ((r = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  const bool held = r != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // releases it when this look took it
  return held;
}

}  // namespace lb::platform::detail
