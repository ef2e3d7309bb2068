#include "runtime/heap.h"

#include <gtest/gtest.h>

#include "runtime/system.h"

namespace lb::runtime {
namespace {

using platform::FarPtr;

constexpr platform::Segment kStart = 0x2000;

class HeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitHeap(kStart, 0x100);  // 4096 bytes
    RunErrorHook = nullptr;
  }
  void TearDown() override { RunErrorHook = nullptr; }
};

TEST_F(HeapTest, BlocksAreNormalisedRoundedAndFirstFit) {
  FarPtr a = GetMem(10);
  FarPtr b = GetMem(1);
  FarPtr c = GetMem(16);
  EXPECT_EQ(a, (FarPtr{kStart, 0}));
  EXPECT_EQ(b, (FarPtr{kStart + 1, 0}));  // 10 bytes take 16
  EXPECT_EQ(c, (FarPtr{kStart + 1, 8}));  // 1 byte takes 8
  for (FarPtr p : {a, b, c}) EXPECT_LT(p.off, 16);
  EXPECT_EQ(TotalFreeHeap(), 4096u - 40);
  FreeMem(b, 1);
  FarPtr d = GetMem(8);  // the first hole that fits
  EXPECT_EQ(d, b);
}

TEST_F(HeapTest, FreeMergesBothNeighbours) {
  FarPtr a = GetMem(100);
  FarPtr b = GetMem(100);
  FarPtr c = GetMem(100);
  FarPtr d = GetMem(100);
  (void)d;
  FreeMem(a, 100);
  FreeMem(c, 100);
  EXPECT_EQ(LargestFreeBlock(), 4096u - 4 * 104);
  EXPECT_EQ(TotalFreeHeap(), 4096u - 2 * 104);
  FreeMem(b, 100);
  // a, b and c are one block now: 312 bytes fit where a was.
  EXPECT_EQ(GetMem(312), a);
}

TEST_F(HeapTest, FiguresAreRealAcrossAFullCycle) {
  EXPECT_EQ(TotalFreeHeap(), 4096u);
  EXPECT_EQ(LargestFreeBlock(), 4096u);
  FarPtr all = GetMem(4096);
  EXPECT_EQ(TotalFreeHeap(), 0u);
  EXPECT_EQ(LargestFreeBlock(), 0u);
  EXPECT_TRUE(TryGetMem(1).IsNil());
  FreeMem(all, 4096);
  EXPECT_EQ(LargestFreeBlock(), 4096u);
}

TEST_F(HeapTest, OverflowIsError203AndTryGetMemGivesNil) {
  EXPECT_TRUE(TryGetMem(4097).IsNil());
  EXPECT_EQ(TotalFreeHeap(), 4096u);
  EXPECT_THROW(GetMem(5000), HaltSignal);
  EXPECT_EQ(ProgramExitCode, rte::kHeapOverflow);
  RunErrorHook = [] { return true; };
  EXPECT_TRUE(GetMem(5000).IsNil());
}

TEST_F(HeapTest, BadFreeIsError204AndChangesNothing) {
  FarPtr a = GetMem(64);
  struct Case {
    FarPtr p;
    std::uint32_t bytes;
  } cases[] = {
      {FarPtr{0x1000, 0}, 8},          // below the heap
      {FarPtr{kStart + 0x100, 0}, 8},  // above it
      {FarPtr{kStart + 4, 0}, 8},      // free already
      {a, 72},                         // runs into free space
      {FarPtr{kStart, 3}, 8},          // not a block boundary
  };
  for (const auto& c : cases) {
    EXPECT_THROW(FreeMem(c.p, c.bytes), HaltSignal) << platform::FormatFarPtr(c.p);
    EXPECT_EQ(ProgramExitCode, rte::kInvalidPointer);
  }
  EXPECT_EQ(TotalFreeHeap(), 4096u - 64);
}

TEST_F(HeapTest, TopAndEndFollowTheUsedPart) {
  EXPECT_EQ(HeapTop(), kStart);
  EXPECT_EQ(HeapEnd(), kStart + 0x100);
  GetMem(24);
  EXPECT_EQ(HeapTop(), kStart + 2);
  EXPECT_FALSE(SetHeapEnd(kStart + 1));
  EXPECT_TRUE(SetHeapEnd(kStart + 2));
  EXPECT_EQ(TotalFreeHeap(), 8u);  // the rest of the last paragraph
  EXPECT_TRUE(TryGetMem(16).IsNil());
  EXPECT_TRUE(SetHeapEnd(kStart + 0x100));
  EXPECT_EQ(TotalFreeHeap(), 4096u - 24);
  EXPECT_EQ(LargestFreeBlock(), 4096u - 24);
}

}  // namespace
}  // namespace lb::runtime
