// A program run from its descriptor (common::RunProgram) on a machine in a temporary folder.
#include "common/program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/scramble.h"
#include "runtime/system.h"

namespace lb::common::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> g_trace;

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
const ExitTable kOwnExits{kOwnRows, &FrameExitTable};

void MainBlock() {
  g_trace.push_back("main");
  const ProgramDescriptor& p = RunningProgram();
  if (ProgramTitle == ScrambleText(p.Title)) g_trace.push_back("title");
  if (Hooks.OnExitSuccess == &OwnSuccessHook) g_trace.push_back("hooks");
  if (ProgramExits == &kOwnExits) g_trace.push_back("exits");
  SetProgramIdentity();
  g_trace.push_back(ProgName.str() + " " + ExeName.str() + " " + DataName.str());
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

class DescribedProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("lb_described_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    ::setenv("LB_MACHINE", folder_.c_str(), 1);
    ::setenv("LB_DOS_PATH", "C:\\LB\\DESCRIBE.EXE", 1);
    ::setenv("LB_KEYS", "", 1);
    ::setenv("LB_NOTERM", "1", 1);
    ::setenv("LB_TAIL", "", 1);
  }
  void TearDown() override {
    for (const char* name : {"LB_MACHINE", "LB_DOS_PATH", "LB_KEYS", "LB_NOTERM", "LB_TAIL"})
      ::unsetenv(name);
    fs::remove_all(folder_);
    ProgramExits = &FrameExitTable;
    Hooks = FrameHooks{};
  }
  fs::path folder_;
};

TEST_F(DescribedProgram, TheFrameTakesItsDescriptorBeforeItsStartSections) {
  g_trace.clear();
  char arg0[] = "describe";
  char* argv[] = {arg0, nullptr};
  ::testing::internal::CaptureStdout();
  const int status = RunProgram(1, argv, kProgram);
  (void)::testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 200);
  EXPECT_EQ(g_trace, (std::vector<std::string>{"one", "two", "main", "title", "hooks", "exits",
                                               "DESCRIBE DESCRIBE.EXE DESCRIBE.DAT"}));
  EXPECT_EQ(RunningProgram().MainBlock, nullptr);  // the run is over
}

// A table lists a program's own kinds; the others are its base's.
TEST(ExitTables, OwnKindsFirstThenTheBase) {
  EXPECT_EQ(kOwnExits.Row(ExitKind{24}).ErrorLevel, 200);
  EXPECT_EQ(kOwnExits.Row(ExitKind::OptionError).ErrorLevel, 3);
  EXPECT_EQ(kOwnExits.Row(ExitKind{25}).ErrorLevel, 999);
  EXPECT_FALSE(kOwnExits.Row(ExitKind{25}).Logged);
  EXPECT_TRUE(kOwnExits.Row(ExitKind::Fatal).Logged);
}

}  // namespace
}  // namespace lb::common::testing
