// Bad input to lbdos and the programs, as a careless user or a damaged machine gives it: each
// is said in one line with a failing status, nothing crashes, nothing is changed.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/scenario.h"

namespace lb::scenario {
namespace {

namespace fs = std::filesystem;

// One line on stderr, a failing status, no signal, and the line holds `part`.
void ExpectRefused(const ProcessResult& r, const std::string& part) {
  EXPECT_NE(r.status, 0) << r.err;
  EXPECT_FALSE(r.signalled) << r.err;
  EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
  EXPECT_TRUE(Contains(r.err, part)) << r.err;
}

class BadInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(m.Lbdos({"init"}).status, 0);
    ASSERT_EQ(m.Lbdos({"install", BinPath("envtest").string(), "C:\\LB\\ENVTEST.EXE"}).status, 0);
  }
  // Bytes put into memory.img at `offset`.
  void Poke(std::size_t offset, const std::string& bytes) {
    std::string img = ReadFile(m.folder() / "memory.img");
    img.replace(offset, bytes.size(), bytes);
    WriteFile(m.folder() / "memory.img", img);
  }
  ScenarioMachine m;
};

TEST_F(BadInput, AMachineFolderThatCannotBeOneIsSaidInOneLine) {
  const fs::path file = m.folder().parent_path() / "plain.txt";
  WriteFile(file, "x");
  const std::string lbdos = BinPath("lbdos").string();
  for (const std::string& folder : {std::string(), file.string(), (file / "sub").string()}) {
    for (const std::vector<std::string>& sub :
         {std::vector<std::string>{}, {"env"}, {"run", "C:\\LB\\ENVTEST.EXE"}, {"init"}}) {
      std::vector<std::string> argv{lbdos, "--machine", folder};
      argv.insert(argv.end(), sub.begin(), sub.end());
      auto r = RunProcess(argv, {}, 20);
      SCOPED_TRACE("'" + folder + "' " + (sub.empty() ? "" : sub[0]));
      EXPECT_NE(r.status, 0);
      EXPECT_FALSE(r.signalled);
      EXPECT_FALSE(Contains(r.err, "terminate called")) << r.err;
      EXPECT_TRUE(Contains(r.err, "lbdos")) << r.err;
    }
  }
  EXPECT_EQ(ReadFile(file), "x");
}

TEST_F(BadInput, KeyScriptsThatAreNoScriptsAreRefusedAtOnce) {
  const fs::path dir = m.folder().parent_path() / "scripts";
  fs::create_directories(dir);
  ExpectRefused(m.Lbdos({"run", "--keys-file", "/dev/zero", "C:\\LB\\ENVTEST.EXE"}, 20),
                "longer than 1048576 bytes");
  ExpectRefused(m.Lbdos({"run", "--keys-file", dir.string(), "C:\\LB\\ENVTEST.EXE"}, 20),
                "is a folder");
  ExpectRefused(m.RunBin("envtest", {}, {{"LB_KEYS_FILE", "/dev/zero"}}), "longer than");
  ExpectRefused(m.RunBin("envtest", {}, {{"LB_KEYS_FILE", dir.string()}}), "is a folder");
  WriteFile(dir / "big.txt", std::string((1 << 20) + 1, ' '));
  ExpectRefused(m.Lbdos({"run", "--keys-file", (dir / "big.txt").string(), "C:\\LB\\ENVTEST.EXE"}),
                "longer than");
}

// The screen's size in the BIOS data is what the programs draw by: a damaged one is named, and
// lbdos set screen puts it right.
TEST_F(BadInput, ADamagedScreenSizeIsNamedAndCanBeSetAgain) {
  Poke(0x44A, std::string("\x50\xFF", 2));  // 65360 columns
  ExpectRefused(m.Lbdos({"run", "C:\\LB\\TRAILMAP.EXE", "/?"}), "65360 columns (word 0040:004A)");
  ExpectRefused(m.Lbdos({"run", "C:\\LB\\ENVTEST.EXE"}), "memory.img");
  ExpectRefused(m.Lbdos({"screen"}), "65360 columns");
  ASSERT_EQ(m.Lbdos({"set", "screen", "80x25"}).status, 0);
  EXPECT_EQ(m.Lbdos({"run", "C:\\LB\\ENVTEST.EXE"}).status, 44);
}

