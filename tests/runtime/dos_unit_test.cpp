#include "runtime/dos_unit.h"

#include <gtest/gtest.h>

#include "platform/dos_drives.h"
#include "runtime/io.h"
#include "tests/platform/dos_fixture.h"

namespace lb::runtime {
namespace {

namespace dos = platform::dos;

class DosUnitTest : public platform::testing::DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    LastDosError = 0;
    (void)TakeIoResult();
  }
  void TearDown() override {
    (void)TakeIoResult();
    DosTest::TearDown();
  }
};

TEST_F(DosUnitTest, SearchAndAttributesLeaveTheirCodeInLastDosError) {
  Put('C', "X.TXT");
  Dir('C', "SUB");
  DirEntry e;
  e.name = "stale";
  FindFirstDirEntry("C:\\SUB", dos::attr::kDirectory, e);
  EXPECT_EQ(LastDosError, 0);
  EXPECT_EQ(e.name, "SUB");
  FindNextDirEntry(e);
  EXPECT_EQ(LastDosError, 18);
  FindFirstDirEntry("A:\\*.*", dos::attr::kVolume, e);
  EXPECT_EQ(LastDosError, 152);  // empty floppy drive: a critical error, as 150 + its number

  std::uint16_t a = 0xFFFF;
  ReadFileAttributes("C:\\X.TXT", a);
  EXPECT_EQ(LastDosError, 0);
  EXPECT_EQ(a, dos::attr::kArchive);
  WriteFileAttributes("C:\\X.TXT", dos::attr::kArchive | dos::attr::kHidden);
  ReadFileAttributes("C:\\X.TXT", a);
  EXPECT_EQ(a, dos::attr::kArchive | dos::attr::kHidden);
  ReadFileAttributes("C:\\NONE.TXT", a);
  EXPECT_EQ(LastDosError, 2);
  EXPECT_EQ(a, 0);
  EXPECT_FALSE(IoPending());  // these never touch the I/O result
}

TEST_F(DosUnitTest, DirectoryChangesFollowTheIoResultRules) {
  MakeSingleDirectory("C:\\NEW");
  ChangeDirectory("C:\\NEW");
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(CurrentDirectoryOf(0), "C:\\NEW");
  EXPECT_EQ(CurrentDirectoryOf(3), "C:\\NEW");
  ChangeDirectory("C:\\NONE");
  MakeSingleDirectory("C:\\NEW\\LOST");  // nothing happens while the 3 is pending
  EXPECT_EQ(TakeIoResult(), 3);
  EXPECT_FALSE(std::filesystem::exists(Root('C') / "NEW" / "LOST"));
  ChangeDirectory("A:");
  EXPECT_EQ(TakeIoResult(), 152);
  ChangeDirectory("Q:\\");
  EXPECT_EQ(TakeIoResult(), 15);
  ChangeDirectory("C:");
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(dos::CurrentDrive(), 'C');
  EXPECT_EQ(CurrentDirectoryOf(0), "C:\\NEW");
  ChangeDirectory("C:\\");
  RemoveSingleDirectory("C:\\NEW");
  EXPECT_EQ(TakeIoResult(), 0);
  Put('C', "GONE.TXT");
  DeleteNamedFile("C:\\GONE.TXT");
  EXPECT_EQ(TakeIoResult(), 0);
  DeleteNamedFile("C:\\GONE.TXT");
  EXPECT_EQ(TakeIoResult(), 2);
}

}  // namespace
}  // namespace lb::runtime
