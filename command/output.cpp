/*
 * Sends text to DOS handles 1 and 2 in chunks. The first failure on handle 1 stays in a file-wide
 * record until TakeWriteFailure hands it over and clears it; failures on handle 2 are dropped.
 */
#include "command/output.h"

#include <algorithm>
#include <utility>

#include "platform/dos_files.h"

namespace lb::command::out {

namespace dos = platform::dos;

namespace {

constexpr dos::Handle kStandardOutput = 1;
constexpr dos::Handle kStandardError = 2;
// Keeps each count inside uint16_t: 70000 bytes go out as 32768, 32768 and 4464.
constexpr std::size_t kChunk = 0x8000;

WriteFailure failure;

WriteFailure WriteAll(dos::Handle h, std::string_view text) {
  while (!text.empty()) {
    const std::size_t n = std::min(text.size(), kChunk);
    std::uint16_t done = 0;
    if (dos::ErrorCode e = dos::WriteFile(h, text.data(), std::uint16_t(n), done)) return {e};
    // A full disk shows as a short count without an error.
    if (done < n) return {0, true};
    text.remove_prefix(n);
  }
  return {};
}

}  // namespace

void Write(std::string_view text) {
  const WriteFailure f = WriteAll(kStandardOutput, text);
  if (f.Any() && !failure.Any()) failure = f;
}

void Line(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void ErrorLine(std::string_view text) {
  WriteAll(kStandardError, text);
  WriteAll(kStandardError, "\r\n");
}

WriteFailure TakeWriteFailure() {
  return std::exchange(failure, WriteFailure{});
}

}  // namespace lb::command::out
