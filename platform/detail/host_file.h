// Host file pieces that the machine's stores share: whole reads and writes at an offset, a
// sync by name, and the checksum that tells a complete file from a torn one. Text files are
// read and cut here without the library's streams, whose locale a start would set up.
#pragma once

#include <sys/types.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace lb::platform::detail {

// All of `n` bytes; false with errno set.
bool WriteAt(int fd, const void* data, std::size_t n, off_t off);
// All of `n` bytes; false with errno set (0: the file ended early).
bool ReadAt(int fd, void* data, std::size_t n, off_t off);

// A whole file read to its end, also one whose size the system does not give (/proc); false
// when it can't be opened or read.
std::string ReadToEnd(const std::filesystem::path& p, bool& ok);
// The pieces of `text` between blanks, tabs and line ends (none empty).
std::vector<std::string_view> Words(std::string_view text);
// The pieces of `text` between `sep`s, empty ones kept ("a::b" is three).
std::vector<std::string_view> Fields(std::string_view text, char sep);
// `text` read as a number in base `base`, all of it; false for anything else or out of range.
template <typename N>
bool WholeNumber(std::string_view text, N& n, int base = 10) {
  const auto [end, e] = std::from_chars(text.data(), text.data() + text.size(), n, base);
  return e == std::errc() && end == text.data() + text.size();
}

// A file or folder synced by its name; false with errno set.
bool SyncEntry(const std::filesystem::path& p);
// What std::filesystem::canonical gives (every link resolved; an error for a path that is not
// there), in three system calls however deep the path lies instead of one a component.
std::filesystem::path ResolvedPath(const std::filesystem::path& p, std::error_code& ec);
// The same for a folder that may not be there yet, as std::filesystem::weakly_canonical.
std::filesystem::path ResolvedFolder(const std::filesystem::path& p, std::error_code& ec);

// A checksum over numbered blocks, so that a file can be summed piece by piece (the pages of
// an image that hold data, the pieces of a record as they are copied).
class Checksum {
 public:
  void Block(std::size_t index, const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    Mix(index + 1);
    for (; n >= 32; p += 32, n -= 32) {  // four words a turn: a page is summed on every save
      std::uint64_t w[4];
      std::memcpy(w, p, 32);
      Mix(w[0]);
      Mix(w[1]);
      Mix(w[2]);
      Mix(w[3]);
    }
    for (; n >= 8; p += 8, n -= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      Mix(w);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, p, n);
    Mix(tail ^ (std::uint64_t(n) << 56));
  }
  std::uint64_t Value() const { return h_; }

 private:
  void Mix(std::uint64_t w) {
    h_ = (h_ ^ w) * 0x9E3779B97F4A7C15ull;
    h_ ^= h_ >> 32;
  }
  std::uint64_t h_ = 0x6A09E667F3BCC908ull;
};

}  // namespace lb::platform::detail
