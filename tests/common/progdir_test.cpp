/*
 * Checks how a program directory is derived from a variable's value, how the identity strings are
 * normalised, how file size and drive space are measured, and how LocateProgramDir fills the
 * frame's directories. Each test starts from the fixture's TEST identity with no home known. The
 * tests of a whole search write the variable into the master environment or spoil the way to it,
 * then call LocateProgramDir. A search that fails ends the run, so its exit code is read through
 * Halted.
 */
#include "common/progdir.h"

#include <string>

#include "common/masterenv.h"
#include "platform/dos_system.h"
#include "platform/guest.h"
#include "runtime/dos_unit.h"
#include "tests/common/frame_fixture.h"
#include "tests/support/scenario.h"

namespace lb::common::testing {
namespace {

using platform::mem;

class ProgDir : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    Identity();
  }
  // HomeDir is emptied and HomeFound cleared, so a home seen after a search comes from that
  // search.
  static void Identity() {
    ProgName = std::string_view("TEST");
    ExeName = std::string_view("TEST.EXE");
    DataName = std::string_view("TEST.DAT");
    HomeDir = std::string_view();
    HomeFound = false;
  }
  // A failed assertion returns from this helper only; the calling test goes on. ASSERT_TRUE also
  // needs the helper to return void.
  static void SetMaster(std::string_view name, std::string_view value) {
    EnvBlock env;
    FindMasterEnvironment(env);
    ASSERT_TRUE(SetEnvVariable(env, name, value));
  }
};

TEST_F(ProgDir, DirectoryCandidates) {
  struct Case {
    std::string value, home;
  };
  const Case cases[] = {
      {"C:\\UTIL\\TRAILMAP.EXE", "C:\\UTIL"},
      {"c:\\util", "C:\\UTIL"},
      {"  C:\\UTIL\\  ", "C:\\UTIL\\"},
      {"C:\\UTILITIES\\PATHS", "C:\\UTILITIE\\PATHS"},
      {"C:\\UTILITIES\\\\TRAILMAP.EXE", "C:\\UTILITIE"},
      {"C:\\TRAILMAP.EXE", "C:\\"},
      {"C:TRAILMAP.EXE", "C:"},
      {"TRAILMAP.EXE", ""},
      {"C:\\TRAILMAP.EXE\\SUB", "C:\\TRAILMAP.EXE"},  // the name anywhere: its directory part
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DirectoryCandidate(c.value, "TRAILMAP.EXE"), c.home) << c.value;
  // With an empty program name there is nothing to take off, and the whole value is the directory.
  EXPECT_EQ(DirectoryCandidate("C:\\UTIL", ""), "C:\\UTIL");
}

TEST_F(ProgDir, IdentityNormalised) {
  // Assignment already cuts at the maximum, so the blanks fit inside it here.
  ProgName = std::string_view(" tmx\t");
  ExeName = std::string_view("  tmx.exe");
  DataName = std::string_view("trailmap.dat");
  HomeDir = std::string_view(" c:\\util\\ ");
  // The blanks and the tab go from both ends, but the backslash that ends HomeDir stays.
  NormalizeIdentity();
  EXPECT_EQ(ProgName.str(), "TMX");
  EXPECT_EQ(ExeName.str(), "TMX.EXE");
  EXPECT_EQ(DataName.str(), "TRAILMAP.DAT");
  EXPECT_EQ(HomeDir.str(), "C:\\UTIL\\");
}

TEST_F(ProgDir, SpaceNeededForTheConfigFile) {
  EXPECT_EQ(ConfigSpaceNeed("C:\\LB\\LBCFG.DAT"), kDefaultConfigNeed);
  const auto file = HostPath("C:\\LB\\LBCFG.DAT");
  lb::scenario::WriteFile(file, "");
  EXPECT_EQ(ConfigSpaceNeed("C:\\LB\\LBCFG.DAT"), kDefaultConfigNeed);
  // A missing file and an empty one both need the default; a file with contents needs its own
  // size.
  lb::scenario::WriteFile(file, std::string(2000, 'x'));
  // Protected files are measured as well, and the measuring leaves no I/O result behind.
  runtime::WriteFileAttributes("C:\\LB\\LBCFG.DAT", 0x27);
  EXPECT_EQ(ConfigSpaceNeed("C:\\LB\\LBCFG.DAT"), 2000);
  EXPECT_FALSE(runtime::IoPending());
}

TEST_F(ProgDir, FreeBytesOfTheDrive) {
  // Index 2 is drive C, counting from A at 0.
  StartMachine([](platform::MachineConfig& c) { c.drives[2].free_bytes = 40960; });
  EXPECT_EQ(DriveFreeBytes("C:\\LB\\"), 40960);
  EXPECT_EQ(DriveFreeBytes("c:\\LB\\"), 40960);
  EXPECT_EQ(DriveFreeBytes("Q:\\"), -1);
  EXPECT_EQ(DriveFreeBytes(""), -1);
}

TEST_F(ProgDir, FromTheVariableInTheTestRun) {
  SetMaster("TEST", "c:\\lb");
  // Both break flags are switched on first, so finding them off afterwards shows that the search
  // cleared them.
  platform::dos::SetBreakFlag(true);
  kit::BreakCheckFlag = true;
  LocateProgramDir();
  // The variable held c:\lb; the stored directory is in capitals and has gained a closing
  // backslash.
  EXPECT_EQ(HomeDir.str(), "C:\\LB\\");
  EXPECT_EQ(ErrorLogDir.str(), "C:\\LB\\");
  EXPECT_EQ(ExeDir.str(), "C:\\LB\\");
  EXPECT_TRUE(HomeFound);
  EXPECT_EQ(EnvFreeBytes, EnvironmentFreeBytes(MasterEnvBlock));
  EXPECT_GT(EnvFreeBytes, 0);
  EXPECT_FALSE(platform::dos::GetBreakFlag());
  EXPECT_FALSE(kit::BreakCheckFlag);
}

TEST_F(ProgDir, NoMasterEnvironment) {
  // The INT 2Eh vector now names segment 9000h. The control block of that memory lies one
  // paragraph below, at 8FFFh, and its 'Z' marks the end of the DOS memory chain.
  mem().SetWord(platform::kIvtSeg, platform::VectorSegmentOffset(0x2E), 0x9000);
  mem().SetByte(platform::Memory::Lin(0x8FFF, 0), 'Z');
  EXPECT_EQ(Halted(&LocateProgramDir), 41);
}

TEST_F(ProgDir, VariableWithoutTheProgram) {
  // The variable is found here, but its directory is refused, and the exit code is 1 instead of
  // the 41 of a missing master environment.
  SetMaster("TEST", "C:\\DOS");
  EXPECT_EQ(Halted(&LocateProgramDir), 1);
}

}  // namespace
}  // namespace lb::common::testing
