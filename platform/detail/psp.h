// Filling in a program segment prefix, for the interpreter of a new machine and for every
// program start.
#pragma once

#include <string_view>

#include "platform/memory.h"

namespace lb::platform::detail {

inline constexpr std::uint16_t kPspParas = 16;  // 256 bytes
inline constexpr std::size_t kMaxTail = 126;    // characters before the closing CR

// A PSP at `psp` for a block ending before `memory_top`, with its parent, environment and
// command tail (cut at 126 characters).
void BuildPsp(Memory& m, Segment psp, Segment memory_top, Segment parent, Segment env,
              std::string_view tail);

// Writes an MCB; `name` goes into the name field (DOS 4 and later), cut at 8.
void WriteMcb(Memory& m, Segment mcb, char signature, Segment owner, std::uint16_t paras,
              std::string_view name = {});

}  // namespace lb::platform::detail
