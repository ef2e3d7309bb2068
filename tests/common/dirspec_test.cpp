/*
 * Tests the handling of directory texts, first as plain strings and then against a machine with
 * drives. The string table covers judging, completing and trimming a text. The fixture tests look
 * for directories on C: and D: from C:\UTIL and check that the current drive, the drives' own
 * directories and the DOS error state come out as expected. The completing, trimming and existence
 * calls change the string they are given, so the tests hand them a copy and compare it afterwards.
 */
#include "common/dirspec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/dos_drives.h"
#include "platform/dos_files.h"
#include "runtime/dos_unit.h"
#include "tests/common/frame_fixture.h"

namespace lb::common {
namespace {

enum class Op { Valid, Normalise, StripEnd };

struct Case {
  Op op;
  std::string in;
  std::string out;  // Valid: "true" or "false"
};

TEST(DirSpec, TextExamples) {
  const Case cases[] = {
      {Op::Valid, "C:", "true"},
      {Op::Valid, "C:\\", "true"},
      {Op::Valid, "", "false"},
      {Op::Valid, ":\\", "false"},
      {Op::Valid, "1:\\DOS", "false"},
      {Op::Valid, "C:\\DOS.OLD", "false"},
      {Op::Valid, "c:\\util", "true"},
      {Op::Valid, "\\UTIL", "true"},
      {Op::Valid, "UTIL", "true"},
      {Op::Valid, "C:\\MY DIR", "false"},
      {Op::Valid, " :\\DOS", "false"},
      {Op::Valid, "C:\\!#$%&'()-@_`{}~", "true"},
      {Op::Valid, "C:\\A*B", "false"},
      {Op::Valid, "C:\\A+B", "false"},
      {Op::Valid, "C:\\A^B", "false"},
      {Op::Valid, "C:\\A|B", "false"},
      {Op::Valid, "C:\\A,B", "false"},
      {Op::Valid,
       "C:\\A"
       "\x81",
       "false"},  // a code-page small letter becomes a capital >= 80h
      {Op::Valid, "C:\\DOS:X", "false"},
      {Op::Normalise, "c", "c:\\"},
      {Op::Normalise, "C\\", "C:\\"},
      {Op::Normalise, "C:", "C:"},
      {Op::Normalise, "AB", "AB\\"},
      {Op::Normalise, "C:\\DIRECTORYNAME", "C:\\DIRECTOR"},
      {Op::Normalise, "C:\\A;B", ""},
      {Op::Normalise, "C:\\DOS\\\\UTIL", "C:\\DOS\\UTIL"},
      {Op::Normalise, "C:\\MY DIR", ""},
      {Op::StripEnd, "C:\\DOS\\", "C:\\DOS"},
      {Op::StripEnd, "C:\\DOS;", "C:\\DOS"},
      {Op::StripEnd, "C:\\DOS\\;", "C:\\DOS"},
      {Op::StripEnd, "C:\\DOS\\\\", "C:\\DOS\\"},
      {Op::StripEnd, "C:\\", "C:"},
      {Op::StripEnd, "", ""},
      {Op::StripEnd, ";;", ";"},
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    switch (c.op) {
      case Op::Valid:
        EXPECT_EQ(IsValidDirSpec(s) ? "true" : "false", c.out) << "valid: " << c.in;
        break;
      case Op::Normalise:
        NormaliseDirSpec(s);
        EXPECT_EQ(s, c.out) << "normalise: " << c.in;
        break;
      case Op::StripEnd:
        StripPathEnd(s);
        EXPECT_EQ(s, c.out) << "strip: " << c.in;
        break;
    }
  }
}

}  // namespace
}  // namespace lb::common

