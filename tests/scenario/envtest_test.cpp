// ENVTEST on a fresh machine: its environment and path, a variable set in the master
// environment, a changed directory and exit code 300, all seen by lbdos and the next run.
#include <gtest/gtest.h>

#include "tests/support/scenario.h"

namespace lb::scenario {
namespace {

// Runs ENVTEST as a separate process through lbdos, then checks what it printed and what a later
// lbdos call reports. Each test builds its own machine, so the order of tests doesn't matter, but
// within a test the runs share that machine's environment and current directory. An argument with
// an equals sign sets a variable and a plain path changes the directory. The last two tests start
// the host binary directly and need only an initialised machine, so they do without the fixture.
class EnvTestRun : public ::testing::Test {
 protected:
  void SetUp() override {
    auto init = m.Lbdos({"init"});
    ASSERT_EQ(init.status, 0) << init.err;
    auto inst = m.Lbdos({"install", BinPath("envtest").string(), "C:\\TEST\\ENVTEST.EXE"});
    ASSERT_EQ(inst.status, 0) << inst.err;
    // The first test changes into C:\DOS, so the directory has to exist; create_directories
    // accepts one that is already there.
    std::filesystem::create_directories(m.Drive('C') / "DOS");
  }
  ScenarioMachine m;
};

TEST_F(EnvTestRun, FirstRunChangesTheMachineAndTheSecondSeesIt) {
  // Taken before the run, as the baseline for both the program's own copy and the later master
  // environment.
  auto before = m.Lbdos({"env"});
  ASSERT_EQ(before.status, 0) << before.err;
  ASSERT_FALSE(Lines(before.out).empty());

  auto r = m.Lbdos({"run", "C:\\TEST\\ENVTEST.EXE", "LBTEST=hello", "C:\\DOS"});
  // A host exit status keeps only the low 8 bits, so exit code 300 arrives as 300 - 256 = 44, the
  // value the other tests expect.
  EXPECT_EQ(r.status, 300 % 256) << r.err;
  // Its environment is a copy of the master environment, followed by its own path.
  for (const auto& s : Lines(before.out)) EXPECT_TRUE(HasLine(r.out, "ENV " + s)) << s;
  EXPECT_TRUE(HasLine(r.out, "PROGRAM C:\\TEST\\ENVTEST.EXE")) << r.out;
  EXPECT_TRUE(HasLine(r.out, "FOUND LBTEST not set")) << r.out;
  EXPECT_TRUE(HasLine(r.out, "DIR C:\\")) << r.out;
  EXPECT_TRUE(HasLine(r.out, "SET LBTEST=hello")) << r.out;
  EXPECT_TRUE(HasLine(r.out, "CD C:\\DOS")) << r.out;
  EXPECT_TRUE(HasLine(r.out, "END")) << r.out;

  auto env = m.Lbdos({"env"});
  EXPECT_TRUE(HasLine(env.out, "LBTEST=hello")) << env.out;
  for (const auto& s : Lines(before.out)) EXPECT_TRUE(HasLine(env.out, s)) << s;
  // With every old line found above, one extra line means that LBTEST was the only addition.
  EXPECT_EQ(Lines(env.out).size(), Lines(before.out).size() + 1);
  auto cd = m.Lbdos({"cd"});
  EXPECT_TRUE(HasLine(cd.out, "C:\\DOS")) << cd.out;

  // Found by name along PATH this time, from the directory the first run left.
  ASSERT_EQ(m.Lbdos({"env", "set", "PATH", "C:\\LB;C:\\TEST"}).status, 0);
  auto again = m.Lbdos({"run", "envtest", "LBTEST=again"});
  EXPECT_EQ(again.status, 44) << again.err;
  // The program reports its environment before it applies its arguments, so it still shows hello
  // here although this run sets again.
  EXPECT_TRUE(HasLine(again.out, "ENV LBTEST=hello")) << again.out;
  EXPECT_TRUE(HasLine(again.out, "FOUND LBTEST=hello")) << again.out;
  EXPECT_TRUE(HasLine(again.out, "DIR C:\\DOS")) << again.out;
  EXPECT_TRUE(HasLine(again.out, "PROGRAM C:\\TEST\\ENVTEST.EXE")) << again.out;
  EXPECT_TRUE(HasLine(m.Lbdos({"env"}).out, "LBTEST=again"));
}

TEST_F(EnvTestRun, ScreenKeepsWhatTheRunWrote) {
  ASSERT_EQ(m.Lbdos({"run", "C:\\TEST\\ENVTEST.EXE", "LBTEST=onscreen"}).status, 44);
  auto screen = m.Lbdos({"screen"});
  ASSERT_EQ(screen.status, 0) << screen.err;
  EXPECT_TRUE(HasLine(screen.out, "SET LBTEST=onscreen")) << screen.out;
  EXPECT_TRUE(HasLine(screen.out, "PROGRAM C:\\TEST\\ENVTEST.EXE")) << screen.out;
}

TEST_F(EnvTestRun, FullMasterEnvironmentIsRefusedAndKept) {
  ASSERT_EQ(m.Lbdos({"set", "envsize", "160"}).status, 0);
  auto before = m.Lbdos({"env"}).out;
  // The entry is 7 + 200 = 207 characters, more than the whole 160 set above, so it can't fit
  // whatever else is stored.
  auto r = m.Lbdos({"run", "C:\\TEST\\ENVTEST.EXE", "LBTEST=" + std::string(200, 'x')});
  EXPECT_EQ(r.status, 8) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "NO ROOM FOR LBTEST=")) << r.out;
  EXPECT_EQ(m.Lbdos({"env"}).out, before);
}

