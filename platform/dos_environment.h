// Environment blocks in guest memory: NAME=value strings, each ended by a zero, then an empty
// string; from DOS 3.0 on a count word (1) and the program's full path follow. The one walker
// of such blocks, and the one finder of the master environment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory.h"

namespace lb::platform::dos {

// The largest environment DOS builds; no walk looks further.
inline constexpr std::uint32_t kEnvironmentMax = 0x8000;

// A block at `start` of `size` bytes. Every walk stops at the block's end, so a damaged block
// (strings without their empty string) reads as full instead of running through memory.
struct EnvView {
  FarPtr start{};
  std::uint32_t size = 0;

  bool IsNone() const { return start.IsNil(); }
  Linear Base() const { return start.ToLinear(); }

  // Offset of the empty string that ends the strings; `size` when there is none.
  std::uint32_t Used() const;
  // Bytes a new string may still take: size - used - 1, 0 for a full block.
  std::uint32_t Free() const;
  // Length of the string at `offset`, up to its zero or the block's end.
  std::uint32_t StringLength(std::uint32_t offset) const;
  std::string StringAt(std::uint32_t offset, std::size_t max_len = kEnvironmentMax) const;
  std::vector<std::string> Strings() const;
  // Offset of the first string that starts with `key` ("PATH="), compared as stored.
  std::optional<std::uint32_t> Find(std::string_view key) const;
  // The value of NAME=value for `name` (without "="), compared as stored.
  std::optional<std::string> Value(std::string_view name) const;

  // Puts key + value (key is "NAME=") in place: the strings behind an old one move down over
  // it, the new one goes last, the rest of the block is zeroed (which also wipes a program path
  // behind the strings). False, with nothing changed, when the strings and the final empty
  // string would not fit in `size`.
  bool Set(std::string_view key, std::string_view value);
  // Takes the string that starts with `key` out in place and zeroes the rest of the block, also
  // when there was none; false when there was none.
  bool Remove(std::string_view key);

  // The text behind the empty string and a non-zero count word; "" when the strings do not end
  // inside the block.
  std::string ProgramPath(std::size_t max_len) const;
  // Writes the count word 1, `path` and its zero behind the empty string; false when they do
  // not fit.
  bool PutProgramPath(std::string_view path);
};

// The block at `seg` (0: none), its size taken from its MCB when it has one ("M" or "Z"),
// else as far as DOS would look.
EnvView EnvironmentAt(Segment seg);

// The environment of the command interpreter whose PSP is `psp`: the segment in its word 2Ch,
// or under early DOS (0 there) the block that follows the interpreter's own, which must be an
// "M" block that it owns. Its size is word 3 of the block's MCB times 16, at most
// kEnvironmentMax. None when it cannot be found.
EnvView InterpreterEnvironment(Segment psp);

// The master environment: the segment word of the interrupt 2Eh vector is the permanent
// interpreter's PSP, whose MCB must be an "M" block that it owns.
EnvView MasterEnvironment();

}  // namespace lb::platform::dos
