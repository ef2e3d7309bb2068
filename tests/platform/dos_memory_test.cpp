// DOS memory blocks on a machine whose program has given its memory back, so the free block
// after the master environment runs to 640 KB.
#include "platform/dos_memory.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/dos_process.h"
#include "platform/guest.h"
#include "platform/machine.h"
#include "tests/support/temp_machine.h"

namespace lb::platform::dos {
namespace {

class DosMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    EndProgramRun();
    base_ = WalkMcbChain();
    ASSERT_EQ(base_.back().owner, 0);
    free_mcb_ = base_.back().mcb;
    free_paras_ = base_.back().size_paras;
  }
  Segment Alloc(std::uint16_t paras, Segment owner = 0x1234) {
    Segment s = 0;
    std::uint16_t largest = 0;
    EXPECT_EQ(AllocateMemory(paras, owner, s, largest), err::kNone);
    return s;
  }
  // The chain after the machine's own blocks, as (owner, size) pairs.
  std::vector<std::pair<Segment, std::uint16_t>> Tail() const {
    std::vector<std::pair<Segment, std::uint16_t>> out;
    auto chain = WalkMcbChain();
    for (std::size_t i = base_.size() - 1; i < chain.size(); ++i)
      out.emplace_back(chain[i].owner, chain[i].size_paras);
    return out;
  }
  std::uint16_t Rest(std::uint16_t used_paras) const {
    return std::uint16_t(free_paras_ - used_paras);
  }

  lb::testing::TempMachine tm_;
  std::vector<McbInfo> base_;
  Segment free_mcb_ = 0;
  std::uint16_t free_paras_ = 0;
};

using Layout = std::vector<std::pair<Segment, std::uint16_t>>;

TEST_F(DosMemory, AllocationSplitsTheFirstFreeBlockThatFits) {
  Segment a = Alloc(0x10, 0x1111);
  Segment b = Alloc(0x20, 0x2222);
  EXPECT_EQ(a, free_mcb_ + 1);
  EXPECT_EQ(b, a + 0x10 + 1);
  EXPECT_EQ(Tail(), (Layout{{0x1111, 0x10}, {0x2222, 0x20}, {0, Rest(0x10 + 0x20 + 2)}}));
  EXPECT_EQ(WalkMcbChain().back().signature, 'Z');
  // A freed hole is reused when the request fits into it.
  ASSERT_EQ(FreeMemory(a), err::kNone);
  EXPECT_EQ(Alloc(0x08, 0x3333), a);
  EXPECT_EQ(Tail(), (Layout{{0x3333, 0x08}, {0, 0x07}, {0x2222, 0x20}, {0, Rest(0x32)}}));
}

TEST_F(DosMemory, FreeingMergesFreeNeighbours) {
  Segment a = Alloc(0x10);
  Segment b = Alloc(0x10);
  Segment c = Alloc(0x10);
  ASSERT_EQ(FreeMemory(a), err::kNone);
  ASSERT_EQ(FreeMemory(c), err::kNone);  // joins the free rest after it
  EXPECT_EQ(Tail(), (Layout{{0, 0x10}, {0x1234, 0x10}, {0, Rest(0x11 * 2)}}));
  ASSERT_EQ(FreeMemory(b), err::kNone);  // joins both sides
  EXPECT_EQ(Tail(), (Layout{{0, free_paras_}}));
  EXPECT_EQ(WalkMcbChain().size(), base_.size());
}

TEST_F(DosMemory, TooLargeRequestsFailWithTheLargestBlock) {
  Segment s = 0;
  std::uint16_t largest = 0;
  EXPECT_EQ(AllocateMemory(0xFFFF, 1, s, largest), err::kInsufficientMemory);
  EXPECT_EQ(largest, free_paras_);
  EXPECT_EQ(AllocateMemory(largest, 1, s, largest), err::kNone);
  EXPECT_EQ(AllocateMemory(1, 1, s, largest), err::kInsufficientMemory);
  EXPECT_EQ(largest, 0);
}

TEST_F(DosMemory, ResizeGrowsIntoFreeMemoryAndShrinksBySplitting) {
  Segment a = Alloc(0x10);
  std::uint16_t largest = 0;
  ASSERT_EQ(ResizeMemory(a, 0x40, largest), err::kNone);
  EXPECT_EQ(Tail(), (Layout{{0x1234, 0x40}, {0, Rest(0x41)}}));
  ASSERT_EQ(ResizeMemory(a, 0x08, largest), err::kNone);
  EXPECT_EQ(Tail(), (Layout{{0x1234, 0x08}, {0, Rest(0x09)}}));
  // Blocked by a neighbour: the answer is the most the block can have.
  Segment b = Alloc(0x10, 0x5555);
  ASSERT_EQ(FreeMemory(b), err::kNone);
  Segment c = Alloc(0x04, 0x5555);
  Alloc(0x04, 0x6666);
  EXPECT_EQ(c, b);
  ASSERT_EQ(FreeMemory(c), err::kNone);
  EXPECT_EQ(ResizeMemory(a, 0x20, largest), err::kInsufficientMemory);
  EXPECT_EQ(largest, 0x08 + 1 + 0x04);
  EXPECT_EQ(ResizeMemory(a, largest, largest), err::kNone);
}

TEST_F(DosMemory, FreeOwnedByFreesEveryBlockOfTheOwner) {
  Alloc(0x10, 0x7777);
  Alloc(0x10, 0x8888);
  Alloc(0x10, 0x7777);
  FreeOwnedBy(0x7777);
  EXPECT_EQ(Tail(), (Layout{{0, 0x10}, {0x8888, 0x10}, {0, Rest(0x22)}}));
  FreeOwnedBy(0x8888);
  EXPECT_EQ(Tail(), (Layout{{0, free_paras_}}));
}

TEST_F(DosMemory, BadBlocksAndBrokenChainsAreRefused) {
  std::uint16_t largest = 0;
  EXPECT_EQ(FreeMemory(0x5000), err::kInvalidBlock);  // not a block of the chain
  EXPECT_EQ(ResizeMemory(0x5000, 1, largest), err::kInvalidBlock);
  Segment a = Alloc(0x10);
  Segment b = Alloc(0x10);
  mem().At<Mcb>(Segment(b - 1)).signature = 'X';
  auto chain = WalkMcbChain();
  EXPECT_EQ(chain.back().mcb, a - 1);  // the walk stops before the bad link
  EXPECT_EQ(FreeMemory(b), err::kMcbDestroyed);
  Segment s = 0;
  EXPECT_EQ(AllocateMemory(0x100, 1, s, largest), err::kMcbDestroyed);
}

}  // namespace
}  // namespace lb::platform::dos
