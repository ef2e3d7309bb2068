#include "kit/child.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_drives.h"
#include "platform/dos_memory.h"
#include "platform/dos_process.h"
#include "platform/guest.h"
#include "runtime/heap.h"
#include "tests/kit/kit_fixture.h"

namespace lb::kit::testing {
namespace {

namespace dos = platform::dos;

std::vector<int> g_stages;
void RecordStage(ChildStage stage, std::uint16_t) {
  g_stages.push_back(int(stage));
}

// The first stage of this one takes the memory the program gave back, so it can't grow again.
platform::Segment g_taken = 0;
void TakeReleasedMemory(ChildStage stage, std::uint16_t value) {
  RecordStage(stage, value);
  if (stage != ChildStage::BeforeStart) return;
  std::uint16_t largest = 0;
  platform::Segment seg = 0;
  dos::AllocateMemory(0xFFFF, dos::kInterpreterPsp, seg, largest);
  ASSERT_EQ(dos::AllocateMemory(largest, dos::kInterpreterPsp, g_taken, largest), 0);
}

class KitChildCommand : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    g_stages.clear();
    g_taken = 0;
    block_ = dos::CurrentRun().block;
    block_paras_ = BlockParas();
    heap_end_ = runtime::HeapEnd();
  }
  std::uint16_t BlockParas() const {
    return platform::mem().At<platform::Mcb>(platform::Segment(block_ - 1)).size_paras;
  }
  // The program has its whole block and heap again.
  void ExpectMemoryBack() {
    EXPECT_EQ(BlockParas(), block_paras_);
    EXPECT_EQ(runtime::HeapEnd(), heap_end_);
  }
  platform::Segment block_ = 0;
  std::uint16_t block_paras_ = 0;
  platform::Segment heap_end_ = 0;
};

TEST_F(KitChildCommand, AFailedStartCallsStagesZeroTwoThreeAndGivesTheDosError) {
  // COMSPEC names C:\COMMAND.COM, which this machine does not have.
  EXPECT_EQ(RunChildCommand("LEAFVIEW.EXE", true, &RecordStage), dos::err::kFileNotFound);
  EXPECT_EQ(g_stages, (std::vector<int>{0, 2, 3}));
  ExpectMemoryBack();

  g_stages.clear();
  EXPECT_EQ(RunChildCommand("", true, &RecordStage), dos::err::kFileNotFound);
  EXPECT_EQ(g_stages, (std::vector<int>{0, 1, 2, 3}));  // an interactive shell
  ExpectMemoryBack();

  EXPECT_EQ(RunChildCommand("C:\\NOWHERE.EXE /X", false, nullptr), dos::err::kFileNotFound);
  ExpectMemoryBack();
}

TEST_F(KitChildCommand, TooLittleReleasableMemoryIsMinusFourWithoutStages) {
  // Heap blocks up to 10000 bytes below the end leave too little above the heap's top.
  const std::uint32_t keep = 10000;
  ASSERT_GT(runtime::TotalFreeHeap(), keep + 64);
  ASSERT_FALSE(runtime::TryGetMem(runtime::TotalFreeHeap() - keep).IsNil());
  EXPECT_EQ(RunChildCommand("LEAFVIEW.EXE", true, &RecordStage), kChildTooLittleMemory);
  EXPECT_TRUE(g_stages.empty());
  ExpectMemoryBack();
}

TEST_F(KitChildCommand, AFullHeapIsMinusOneWithoutStages) {
  HeapTaken full;
  EXPECT_EQ(RunChildCommand("LEAFVIEW.EXE", true, &RecordStage), kChildNoRoomToSave);
  EXPECT_TRUE(g_stages.empty());
  ExpectMemoryBack();
}

TEST_F(KitChildCommand, AReleaseDosRefusesIsMinusTwoWithoutStages) {
  auto& mcb = platform::mem().At<platform::Mcb>(platform::Segment(block_ - 1));
  const char signature = mcb.signature;
  mcb.signature = 'X';  // a damaged MCB: DOS refuses to resize the block
  EXPECT_EQ(RunChildCommand("LEAFVIEW.EXE", true, &RecordStage), kChildReleaseFailed);
  mcb.signature = signature;
  EXPECT_TRUE(g_stages.empty());
  ExpectMemoryBack();
}

TEST_F(KitChildCommand, MemoryThatCannotBeTakenBackIsMinusThreeAfterStageZero) {
  EXPECT_EQ(RunChildCommand("LEAFVIEW.EXE", true, &TakeReleasedMemory), kChildNotReacquired);
  // The start failed as well (stage 2); stage 3 never comes.
  EXPECT_EQ(g_stages, (std::vector<int>{0, 2}));
  EXPECT_LT(BlockParas(), block_paras_);
  ASSERT_NE(g_taken, 0);
  EXPECT_EQ(dos::FreeMemory(g_taken), 0);
}

TEST_F(KitChildCommand, AChildRunsWithTheMemoryGivenBackAndItsChangesStay) {
  const std::filesystem::path envtest = std::filesystem::path(LB_BIN_DIR) / "envtest";
  if (!std::filesystem::exists(envtest)) GTEST_SKIP() << "envtest is not built";
  const auto host = platform::machine().folder / "drives/C/TEST/ENVTEST.EXE";
  std::filesystem::create_directories(host.parent_path());
  std::filesystem::create_directories(platform::machine().folder / "drives/C/DOS");
  std::filesystem::create_symlink(envtest, host);

  // ENVTEST sets a variable in the master environment, changes directory and ends with 300,
  // which is not examined.
  EXPECT_EQ(RunChildCommand("C:\\TEST\\ENVTEST.EXE LBCHILD=ran C:\\DOS", false, &RecordStage), 0);
  EXPECT_EQ(g_stages, (std::vector<int>{0, 3}));
  ExpectMemoryBack();
  std::string dir;
  ASSERT_EQ(dos::GetCurrentDirectory(3, dir), dos::err::kNone);
  EXPECT_EQ(dir, "DOS");
}

}  // namespace
}  // namespace lb::kit::testing
