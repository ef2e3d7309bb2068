#include "platform/detail/host_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace lb::platform::detail {

bool WriteAt(int fd, const void* data, std::size_t n, off_t off) {
  const auto* at = static_cast<const std::uint8_t*>(data);
  while (n > 0) {
    ssize_t w = ::pwrite(fd, at, n, off);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = EIO;
      return false;
    }
    at += w;
    off += w;
    n -= std::size_t(w);
  }
  return true;
}

bool ReadAt(int fd, void* data, std::size_t n, off_t off) {
  auto* at = static_cast<std::uint8_t*>(data);
  while (n > 0) {
    ssize_t r = ::pread(fd, at, n, off);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      if (r == 0) errno = 0;
      return false;
    }
    at += r;
    off += r;
    n -= std::size_t(r);
  }
  return true;
}

bool SyncEntry(const std::filesystem::path& p) {
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  const int e = errno;
  ::close(fd);
  errno = e;
  return ok;
}

}  // namespace lb::platform::detail