TEST_F(EnvTestRun, MissingDirectoryEndsTheRunWithError) {
  auto r = m.Lbdos({"run", "C:\\TEST\\ENVTEST.EXE", "C:\\NOWHERE"});
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  // The failed change must leave the current directory at the root, where a new machine starts.
  EXPECT_TRUE(HasLine(m.Lbdos({"cd"}).out, "C:\\"));
}

// A program started from the build folder, outside the machine's drives.
TEST(OutsideRun, RunsAsTheInstalledCopy) {
  ScenarioMachine m;
  ASSERT_EQ(m.Lbdos({"init"}).status, 0);
  ASSERT_EQ(m.Lbdos({"install", BinPath("envtest").string(), "C:\\LB\\ENVTEST.EXE"}).status, 0);
  auto r = m.RunBin("envtest", {"LBTEST=direct"});
  EXPECT_EQ(r.status, 44) << r.err;
  EXPECT_TRUE(HasLine(r.out, "PROGRAM C:\\LB\\ENVTEST.EXE")) << r.out;
  EXPECT_TRUE(HasLine(m.Lbdos({"env"}).out, "LBTEST=direct"));
}

TEST(OutsideRun, WithoutAnInstalledCopyIsRefused) {
  ScenarioMachine m;
  ASSERT_EQ(m.Lbdos({"init"}).status, 0);
  std::error_code ec;
  // The error_code overload keeps remove from throwing, and a file that isn't there is no failure.
  std::filesystem::remove(m.Drive('C') / "LB" / "ENVTEST.EXE", ec);
  auto before = m.Lbdos({"env"}).out;
  auto r = m.RunBin("envtest", {"LBTEST=direct"});
  EXPECT_NE(r.status, 0);
  // 44 would mean that ENVTEST had run to its normal end.
  EXPECT_NE(r.status, 44);
  EXPECT_TRUE(Contains(r.err + r.out, "lbdos install")) << r.err << r.out;
  EXPECT_FALSE(Contains(r.out, "SET LBTEST"));
  EXPECT_EQ(m.Lbdos({"env"}).out, before);
}

}  // namespace
}  // namespace lb::scenario
