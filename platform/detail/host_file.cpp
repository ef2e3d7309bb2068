/*
 * Repeats raw POSIX reads and writes until the whole transfer is done, cuts text into pieces, and
 * resolves paths through an open descriptor. Transfers restart after EINTR and carry on after
 * short counts. Words and Fields return views into the caller's text, which must outlive them.
 * ResolvedFolder turns to the slower library call only when ResolvedPath fails.
 */
#include "platform/detail/host_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string_view>

namespace lb::platform::detail {

bool WriteAt(int fd, const void* data, std::size_t n, off_t off) {
  const auto* at = static_cast<const std::uint8_t*>(data);
  while (n > 0) {
    ssize_t w = ::pwrite(fd, at, n, off);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // A return of 0 sets no errno, so the caller is given one here.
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

std::string ReadToEnd(const std::filesystem::path& p, bool& ok) {
  std::string text;
  ok = false;
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buf[4096];
  for (;;) {
    const ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      // Only a read of 0 is the end; after an error the text read so far is still returned, with
      // ok false.
      ok = r == 0;
      break;
    }
    text.append(buf, std::size_t(r));
  }
  ::close(fd);
  return text;
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  constexpr std::string_view kBlanks = " \t\r\n";
  for (std::size_t at = text.find_first_not_of(kBlanks); at != std::string_view::npos;) {
    // The last word may have no blank after it: npos becomes the text's size, and the next search
    // then ends the loop.
    const std::size_t end = std::min(text.find_first_of(kBlanks, at), text.size());
    words.push_back(text.substr(at, end - at));
    at = text.find_first_not_of(kBlanks, end);
  }
  return words;
}

std::vector<std::string_view> Fields(std::string_view text, char sep) {
  std::vector<std::string_view> fields;
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find(sep, at);
    // Empty text gives one empty field, and "a:" cut at ':' gives "a" and "".
    fields.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) return fields;
    at = end + 1;
  }
}

bool SyncEntry(const std::filesystem::path& p) {
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  // close may overwrite the errno that fsync left.
  const int e = errno;
  ::close(fd);
  errno = e;
  return ok;
}

std::filesystem::path ResolvedPath(const std::filesystem::path& p, std::error_code& ec) {
  ec.clear();
  const int fd = ::open(p.c_str(), O_PATH | O_CLOEXEC);
  if (fd < 0) {
    ec.assign(errno, std::generic_category());
    return {};
  }
  // The kernel names what the descriptor opened by its resolved path.
  char link[32] = "/proc/self/fd/", name[4096];
  // Less the terminating NUL, so the digits start right after the last slash: descriptor 7 gives
  // "/proc/self/fd/7".
  constexpr std::size_t kPrefix = sizeof "/proc/self/fd/" - 1;
  *std::to_chars(link + kPrefix, link + sizeof link - 1, fd).ptr = '\0';
  const ssize_t n = ::readlink(link, name, sizeof name);
  ::close(fd);
  const std::string_view got(name, n > 0 ? std::size_t(n) : 0);
  // readlink cuts a long name without an error, so a full buffer counts as a failure. The kernel
  // adds " (deleted)" to the name of a removed entry.
  if (n <= 0 || std::size_t(n) == sizeof name || got.front() != '/' || got.ends_with(" (deleted)"))
    return std::filesystem::canonical(p, ec);  // no /proc to ask
  return std::filesystem::path(got);
}

std::filesystem::path ResolvedFolder(const std::filesystem::path& p, std::error_code& ec) {
  std::filesystem::path r = ResolvedPath(p, ec);
  if (ec) r = std::filesystem::weakly_canonical(p, ec);
  return r;
}

}  // namespace lb::platform::detail
