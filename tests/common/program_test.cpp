// A program run from its descriptor (common::RunProgram) on a machine in a temporary folder.
#include "common/program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/scramble.h"
#include "kit/module_state.h"
#include "runtime/system.h"
#include "tests/support/host_run.h"

namespace lb::common::testing {
namespace {

// The start sections and the main block are plain function pointers without captures, so they
// report through this global. The order of its entries is what the test compares, so it is cleared
// before the run.
std::vector<std::string> g_trace;

// Only its address matters: the main block compares it with the hook the frame has taken over.
void OwnSuccessHook() {}

constexpr ExitCodeRow kOwnRows[] = {
    {ExitKind{24},
     200,
     false,
     {ExitStep::None, ExitStep::None, ExitStep::None},
     nullptr,
     ExitEnding::Message,
     "... Own Kind"},
};
// The second member is the base table, asked for the kinds that have no row in kOwnRows.
const ExitTable kOwnExits{kOwnRows, &FrameExitTable};

// Each word is added only if the frame already holds that part of the descriptor, so a word
// missing from the trace names the part that was not taken over.
void MainBlock() {
  g_trace.push_back("main");
  const ProgramDescriptor& p = RunningProgram();
  // The frame keeps the title scrambled, so the descriptor's plain title is scrambled before
  // comparing.
  if (ProgramTitle == ScrambleText(p.Title)) g_trace.push_back("title");
  if (Hooks.OnExitSuccess == &OwnSuccessHook) g_trace.push_back("hooks");
  if (ProgramExits == &kOwnExits) g_trace.push_back("exits");
  // The three names are read only after this call has set them.
  SetProgramIdentity();
  g_trace.push_back(ProgName.str() + " " + ExeName.str() + " " + DataName.str());
  // Ending with the level looked up for kind 24 makes the run's status show that the lookup
  // reached the program's own row: 200.
  runtime::EndProgram(ExitCodeTable(ExitKind{24}).ErrorLevel);
}

constexpr StartSection kOrder[] = {
    {"one", [] { g_trace.push_back("one"); }},
    {"two", [] { g_trace.push_back("two"); }},
};

const ProgramDescriptor kProgram{
    .ExeName = "DESCRIBE.EXE",
    .ProgName = "DESCRIBE",
    .DataName = "DESCRIBE.DAT",
    .Title = " Described Program ",
    .StartOrder = kOrder,
    .Exits = &kOwnExits,
    .Hooks = {.OnExitSuccess = &OwnSuccessHook},
    .MainBlock = &MainBlock,
};

class DescribedProgram : public lb::testing::HostRunTest {
 protected:
  void SetUp() override { UseMachineFor("C:\\LB\\DESCRIBE.EXE"); }
  // The run leaves the frame on this file's descriptor.
  void TearDown() override {
    HostRunTest::TearDown();
    kit::ResetModuleStates();
  }
};

TEST_F(DescribedProgram, TheFrameTakesItsDescriptorBeforeItsStartSections) {
  g_trace.clear();
  const Result r = Captured([] {
    char arg0[] = "describe";
    char* argv[] = {arg0, nullptr};
    return RunProgram(1, argv, kProgram);
  });
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(g_trace, (std::vector<std::string>{"one", "two", "main", "title", "hooks", "exits",
                                               "DESCRIBE DESCRIBE.EXE DESCRIBE.DAT"}));
  EXPECT_EQ(RunningProgram().MainBlock, nullptr);  // the run is over
}

// A table lists a program's own kinds; the others are its base's.
TEST(ExitTables, OwnKindsFirstThenTheBase) {
  // Only kind 24 has a row in kOwnRows. The levels 3 and 999 and both logging answers come through
  // the base.
  EXPECT_EQ(kOwnExits.Row(ExitKind{24}).ErrorLevel, 200);
  EXPECT_EQ(kOwnExits.Row(ExitKind::OptionError).ErrorLevel, 3);
  EXPECT_EQ(kOwnExits.Row(ExitKind{25}).ErrorLevel, 999);
  EXPECT_FALSE(kOwnExits.Row(ExitKind{25}).Logged);
  EXPECT_TRUE(kOwnExits.Row(ExitKind::Fatal).Logged);
}

}  // namespace
}  // namespace lb::common::testing
