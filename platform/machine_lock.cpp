// The machine's lock. It is a lock on the folder: a lock file could be removed or replaced
// while held, and the next run would lock the new one beside the holder. machine.lock only
// says who holds the machine and since when, for a run that has to wait.
#include "platform/detail/machine_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/machine.h"

namespace lb::platform::detail {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHolderFile = "machine.lock";
// How long a run waits before it says what it waits for.
constexpr auto kQuietWait = std::chrono::seconds(1);

// The descriptor a parent handed over, when it is a descriptor of this very folder.
int InheritedLock(const fs::path& folder) {
  const char* text = std::getenv(kLockFdVariable);
  if (!text || !*text) return -1;
  char* end = nullptr;
  long fd = std::strtol(text, &end, 10);
  ::unsetenv(kLockFdVariable);  // for this process only; its own children are told anew
  struct stat by_fd {
  }, by_name{};
  if (*end != '\0' || fd < 0 || fd > 65535 || ::fstat(int(fd), &by_fd) != 0 ||
      ::stat(folder.c_str(), &by_name) != 0 || by_fd.st_dev != by_name.st_dev ||
      by_fd.st_ino != by_name.st_ino)
    return -1;
  ::fcntl(int(fd), F_SETFD, FD_CLOEXEC);
  return int(fd);
}

void WriteHolder(const fs::path& folder) {
  std::string text = std::to_string(::getpid()) + " " + std::to_string(std::time(nullptr)) + "\n";
  int fd = ::open((folder / kHolderFile).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;  // only a help for waiting runs
  ssize_t w = ::write(fd, text.data(), text.size());
  (void)w;
  ::close(fd);
}

std::string CommandLineOf(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (char& c : text)
    if (c == '\0') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.size() > 70) text = text.substr(0, 67) + "...";
  return text;
}

// "process 1234 (trailmap +C:\UTIL) since 13:05:22", as far as machine.lock still tells.
std::string HolderText(const fs::path& folder) {
  std::ifstream in(folder / kHolderFile);
  long pid = 0;
  long long since = 0;
  if (!(in >> pid >> since) || pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno != EPERM))
    return "another process";
  std::string text = "process " + std::to_string(pid);
  if (std::string cmd = CommandLineOf(pid); !cmd.empty()) text += " (" + cmd + ")";
  std::time_t t = std::time_t(since);
  std::tm tm{};
  char when[32];
  if (localtime_r(&t, &tm) && std::strftime(when, sizeof when, "%H:%M:%S", &tm))
    text += std::string(" since ") + when;
  return text;
}

[[noreturn]] void Fail(const fs::path& folder, const char* what, int e, int fd) {
  if (fd >= 0) ::close(fd);
  throw MachineError(folder.string() + ": " + what + ": " + std::strerror(e));
}

}  // namespace

int LockFolder(const fs::path& folder) {
  // Held by the parent through this very descriptor, the lock is granted at once.
  int fd = InheritedLock(folder);
  const bool inherited = fd >= 0;
  if (!inherited) fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail(folder, "can't open the machine folder", errno, -1);
  const auto start = std::chrono::steady_clock::now();
  auto pause = std::chrono::microseconds(200);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) Fail(folder, "can't lock the machine", errno, fd);
    if (std::chrono::steady_clock::now() - start >= kQuietWait) {
      std::fprintf(stderr, "%s: the machine %s is in use by %s; waiting for it (Ctrl-C stops)\n",
                   program_invocation_short_name, folder.c_str(), HolderText(folder).c_str());
      while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) Fail(folder, "can't lock the machine", errno, fd);
      break;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(10000));
  }
  if (!inherited) WriteHolder(folder);
  return fd;
}

}  // namespace lb::platform::detail
