// The heap inside the program's memory block. Blocks have real guest addresses, normalised
// (offset 0..15), so a program can build DOS structures in them.
#pragma once

#include <cstdint>
#include <source_location>

#include "platform/memory.h"

namespace lb::runtime {

// Allocates `bytes`; a request that can't be met is run-time error 203.
platform::FarPtr GetMem(std::uint32_t bytes,
                        const std::source_location& where = std::source_location::current());
// nil when there is no room (no run-time error): for callers that report lack of memory.
platform::FarPtr TryGetMem(std::uint32_t bytes);
void FreeMem(platform::FarPtr p, std::uint32_t bytes);
std::uint32_t TotalFreeHeap();      // all free bytes
std::uint32_t LargestFreeBlock();   // the largest single block
std::uint8_t* HostPointer(platform::FarPtr p);

// The heap spans the given paragraphs (set at program start).
void InitHeap(platform::Segment start, std::uint32_t paras);

}  // namespace lb::runtime
