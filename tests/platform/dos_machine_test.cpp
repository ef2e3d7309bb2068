// The DOS services on a machine made and loaded as a real run has it.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos_drives.h"
#include "platform/dos_files.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "tests/support/temp_machine.h"

namespace lb::platform::dos {
namespace {

TEST(DosOnNewMachine, DefaultDrivesAnswerAndChangesOutliveTheRun) {
  lb::testing::TempMachine m;
  FindRecord rec;
  ASSERT_EQ(FindFirst("C:\\LB\\*.EXE", 0, rec), 0);  // the installed program link
  EXPECT_EQ(rec.name, "TEST.EXE");
  Handle h = 0;
  ASSERT_EQ(OpenFile("C:\\AUTOEXEC.BAT", OpenMode::Read, h), 0);
  char buf[256];
  std::uint16_t done = 0;
  ASSERT_EQ(ReadFile(h, buf, sizeof buf, done), 0);
  // The count in done bounds the text, so the buffer needs no terminating zero.
  EXPECT_NE(std::string(buf, done).find("PATH"), std::string::npos);
  CloseFile(h);
  DiskFree f;
  // Drive numbers start at 1 for A:, so 3 is C:. Number 1 fails because A: is not ready, as the
  // OpenFile call below also finds.
  ASSERT_TRUE(GetDiskFree(3, f));
  EXPECT_LT(f.free_clusters, f.total_clusters);
  EXPECT_FALSE(GetDiskFree(1, f));
  EXPECT_EQ(OpenFile("A:\\X", OpenMode::Read, h), err::kNotReady);
  EXPECT_EQ(FindFirst("B:\\*.*", 0x08, rec), err::kNotReady);

  // Three kinds of state are changed before the reload: an attribute (archive and read-only), a
  // new folder and the current directory.
  ASSERT_EQ(SetFileAttributes("C:\\AUTOEXEC.BAT", 0x21), 0);
  ASSERT_EQ(MakeDirectory("C:\\LB\\WORK"), 0);
  ASSERT_EQ(ChangeDirectory("C:\\LB\\WORK"), 0);
  m.Reload();
  std::uint8_t a = 0;
  ASSERT_EQ(GetFileAttributes("C:\\AUTOEXEC.BAT", a), 0);
  EXPECT_EQ(a, 0x21);
  std::string dir;
  // Number 0 stands for the current drive, and the result has neither a drive letter nor a leading
  // backslash.
  ASSERT_EQ(GetCurrentDirectory(0, dir), 0);
  EXPECT_EQ(dir, "LB\\WORK");
}

// Handles 1 and 2 write through the console onto the screen.
TEST(DosOnNewMachine, StandardOutputReachesTheScreen) {
  lb::testing::TempMachine m;
  // The cursor has to be read before the writes, which move it on; the text is expected from this
  // cell.
  const int row = video::CursorRow(), col = video::CursorCol();
  std::uint16_t done = 0;
  ASSERT_EQ(WriteFile(1, "OUT", 3, done), 0);
  EXPECT_EQ(done, 3);
  ASSERT_EQ(WriteFile(2, "ERR", 3, done), 0);
  std::string seen;
  // Three cells from each handle are read in one row, so ERR has to follow OUT without a gap.
  for (int i = 0; i < 6; ++i) seen += char(video::GetCell(row, col + i).ch);
  EXPECT_EQ(seen, "OUTERR");
}

}  // namespace
}  // namespace lb::platform::dos
