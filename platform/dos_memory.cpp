// The MCB chain: first fit allocation, splitting and merging of free blocks.
#include "platform/dos_memory.h"

#include <algorithm>
#include <optional>

#include "platform/detail/machine_layout.h"
#include "platform/guest.h"
#include "platform/machine.h"

namespace lb::platform::dos {

namespace {

// More links than conventional memory has paragraphs means a loop.
constexpr int kStepCap = 0xA000;

Mcb& McbAt(Segment mcb) {
  return mem().At<Mcb>(mcb);
}

bool ValidSignature(char s) {
  return s == 'M' || s == 'Z';
}

// The chain up to its 'Z' block; `broken` when a bad link or a loop ends it before.
std::vector<McbInfo> Chain(bool& broken) {
  std::vector<McbInfo> out;
  broken = false;
  Segment seg = FirstMcb();
  for (int step = 0; step < kStepCap; ++step) {
    const Mcb& b = McbAt(seg);
    if (!ValidSignature(b.signature)) {
      broken = true;
      return out;
    }
    out.push_back({seg, b.signature, b.owner_psp, b.size_paras});
    if (b.signature == 'Z') return out;
    std::uint32_t next = std::uint32_t(seg) + b.size_paras + 1;
    if (next >= 0xFFFF) {
      broken = true;
      return out;
    }
    seg = Segment(next);
  }
  broken = true;
  return out;
}

// Joins each free block with the free blocks that follow it.
void MergeFree() {
  Segment seg = FirstMcb();
  for (int step = 0; step < kStepCap; ++step) {
    Mcb& b = McbAt(seg);
    if (!ValidSignature(b.signature)) return;
    while (b.owner_psp == 0 && b.signature == 'M') {
      Mcb& next = McbAt(Segment(seg + b.size_paras + 1));
      if (!ValidSignature(next.signature) || next.owner_psp != 0) break;
      std::uint32_t joined = std::uint32_t(b.size_paras) + next.size_paras + 1;
      if (joined > 0xFFFF) break;
      b.signature = next.signature;
      b.size_paras = std::uint16_t(joined);
    }
    std::uint32_t next = std::uint32_t(seg) + b.size_paras + 1;
    if (b.signature == 'Z' || next >= 0xFFFF) return;
    seg = Segment(next);
  }
}

// Cuts `mcb`'s block to `paras`, the rest becoming a free block after it.
void Split(Segment mcb, std::uint16_t paras) {
  Mcb& b = McbAt(mcb);
  if (b.size_paras <= paras) return;
  Segment rest = Segment(mcb + 1 + paras);
  Mcb& r = McbAt(rest);
  r = Mcb{};
  r.signature = b.signature;
  r.owner_psp = 0;
  r.size_paras = std::uint16_t(b.size_paras - paras - 1);
  b.signature = 'M';
  b.size_paras = paras;
}

// The chain entry of a block, or nullopt when `block` is not one of the chain's blocks.
std::optional<McbInfo> Find(Segment block, bool& broken) {
  for (const McbInfo& info : Chain(broken))
    if (info.mcb + 1 == block) return info;
  return std::nullopt;
}

}  // namespace

Segment FirstMcb() {
  return detail::kFirstMcb;
}

std::vector<McbInfo> WalkMcbChain() {
  bool broken = false;
  return Chain(broken);
}

ErrorCode AllocateMemory(std::uint16_t paras, Segment owner, Segment& block,
                         std::uint16_t& largest) {
  MergeFree();
  bool broken = false;
  auto chain = Chain(broken);
  largest = 0;
  for (const McbInfo& info : chain) {
    if (info.owner != 0) continue;
    if (info.size_paras >= paras) {
      Split(info.mcb, paras);
      Mcb& b = McbAt(info.mcb);
      b.owner_psp = owner;
      std::fill(std::begin(b.name), std::end(b.name), '\0');
      block = Segment(info.mcb + 1);
      return err::kNone;
    }
    largest = std::max(largest, info.size_paras);
  }
  return broken ? err::kMcbDestroyed : err::kInsufficientMemory;
}

ErrorCode FreeMemory(Segment block) {
  bool broken = false;
  auto info = Find(block, broken);
  if (!info) return broken ? err::kMcbDestroyed : err::kInvalidBlock;
  McbAt(info->mcb).owner_psp = 0;
  MergeFree();
  return err::kNone;
}

ErrorCode ResizeMemory(Segment block, std::uint16_t paras, std::uint16_t& largest) {
  bool broken = false;
  auto info = Find(block, broken);
  if (!info) return broken ? err::kMcbDestroyed : err::kInvalidBlock;
  Mcb& b = McbAt(info->mcb);
  if (paras > b.size_paras) {
    // Take in the free blocks that follow, as far as they go.
    MergeFree();
    std::uint32_t room = b.size_paras;
    if (b.signature == 'M') {
      Mcb& next = McbAt(Segment(info->mcb + b.size_paras + 1));
      if (ValidSignature(next.signature) && next.owner_psp == 0)
        room = std::min<std::uint32_t>(room + next.size_paras + 1, 0xFFFF);
    }
    if (paras > room) {
      largest = std::uint16_t(room);
      return err::kInsufficientMemory;
    }
    Mcb& next = McbAt(Segment(info->mcb + b.size_paras + 1));
    b.signature = next.signature;
    b.size_paras = std::uint16_t(room);
  }
  Split(info->mcb, paras);
  MergeFree();
  largest = paras;
  return err::kNone;
}

void FreeOwnedBy(Segment owner) {
  bool broken = false;
  for (const McbInfo& info : Chain(broken))
    if (info.owner == owner) McbAt(info.mcb).owner_psp = 0;
  MergeFree();
}

}  // namespace lb::platform::dos