namespace lb::common::testing {
namespace {

namespace dos = platform::dos;

class DirSpecOnMachine : public FrameTest {
 protected:
  void SetUp() override {
    StartMachine([](platform::MachineConfig& c) {
      // Drives count from 0 here, so index 3 is D:. GetCurrentDirectory counts from 1, with 0 for
      // the default drive, so there 3 is C: and 4 is D:.
      c.drives[3].kind = platform::DriveKind::Fixed;
      c.drives[3].host = "drives/D";
    });
    std::filesystem::create_directories(HostPath("C:\\UTIL"));
    std::filesystem::create_directories(HostPath("D:\\GAMES"));
    ASSERT_EQ(dos::ChangeDirectory("C:\\UTIL"), 0);
    ASSERT_EQ(dos::SelectDrive('C'), 0);
  }
  static std::string Current() {
    std::string dir;
    dos::GetCurrentDirectory(0, dir);
    // DOS gives the directory without drive letter and leading backslash, so both are put in
    // front.
    return std::string(1, dos::CurrentDrive()) + ":\\" + dir;
  }
};

TEST_F(DirSpecOnMachine, ExistenceTests) {
  struct Case {
    std::string spec;
    bool exists;
    std::string normalised;
  };
  std::filesystem::create_directories(HostPath("C:\\UTIL\\SUB"));
  const Case cases[] = {
      {"C:\\UTIL", true, "C:\\UTIL"},      // the current directory, compared as it stands
      {"C:\\UTIL\\", true, "C:\\UTIL\\"},  // with its backslash
      {"c:\\util", true, "c:\\util"},      // unequal, then found by the search
      {"C:\\UTIL\\SUB", true, "C:\\UTIL\\SUB"},
      {"SUB", true, "SUB"},  // relative to the current directory
      {"C:\\NOWHERE", false, "C:\\NOWHERE"},
      {"C:\\", true, "C:\\"},
      {"C", true, "C:\\"},
      {"C:", true, "C:"},
      {"A:\\", false, "A:\\"},  // no diskette: false, nothing asked
      {"Q:\\", false, "Q:\\"},  // no such drive
      {"D:\\GAMES", true, "D:\\GAMES"},
      {"C:\\MY DIR", false, ""},
      {"5", false, ""},  // completed to 5:\, which the second normalisation empties
      {"", false, ""},
  };
  for (const Case& c : cases) {
    std::string s = c.spec;
    EXPECT_EQ(DirSpecExists(s), c.exists) << c.spec;
    // The argument holds the normalised text afterwards whether or not the directory was found: C
    // becomes C:\, and C:\MY DIR becomes empty.
    EXPECT_EQ(s, c.normalised) << c.spec;
    // Looking at a root or at another drive must not move the current drive or directory.
    EXPECT_EQ(Current(), "C:\\UTIL") << c.spec;
    EXPECT_FALSE(runtime::IoPending()) << c.spec;
  }
}

TEST_F(DirSpecOnMachine, FailedSearchLeavesTheDosError) {
  std::string s = "C:\\NOWHERE";
  EXPECT_FALSE(DirSpecExists(s));
  EXPECT_NE(runtime::LastDosError, 0);
  // The successful search has to set the error back to 0, or the failure just before it would
  // still show.
  s = "C:\\UTIL";
  EXPECT_TRUE(DirSpecExists(s));
  EXPECT_EQ(runtime::LastDosError, 0);
}

TEST_F(DirSpecOnMachine, PlainFileSatisfiesTheSearch) {
  dos::Handle h = 0;
  ASSERT_EQ(dos::CreateFile("C:\\UTIL\\FILE.TXT", 0, h), 0);
  dos::CloseFile(h);
  std::string s = "C:\\UTIL\\FILE.TXT";
  // A name with a dot is refused as a directory before any search.
  EXPECT_FALSE(DirSpecExists(s));
  ASSERT_EQ(dos::CreateFile("C:\\UTIL\\PLAIN", 0, h), 0);
  dos::CloseFile(h);
  // Without a dot the name passes the text check, and the search matches a plain file too. A true
  // result therefore doesn't prove that the name is a directory.
  s = "C:\\UTIL\\PLAIN";
  EXPECT_TRUE(DirSpecExists(s));
}

// The second search takes hidden directories too; a system directory is found by neither.
TEST_F(DirSpecOnMachine, HiddenDirectoryFoundSystemDirectoryNot) {
  std::filesystem::create_directories(HostPath("C:\\HIDDEN"));
  std::filesystem::create_directories(HostPath("C:\\SYSTEM"));
  ASSERT_EQ(dos::SetFileAttributes("C:\\HIDDEN", dos::attr::kDirectory | dos::attr::kHidden), 0);
  ASSERT_EQ(dos::SetFileAttributes("C:\\SYSTEM", dos::attr::kDirectory | dos::attr::kSystem), 0);
  std::string s = "C:\\HIDDEN";
  EXPECT_TRUE(DirSpecExists(s));
  // The error of the first search, which misses the hidden directory, must not outlast the second
  // one, which finds it.
  EXPECT_EQ(runtime::LastDosError, 0);
  s = "C:\\SYSTEM";
  EXPECT_FALSE(DirSpecExists(s));
  EXPECT_NE(runtime::LastDosError, 0);
  EXPECT_FALSE(runtime::IoPending());
}

// Every drive the test changes to keeps its own current directory: the default drive's and
// that of the drive named in the directory text.
TEST_F(DirSpecOnMachine, AccessibleChangesBackOnEveryDriveItTouched) {
  std::filesystem::create_directories(HostPath("D:\\GAMES\\SAVE"));
  // D: gets a directory other than its root, so a call that left D: elsewhere would show. C: is
  // then made the default drive again.
  ASSERT_EQ(dos::ChangeDirectory("D:\\GAMES"), 0);
  ASSERT_EQ(dos::SelectDrive('C'), 0);
  auto d_dir = [] {
    std::string dir;
    dos::GetCurrentDirectory(4, dir);
    return dir;
  };
  for (const std::string spec : {"D:\\", "D:\\GAMES\\SAVE", "d:\\games", "D", "C:\\"}) {
    std::string s = spec;
    EXPECT_TRUE(DirAccessible(s)) << spec;
    EXPECT_EQ(Current(), "C:\\UTIL") << spec;
    EXPECT_EQ(d_dir(), "GAMES") << spec;
    EXPECT_FALSE(runtime::IoPending()) << spec;
  }
  // A change that fails must leave both drives where they were as well.
  std::string s = "D:\\NONE";
  EXPECT_FALSE(DirAccessible(s));
  EXPECT_EQ(Current(), "C:\\UTIL");
  EXPECT_EQ(d_dir(), "GAMES");
  EXPECT_FALSE(runtime::IoPending());

  // Run from D:, the root of C: tested leaves C:\UTIL as C:'s directory.
  ASSERT_EQ(dos::SelectDrive('D'), 0);
  s = "C:\\";
  EXPECT_TRUE(DirSpecExists(s));
  EXPECT_EQ(Current(), "D:\\GAMES");
  std::string c_dir;
  dos::GetCurrentDirectory(3, c_dir);
  EXPECT_EQ(c_dir, "UTIL");
}

TEST_F(DirSpecOnMachine, ClearFileAttr) {
  // The mask names the bits to clear and the others stay: 27h with mask 2 gives 25h. With mask 4,
  // 23h is unchanged because that bit wasn't set.
  struct Case {
    std::uint8_t before;
    std::uint16_t mask;
    std::uint8_t after;
  };
  const Case cases[] = {
      {0x27, 1, 0x26}, {0x20, 1, 0x20}, {0x27, 2, 0x25}, {0x27, 4, 0x23}, {0x23, 4, 0x23}};
  for (const Case& c : cases) {
    dos::Handle h = 0;
    ASSERT_EQ(dos::CreateFile("C:\\DATA.DAT", 0, h), 0);
    dos::CloseFile(h);
    ASSERT_EQ(dos::SetFileAttributes("C:\\DATA.DAT", c.before), 0);
    ClearFileAttr("C:\\DATA.DAT", c.mask);
    std::uint8_t attr = 0;
    ASSERT_EQ(dos::GetFileAttributes("C:\\DATA.DAT", attr), 0);
    EXPECT_EQ(attr, c.after) << int(c.before) << " " << c.mask;
    EXPECT_EQ(runtime::LastDosError, 0);
    // DOS refuses to delete a read-only file, and some cases leave that bit on, such as 25h, so
    // the attributes go back to plain archive first.
    ASSERT_EQ(dos::SetFileAttributes("C:\\DATA.DAT", 0x20), 0);
    ASSERT_EQ(dos::DeleteFile("C:\\DATA.DAT"), 0);
  }
  ClearFileAttr("C:\\MISSING.DAT", 1);
  // 2 is the DOS code for a file not found.
  EXPECT_EQ(runtime::LastDosError, 2);
}

}  // namespace
}  // namespace lb::common::testing
