// DOS memory blocks: the MCB chain (48h allocate, 49h free, 4Ah resize).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_error.h"
#include "platform/memory.h"

namespace lb::platform::dos {

// Allocates `paras` paragraphs owned by `owner`; on failure `largest` is the largest free block.
ErrorCode AllocateMemory(std::uint16_t paras, Segment owner, Segment& block,
                         std::uint16_t& largest);
ErrorCode FreeMemory(Segment block);
ErrorCode ResizeMemory(Segment block, std::uint16_t paras, std::uint16_t& largest);
// Frees every block owned by `owner` and merges free neighbours.
void FreeOwnedBy(Segment owner);

struct McbInfo {
  Segment mcb;
  char signature;
  Segment owner;
  std::uint16_t size_paras;
};
// The chain from the first MCB, walked with a step cap; stops at a broken link.
std::vector<McbInfo> WalkMcbChain();
Segment FirstMcb();

}  // namespace lb::platform::dos
