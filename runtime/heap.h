// The heap inside the program's memory block. Blocks have real guest addresses, normalised
// (offset 0..15), so a program can build DOS structures in them. Sizes are rounded up to
// multiples of 8 bytes; the free list is the run-time's own bookkeeping, kept host-side.
#pragma once

#include <cstdint>
#include <source_location>

#include "platform/memory.h"

namespace lb::runtime {

// Allocates `bytes` (first fit); a request that can't be met is run-time error 203 (nil when
// the program's hook lets it go on). 0 bytes gives nil and takes nothing.
platform::FarPtr GetMem(std::uint32_t bytes,
                        const std::source_location& where = std::source_location::current());
// nil when there is no room (no run-time error): for callers that report lack of memory.
platform::FarPtr TryGetMem(std::uint32_t bytes);
// Gives a block back (merged with free neighbours). A block that is not wholly inside the
// heap or overlaps free space is run-time error 204.
void FreeMem(platform::FarPtr p, std::uint32_t bytes,
             const std::source_location& where = std::source_location::current());
std::uint32_t TotalFreeHeap();     // all free bytes
std::uint32_t LargestFreeBlock();  // the largest single block
std::uint8_t* HostPointer(platform::FarPtr p);

// The heap spans the given paragraphs (set at program start).
void InitHeap(platform::Segment start, std::uint32_t paras);

// The first paragraph above every allocated block (the heap's top, what a program keeps when
// it gives memory back to DOS for a child), and the end of the heap's span.
platform::Segment HeapTop();
platform::Segment HeapEnd();
// Moves the end of the span (memory above it was given back or taken again). Fails, changing
// nothing, when `end` lies below HeapTop() or below the heap's start.
bool SetHeapEnd(platform::Segment end);

}  // namespace lb::runtime
