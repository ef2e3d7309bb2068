#include "pathman/docviewer.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/errorlog.h"
#include "kit/keys.h"
#include "pathman/menus.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "tests/pathman/pathman_fixture.h"

namespace lb::pathman::testing {
namespace {

namespace fs = std::filesystem;

// The documentation launch in the test process; the built interpreter and the tests' stand-in
// for the documentation program are linked onto the machine where a launch must succeed.
class DocViewer : public PathmanTest {
 protected:
  void SetUp() override {
    PathmanTest::SetUp();
    common::ErrorLogDir = std::string_view("C:\\");
    FillPattern();
    before_ = Screen();
    pauses_before_ = platform::clock::Pauses().size();
  }
  static bool Install(const char* exe, std::string_view dos_path) {
    const fs::path built = fs::path(LB_BIN_DIR) / exe;
    if (!fs::exists(built)) return false;
    platform::InstallProgram(built, dos_path);
    return true;
  }
  std::string Read(std::string_view dos_path) const {
    std::ifstream in(HostPath(dos_path), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The waits made since the test began.
  std::vector<unsigned> NewPauses() const {
    const auto& all = platform::clock::Pauses();
    return std::vector<unsigned>(all.begin() + std::ptrdiff_t(pauses_before_), all.end());
  }

  lb::testing::ScreenImage before_;
  std::size_t pauses_before_ = 0;
};

TEST_F(DocViewer, AMissingViewerIsLoggedAndNothingElseHappens) {
  RunDocViewer();
  EXPECT_EQ(Screen(), before_);
  EXPECT_TRUE(DocViewerUsable);
  EXPECT_TRUE(NewPauses().empty());
  const std::string log = Read("C:\\LBERRORS.LOG");
  EXPECT_NE(log.find("\r\n10 LEAFVIEW.EXE File missing for execution\r\n"), std::string::npos)
      << log;
}

// A key already waiting is read and dropped; the program gets the next one. After it, "TEST"
// and a 3-second wait, then the screen as it was.
TEST_F(DocViewer, ALaunchKeepsTheScreenAndAWaitingKeyIsNotPassedOn) {
  if (!Install("command", "C:\\COMMAND.COM") || !Install("leafview", "C:\\LEAFVIEW.EXE"))
    GTEST_SKIP() << "the interpreter or the stand-in is not built";
  Keys(R"("z" "k")");
  platform::keyboard::Idle();  // "z" arrives while the menu's item is chosen
  ASSERT_TRUE(kit::KeyIsWaiting());
  pauses_before_ = platform::clock::Pauses().size();
  ::testing::internal::CaptureStdout();
  RunDocViewer();
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("TEST"), std::string::npos) << out;
  EXPECT_EQ(Read("C:\\LEAFVIEW.LOG"), "TAIL=\r\nDIR=C:\\\r\nKEY=256B\r\n");
  EXPECT_EQ(NewPauses(), std::vector<unsigned>{3000});
  EXPECT_EQ(Screen(), before_);
  EXPECT_TRUE(DocViewerUsable);
  EXPECT_TRUE(doc_viewer_state.ScreenSave.IsNil());
  EXPECT_EQ(KeysLeft(), 0u);
}

// The interpreter cannot start: 2.5 seconds, " Strike any key ", "TEST" for 3 seconds, the
// screen back, the failure box; the item is off for the rest of the run.
TEST_F(DocViewer, AMissingInterpreterWaitsPutsTheScreenBackAndTurnsTheItemOff) {
  { std::ofstream(HostPath("C:\\LEAFVIEW.EXE"), std::ios::binary) << "MZ"; }
  Keys(R"("x" "x")");
  ::testing::internal::CaptureStdout();
  RunDocViewer();
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("TEST"), std::string::npos) << out;
  EXPECT_EQ(NewPauses(), (std::vector<unsigned>{2500, 3000}));
  EXPECT_EQ(KeysLeft(), 0u) << "one key for each wait";
  EXPECT_EQ(Screen(), before_);
  EXPECT_FALSE(DocViewerUsable);
}

TEST_F(DocViewer, NoRoomForTheScreenCopyIsTheHeapError) {
  { std::ofstream(HostPath("C:\\LEAFVIEW.EXE"), std::ios::binary) << "MZ"; }
  lb::testing::HeapTaken full;
  EXPECT_EQ(Halted([] { RunDocViewer(); }), 203);
  full.GiveBack();
  EXPECT_TRUE(DocViewerUsable) << "nothing was started";
}

}  // namespace
}  // namespace lb::pathman::testing
