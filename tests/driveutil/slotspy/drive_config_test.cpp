// SLOTSPY's "SLOTSPY" section read from LBCFG.DAT: the two value lines in any case and with
// blanks, a bad or missing line (the warning box, the start values kept), a missing file or
// section (the dialog, then the new section read).
#include "driveutil/slotspy/drive_config.h"

#include <gtest/gtest.h>

#include <string>

#include "common/configfile.h"
#include "common/scramble.h"
#include "driveutil/slotspy/options.h"
#include "tests/common/frame_fixture.h"
#include "tests/support/scenario.h"

namespace lb::driveutil::slotspy {
namespace {

using lb::scenario::ReadFile;
using lb::scenario::WriteFile;

class DriveSection : public common::testing::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    StartCase();
  }
  // Every module at its start values, with SLOTSPY's identity and C:\LB\ found.
  static void StartCase() {
    ResetFrame();
    common::ProgName = "SLOTSPY";
    common::HomeDir = "C:\\LB\\";
    common::HomeFound = true;
    common::ProgramTitle = common::ScrambleText(" Lanternbrook Test ");
  }
  std::filesystem::path Config() const { return HostPath("C:\\LB\\LBCFG.DAT"); }
};

TEST_F(DriveSection, ReadsTheTwoValueLines) {
  const struct {
    std::string name, file;
    bool a, b, corrupt;
  } cases[] = {
      {"plain", "SLOTSPY\r\nFALSE\r\nTRUE\r\nEND\r\n", false, true, false},
      {"any case, blanks", "  slotspy\r\n true \r\n\tTrue\r\nend\r\n", true, true, false},
      {"between others", "TRAILMAP\r\nTRUE\r\nEND\r\nSLOTSPY\r\nFALSE\r\nFALSE\r\nEND\r\nX\r\n",
       false, false, false},
      {"lines after the two ignored", "SLOTSPY\r\nTRUE\r\nTRUE\r\nMAYBE\r\nEND\r\n", true, true,
       false},
      {"the file ends after the first", "SLOTSPY\r\nFALSE\r\n", false, false, false},
      {"END first", "SLOTSPY\r\nEND\r\nFALSE\r\nTRUE\r\n", true, false, true},
      {"second bad", "SLOTSPY\r\nFALSE\r\nYES\r\nEND\r\n", false, false, true},
      {"first bad", "SLOTSPY\r\n1\r\nTRUE\r\nEND\r\n", true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartCase();
    WriteFile(Config(), c.file);
    Keys(R"("x")");  // for the warning's " Strike any key "
    ReadDriveSection();
    EXPECT_EQ(AInstalled, c.a);
    EXPECT_EQ(BInstalled, c.b);
    EXPECT_EQ(drive_config_state.ConfigCorrupt, c.corrupt);
    EXPECT_EQ(KeysLeft(), c.corrupt ? 0u : 1u) << "the warning waits for a key";
    EXPECT_FALSE(DialogRan);
    EXPECT_EQ(AOnly, !c.b) << "B: not installed limits the test to A:";
    EXPECT_EQ(ReadFile(Config()), c.file) << "reading changes nothing";
  }
}

TEST_F(DriveSection, AMissingSectionIsAskedForWrittenAndRead) {
  const struct {
    std::string name, file, after;
  } cases[] = {
      {"no file", "", "SLOTSPY\r\nFALSE\r\nTRUE\r\nEND\r\n"},
      {"another program's only", "trailmap\r\ntrue\r\nend\r\n",
       "TRAILMAP\r\nTRUE\r\nEND\r\nSLOTSPY\r\nFALSE\r\nTRUE\r\nEND\r\n"},
      {"the name ends the file", "TRAILMAP\r\nTRUE\r\nEND\r\nSLOTSPY\r\n",
       "TRAILMAP\r\nTRUE\r\nEND\r\nSLOTSPY\r\nFALSE\r\nTRUE\r\nEND\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartCase();
    std::filesystem::remove(Config());
    if (!c.file.empty()) WriteFile(Config(), c.file);
    Keys(R"("n" "y")");
    ReadDriveSection();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_TRUE(DialogRan);
    EXPECT_FALSE(AInstalled);
    EXPECT_TRUE(BInstalled);
    EXPECT_FALSE(AOnly);
    EXPECT_EQ(ReadFile(Config()), c.after);
    EXPECT_EQ(kit::LayerCount(), 0) << "the dialog's windows are gone";
  }
}

// A section that the dialog's rewrite can't make readable (a data-file header that can't be
// stripped, because a directory stands where the temporary copy goes) is asked for once: the
// run goes on with the answers given.
TEST_F(DriveSection, IsAskedForOnlyOnce) {
  const std::string file =
      std::string(common::DataFileHeader) + "SLOTSPY\r\nTRUE\r\nTRUE\r\nEND\r\n";
  WriteFile(Config(), file);
  std::filesystem::create_directory(HostPath("C:\\LB\\LBCFG.TMP"));
  Keys(R"("y" "y" "x")");  // the dialog, then the writer's warning
  ReadDriveSection();
  EXPECT_EQ(KeysLeft(), 0u);
  EXPECT_TRUE(DialogRan);
  EXPECT_TRUE(AInstalled);
  EXPECT_TRUE(BInstalled);
  EXPECT_EQ(ReadFile(Config()), file);
}

}  // namespace
}  // namespace lb::driveutil::slotspy
