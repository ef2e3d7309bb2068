// The machine's bounds as a careless or hostile user tries them: nothing is written outside its
// drives, whatever links the drives hold, and mapped drives name a place inside their drive.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/scenario.h"

namespace lb::scenario {
namespace {

namespace fs = std::filesystem;

// Every test starts from a freshly initialised machine with a victim file beside the machine
// folder, then tries to reach past C: through symlinks, dot-dot paths or looping drive mappings.
// Most checks read the host's files directly, so an escaped write shows even when the command
// reports a refusal.
class MachineBounds : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(m.Lbdos({"init"}).status, 0);
    outside = m.folder().parent_path() / "outside";
    fs::create_directories(outside);
    WriteFile(outside / "VICTIM.DAT", "outside data");
  }
  fs::path C() const { return m.Drive('C'); }
  ScenarioMachine m;
  fs::path outside;
};

TEST_F(MachineBounds, AProgramWritesNoFileThroughALinkOutTheDrive) {
  fs::create_symlink(outside / "VICTIM.DAT", C() / "LB" / "LBCFG.DAT");
  m.Lbdos({"run", "C:\\LB\\TRAILMAP.EXE", "c", "--keys", "Enter Enter Enter Enter"});
  EXPECT_EQ(ReadFile(outside / "VICTIM.DAT"), "outside data");
  // The link must survive too: a program that replaced it with a plain file would leave the victim
  // intact but fail here.
  EXPECT_TRUE(fs::is_symlink(C() / "LB" / "LBCFG.DAT"));
}

TEST_F(MachineBounds, InstallGoesThroughNoLinkOutTheDriveAndKeepsUsersFiles) {
  const std::string exe = BinPath("envtest").string();
  fs::create_symlink(outside, C() / "OUT");
  // A relative link resolves from the directory that holds it, so UP leads from drives/C to the
  // machine folder: C:\UP\EVIL.EXE would become EVIL.EXE beside machine.cfg.
  fs::create_symlink("../..", C() / "UP");
  for (const char* to : {"C:\\OUT\\VICTIM.DAT", "C:\\UP\\EVIL.EXE", "C:\\UP\\DRIVES\\NEW.EXE"}) {
    auto r = m.Lbdos({"install", exe, to});
    EXPECT_EQ(r.status, 1) << to;
    EXPECT_TRUE(Contains(r.err, "link that leaves the drive")) << to << ": " << r.err;
  }
  EXPECT_EQ(ReadFile(outside / "VICTIM.DAT"), "outside data");
  EXPECT_FALSE(fs::exists(m.folder() / "EVIL.EXE"));
  EXPECT_FALSE(fs::exists(m.folder() / "drives" / "NEW.EXE"));

  // Removes the link itself, not the program it points to; writing without this could go through
  // the link into the built program.
  fs::remove(C() / "LB" / "TRAILMAP.EXE");
  WriteFile(C() / "LB" / "TRAILMAP.EXE", "my own");
  auto kept = m.Lbdos({"install"});
  EXPECT_EQ(kept.status, 1);
  EXPECT_TRUE(
      Contains(kept.err, "C:\\LB\\TRAILMAP.EXE is a file of the machine, not a program link"))
      << kept.err;
  EXPECT_TRUE(Contains(kept.err, "--force")) << kept.err;
  EXPECT_EQ(ReadFile(C() / "LB" / "TRAILMAP.EXE"), "my own");
  EXPECT_TRUE(fs::is_symlink(C() / "LB" / "TMX.EXE") || !fs::exists(BinPath("tmx")));
  ASSERT_EQ(m.Lbdos({"install", "--force"}).status, 0);
  EXPECT_EQ(fs::read_symlink(C() / "LB" / "TRAILMAP.EXE"), fs::canonical(BinPath("trailmap")));
}

TEST_F(MachineBounds, AMappedDriveIsStoredAsTheDirectoryItNames) {
  fs::create_directories(C() / "D1");
  // On the host, the four dot-dots would climb from drives/C/D1 to the parent of the machine
  // folder and name a D1 there. In DOS terms they stop at the root of C:, which leaves \D1.
  auto map = m.Lbdos({"drive", "E:", "map", "C:\\D1\\..\\..\\..\\..\\D1"});
  ASSERT_EQ(map.status, 0) << map.err;
  EXPECT_TRUE(HasLine(ReadFile(m.folder() / "machine.cfg"), "drive E: mapped to=C: dir=\\D1"));
  ASSERT_EQ(m.Lbdos({"install", BinPath("envtest").string(), "E:\\ENVTEST.EXE"}).status, 0);
  EXPECT_TRUE(fs::is_symlink(C() / "D1" / "ENVTEST.EXE"));
  EXPECT_FALSE(fs::exists(m.folder().parent_path() / "D1"));
  // Onto itself, or onto a drive that becomes mapped in turn: no drive to reach.
  EXPECT_EQ(m.Lbdos({"drive", "F:", "map", "F:\\"}).status, 1);
  auto chain = m.Lbdos({"drive", "C:", "map", "E:\\"});
  EXPECT_EQ(chain.status, 1);
  ASSERT_EQ(m.Lbdos({"drive", "D:", "ram"}).status, 0);
  // D: is a real drive, so this makes no loop, but E: would then rest on a drive that is itself
  // mapped.
  chain = m.Lbdos({"drive", "C:", "map", "D:\\"});
  EXPECT_EQ(chain.status, 1);
  EXPECT_TRUE(Contains(chain.err, "mapped onto C:")) << chain.err;
}

// Mapped drives that lead nowhere, written into machine.cfg by hand: every command says which
// line, none crashes.
TEST_F(MachineBounds, MappingsThatLoopAreRefusedNamingTheLine) {
  const std::string cfg = ReadFile(m.folder() / "machine.cfg");
  // Number of the first appended line, which holds drive E: in each case. It counts on cfg ending
  // in a newline.
  const std::string line = std::to_string(Lines(cfg).size() + 1);
  // The last entry is no loop: \X\..\.. climbs above the root of C:.
  const char* loops[] = {"drive E: mapped to=E: dir=\\\n",
                         "drive E: mapped to=F: dir=\\\ndrive F: mapped to=E: dir=\\\n",
                         "drive E: mapped to=C: dir=\\X\\..\\..\n"};
  for (const char* loop : loops) {
    SCOPED_TRACE(loop);
    WriteFile(m.folder() / "machine.cfg", cfg + loop);
    for (const auto& r : {m.Lbdos({"install", BinPath("envtest").string(), "E:\\X.EXE"}),
                          m.Lbdos({}), m.RunBin("envtest", {})}) {
      EXPECT_NE(r.status, 0);
      EXPECT_FALSE(r.signalled);
      EXPECT_TRUE(Contains(r.err, "machine.cfg line " + line + ": drive E:")) << r.err;
    }
  }
}

}  // namespace
}  // namespace lb::scenario