TEST_F(BadInput, ADriveFolderCutShortInTheSettingsIsNamed) {
  std::string cfg = ReadFile(m.folder() / "machine.cfg");
  auto at = cfg.find("host=drives/C");
  ASSERT_NE(at, std::string::npos);
  cfg.replace(at, 13, "host=dri");
  WriteFile(m.folder() / "machine.cfg", cfg);
  ExpectRefused(m.Lbdos({"run", "TRAILMAP"}), "drive C: has no folder");
  ExpectRefused(m.Lbdos({"run", "TRAILMAP"}), "(host=dri)");
  ExpectRefused(m.RunBin("trailmap", {}, {{"LB_DOS_PATH", ""}}), "drive C: has no folder");

  // Every entry that loads the machine says the same line, and changes nothing.
  const std::string problem = (m.folder() / "machine.cfg").string() + ": drive C: has no folder " +
                              (m.folder() / "dri").string() + " (host=dri)";
  for (const std::vector<std::string>& sub :
       std::vector<std::vector<std::string>>{{"env"},
                                             {"env", "set", "X", "1"},
                                             {"mem"},
                                             {"cd", "C:\\"},
                                             {"screen"},
                                             {"set", "mouse", "on"},
                                             {"install"},
                                             {"run", "C:\\LB\\TRAILMAP.EXE"},
                                             {"shell", "-c", "VER"},
                                             {"boot"}}) {
    SCOPED_TRACE(sub[0]);
    const ProcessResult r = m.Lbdos(sub);
    ExpectRefused(r, problem);
    EXPECT_EQ(r.err, "lbdos " + sub[0] + ": " + problem + "\n");
  }
  // Bare lbdos shows the machine, then names the problem with a failing status.
  const ProcessResult shown = m.Lbdos({});
  ExpectRefused(shown, problem);
  EXPECT_TRUE(shown.out.starts_with("Machine      " + m.folder().string())) << shown.out;
  EXPECT_EQ(ReadFile(m.folder() / "machine.cfg"), cfg);
  EXPECT_FALSE(fs::exists(m.folder() / "dri"));
}

TEST_F(BadInput, AnEnvironmentWithoutItsEndIsSaidNotListedAsAVariable) {
  const std::size_t env = 0x9010;  // the master environment's block, 512 bytes
  std::string img = ReadFile(m.folder() / "memory.img");
  std::size_t end = img.find(std::string(2, '\0'), env);
  ASSERT_LT(end, env + 512);
  Poke(end + 1, std::string(env + 512 - end - 1, 'X'));
  auto r = m.Lbdos({"env"});
  ExpectRefused(r, "has no empty string at its end");
  EXPECT_TRUE(HasLine(r.out, "PROMPT=$P$G")) << r.out;
  EXPECT_FALSE(Contains(r.out, "XXX")) << r.out;
}

TEST_F(BadInput, SettingsThatAreAFolderAreNotADriveProblem) {
  fs::remove(m.folder() / "machine.cfg");
  fs::create_directories(m.folder() / "machine.cfg");
  for (const auto& r : {m.Lbdos({}), m.Lbdos({"env"}), m.RunBin("envtest", {})})
    ExpectRefused(r, "machine.cfg is a folder, not the machine's settings file");
}

// Programs linked onto the machine from a build that was moved or removed: a run says which and
// how to put it back.
TEST_F(BadInput, AProgramWhoseBuildIsGoneIsNamedAndInstallPutsItBack) {
  const fs::path build = m.folder().parent_path() / "oldbuild";
  fs::create_directories(build);
  fs::copy_file(BinPath("envtest"), build / "envtest");
  ASSERT_EQ(m.Lbdos({"install", (build / "envtest").string(), "C:\\LB\\GONE.EXE"}).status, 0);
  fs::remove_all(build);
  for (const char* name : {"GONE", "C:\\LB\\GONE.EXE"}) {
    auto r = m.Lbdos({"run", name});
    ExpectRefused(r, "C:\\LB\\GONE.EXE is missing: it links to " + (build / "envtest").string());
    EXPECT_TRUE(Contains(r.err, "lbdos install")) << r.err;
  }
  ASSERT_EQ(m.Lbdos({"install", BinPath("envtest").string(), "C:\\LB\\GONE.EXE"}).status, 0);
  EXPECT_EQ(m.Lbdos({"run", "GONE"}).status, 44);
}

}  // namespace
}  // namespace lb::scenario
