/*
 * Checks drive selection, the current directory kept for each drive, and making and removing
 * directories. The tests lay out host folders through the fixture, call the DOS services, and then
 * look at the error code, the selected drive and the host folder. Selection and directories
 * persist from call to call within a test, so many expectations depend on the calls before them.
 */
#include "platform/dos_drives.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/dos_fixture.h"

namespace lb::platform::dos {
namespace {

namespace fs = std::filesystem;
using DosDrivesTest = lb::platform::testing::DosTest;

// Drive 0 means the selected drive. The question mark can't be mistaken for a directory, whereas
// an empty string is the right answer for a root.
std::string Cwd(int drive = 0) {
  std::string dir = "?";
  EXPECT_EQ(GetCurrentDirectory(drive, dir), 0);
  return dir;
}

TEST_F(DosDrivesTest, SelectDriveAndLetters) {
  EXPECT_EQ(CurrentDrive(), 'C');
  EXPECT_EQ(SelectDrive('a'), 0);
  EXPECT_EQ(CurrentDrive(), 'A');  // an empty floppy drive can be selected
  EXPECT_EQ(SelectDrive('Q'), err::kInvalidDrive);
  EXPECT_EQ(SelectDrive('@'), err::kInvalidDrive);
  EXPECT_EQ(CurrentDrive(), 'A');
  EXPECT_EQ(LastDriveCount(), 5);
  Drive('G').kind = DriveKind::RamDisk;
  // G is the seventh letter: the answer goes by the highest letter in use and counts the gap
  // before it.
  EXPECT_EQ(LastDriveCount(), 7);
  std::string dir;
  EXPECT_EQ(GetCurrentDirectory(17, dir), err::kInvalidDrive);
}

TEST_F(DosDrivesTest, ChangeDirectoryChangesOnlyTheNamedDrive) {
  Dir('C', "UTIL/SUB");
  Dir('C', "DOS.OLD");
  Drive('D').kind = DriveKind::Fixed;
  Drive('D').host = "drives/D";
  Dir('D', "GAMES");
  ASSERT_EQ(ChangeDirectory("c:\\util"), 0);
  EXPECT_EQ(Cwd(), "UTIL");
  // The drive stores the path with its leading backslash, while GetCurrentDirectory answers
  // without it. The lower-case request is stored in capitals.
  EXPECT_EQ(Drive('C').current_dir, "\\UTIL");
  ASSERT_EQ(ChangeDirectory("SUB"), 0);
  EXPECT_EQ(Cwd(3), "UTIL\\SUB");
  ASSERT_EQ(ChangeDirectory(".."), 0);
  ASSERT_EQ(ChangeDirectory("\\DOS.OLD"), 0);
  EXPECT_EQ(Cwd(), "DOS.OLD");
  ASSERT_EQ(ChangeDirectory("C:\\UTIL"), 0);

  ASSERT_EQ(ChangeDirectory("D:\\GAMES"), 0);
  // A path with a drive letter also selects that drive, and the directory of the drive left behind
  // stays as it was.
  EXPECT_EQ(CurrentDrive(), 'D');
  EXPECT_EQ(Cwd(), "GAMES");
  EXPECT_EQ(Cwd(3), "UTIL");
  ASSERT_EQ(ChangeDirectory("C:\\UTIL"), 0);
  EXPECT_EQ(CurrentDrive(), 'C');
  EXPECT_EQ(Cwd(4), "GAMES");

  // These calls run in the loop below, so each row starts from the drive the row before left
  // selected: the empty path expects D only because the row above it selected D. A letter with no
  // drive changes nothing, but a valid drive stays selected even when its path fails.
  struct Case {
    const char* path;
    ErrorCode want;
    char drive_after;
  } cases[] = {
      {"C:\\NONE", err::kPathNotFound, 'C'},
      {"C:\\UTIL\\SUB\\DEEPER", err::kPathNotFound, 'C'},
      {"C:\\MY DIR", err::kPathNotFound, 'C'},
      {"Q:\\", err::kInvalidDrive, 'C'},
      {"A:\\", err::kNotReady, 'A'},  // the drive stays selected
      {"A:", err::kNotReady, 'A'},
      {"D:\\NONE", err::kPathNotFound, 'D'},
      {"", err::kPathNotFound, 'D'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChangeDirectory(c.path), c.want) << c.path;
    EXPECT_EQ(CurrentDrive(), c.drive_after) << c.path;
  }
  EXPECT_EQ(Cwd(3), "UTIL");
  EXPECT_EQ(Cwd(4), "GAMES");
  // A bare "X:" selects the drive and keeps its directory.
  ASSERT_EQ(ChangeDirectory("C:"), 0);
  EXPECT_EQ(CurrentDrive(), 'C');
  EXPECT_EQ(Cwd(), "UTIL");
  Insert('A');
  EXPECT_EQ(ChangeDirectory("A:"), 0);
  EXPECT_EQ(Cwd(), "");
}

TEST_F(DosDrivesTest, MakeAndRemoveDirectory) {
  Put('C', "FILE.TXT");
  Dir('C', "HAS");
  Put('C', "HAS/IN.TXT");
  Dir('C', "HOSTONLY");
  // The spaces make this no DOS name, yet the file must still keep its directory from being
  // removed.
  Put('C', "HOSTONLY/not a dos name");
  // The calls run while the table is built, in the order written, as braces guarantee. The second
  // making of NEW is refused because the first row made it, and the last row empties NEW again for
  // the checks below.
  struct Case {
    const char* what;
    ErrorCode got, want;
  } cases[] = {
      {"make", MakeDirectory("C:\\NEW"), 0},
      {"make below", MakeDirectory("C:\\NEW\\SUB.DIR"), 0},
      {"make existing", MakeDirectory("C:\\NEW"), err::kAccessDenied},
      {"make over a file", MakeDirectory("C:\\FILE.TXT"), err::kAccessDenied},
      {"make in missing parent", MakeDirectory("C:\\NONE\\SUB"), err::kPathNotFound},
      {"make the root", MakeDirectory("C:\\"), err::kAccessDenied},
      {"make a bad name", MakeDirectory("C:\\A;B"), err::kPathNotFound},
      {"make on no disk", MakeDirectory("A:\\NEW"), err::kNotReady},
      {"remove missing", RemoveDirectory("C:\\NONE"), err::kPathNotFound},
      {"remove a file", RemoveDirectory("C:\\FILE.TXT"), err::kPathNotFound},
      {"remove non-empty", RemoveDirectory("C:\\HAS"), err::kAccessDenied},
      {"remove with host-only entries", RemoveDirectory("C:\\HOSTONLY"), err::kAccessDenied},
      {"remove below", RemoveDirectory("C:\\NEW\\SUB.DIR"), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  EXPECT_TRUE(fs::is_directory(Root('C') / "NEW"));
  EXPECT_FALSE(fs::exists(Root('C') / "NEW" / "SUB.DIR"));
  ASSERT_EQ(ChangeDirectory("C:\\NEW"), 0);
  // NEW is empty by now, so being the current directory is the only ground for refusal; after the
  // move to the root the same removal succeeds.
  EXPECT_EQ(RemoveDirectory("C:\\NEW"), err::kCurrentDirectory);
  ASSERT_EQ(ChangeDirectory("\\"), 0);
  EXPECT_EQ(RemoveDirectory("NEW"), 0);
  EXPECT_FALSE(fs::exists(Root('C') / "NEW"));
}

}  // namespace
}  // namespace lb::platform::dos
