// NAMEPEEK's frame: its error exit writes nothing to LBERRORS.LOG for any kind, a run that did
// not end through it is reported as the fatal kind (also unlogged), and its XE listing ends
// with the free bytes.
#include "driveutil/namepeek/frame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/errorlog.h"
#include "common/exitframe.h"
#include "common/masterenv.h"
#include "driveutil/namepeek/namepeek_program.h"
#include "tests/common/frame_fixture.h"

namespace lb::driveutil::namepeek {
namespace {

using common::ExitKind;

// NAMEPEEK's hooks and exit table go into the frame's globals after the base fixture has set
// itself up.
class NamepeekFrame : public common::testing::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    UseNamepeekFrame();
  }
  // Kept apart from SetUp so that a test can put the hooks and exits back after resetting the
  // frame.
  static void UseNamepeekFrame() {
    common::Hooks = NamepeekProgram.Hooks;
    common::ProgramExits = NamepeekProgram.Exits;
  }
  bool LogThere() const { return std::filesystem::exists(HostPath("C:\\LBERRORS.LOG")); }
};

TEST_F(NamepeekFrame, NoKindIsLogged) {
  // The levels are compared uncut: 999 stays 999, where a single byte would hold 231.
  const struct {
    ExitKind kind;
    int level;
  } cases[] = {{ExitKind{1}, 1},         {ExitKind{14}, 41},           {ExitKind{16}, 70},
               {ExitKind::Unequal, 100}, {ExitKind::CompareOkay, 101}, {ExitKind{29}, 999 & 0xFFFF},
               {ExitKind{27}, 999},      {ExitKind{28}, 999},          {ExitKind{20}, 98}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    // Each kind starts from a reset frame, so one exit leaves nothing for the next. NAMEPEEK's
    // settings follow the reset, in the same order as in SetUp.
    ResetFrame();
    UseNamepeekFrame();
    EXPECT_EQ(Halted([&] { common::ErrorExit(c.kind); }), c.level);
    // Looking for the log after each exit lets the trace name the kind that wrote it.
    EXPECT_FALSE(LogThere());
  }
}

TEST_F(NamepeekFrame, ARunEndedElsewhereIsReportedAsTheFatalKind) {
  ClearScreen();
  // The handler is called directly, without ErrorExit before it. It prints the code and the
  // address in hex: 200 is 00C8, and the segment and offset appear as 2345:0670. The exit code
  // itself must still be 200 afterwards.
  runtime::ProgramExitCode = 200;
  runtime::RunErrorAddress = {0x2345, 0x0670};
  common::ProgramExitHandler();
  const std::vector<std::string> lines = ScreenLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string(80, '\xC4'));  // the fatal kind's separator
  EXPECT_EQ(lines[1], "FATAL ERROR: 00C8 2345:0670...Program Aborted!");
  EXPECT_EQ(lines[2], std::string(80, '\xC4'));
  EXPECT_EQ(runtime::ProgramExitCode, 200);
  EXPECT_FALSE(LogThere());
}

TEST_F(NamepeekFrame, XeListingEndsWithTheFreeBytes) {
  ClearScreen();
  // MasterEnvBlock is filled first because the expected count of free bytes is worked out from it.
  // Computing that count keeps the test independent of how full the environment is.
  common::FindMasterEnvironment(common::MasterEnvBlock);
  common::ShowMasterEnvironment();
  const std::string last =
      "Bytes free: " + std::to_string(common::EnvironmentFreeBytes(common::MasterEnvBlock));
  EXPECT_TRUE(OnScreen(last));
  EXPECT_TRUE(OnScreen("PROMPT=$P$G"));
}

}  // namespace
}  // namespace lb::driveutil::namepeek
