// The files on the drives at the machine's commit points: a run killed between its file changes
// and its end leaves every file as it was before the run, one that ends keeps its changes; the
// start of a child keeps what its parent did before it; at the prompt, a command line that has
// ended keeps its change when the interpreter is killed later.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "tests/support/scenario.h"

namespace lb::scenario {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kFileStep = "C:\\TEST\\FILESTEP.EXE";

// Every change FILESTEP makes, on the files the fixture puts on C: (paths from C:\, which is
// current, so that all of them fit into one command tail).
const std::vector<std::string> kChanges = {"W:KEEP.TXT=NEW",      "A:LOG.TXT=ADD", "D:GONE.TXT",
                                           "N:OLD.TXT=NEW.TXT",   "M:DIR",         "X:EMPTY",
                                           "W:DIR\\MADE.TXT=MADE"};

class FileSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(m.Lbdos({"init"}).status, 0);
    ASSERT_EQ(m.Lbdos({"install", BinPath("filestep").string(), kFileStep}).status, 0);
    WriteFile(m.Drive('C') / "KEEP.TXT", "kept");
    WriteFile(m.Drive('C') / "LOG.TXT", "log\r\n");
    WriteFile(m.Drive('C') / "GONE.TXT", "gone");
    WriteFile(m.Drive('C') / "OLD.TXT", "old");
    fs::create_directories(m.Drive('C') / "EMPTY");
    before = Files();
  }

  // C:'s entries with their contents, as the next run finds them (after a load).
  std::map<std::string, std::string> Files() const {
    EXPECT_EQ(m.Lbdos({"env"}).status, 0);
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(m.Drive('C'))) {
      const std::string name = e.path().lexically_relative(m.Drive('C')).string();
      out[name] = e.is_symlink() ? "link" : e.is_directory() ? "dir" : ReadFile(e.path());
    }
    return out;
  }
  std::vector<std::string> Run(std::vector<std::string> args) const {
    std::vector<std::string> argv{BinPath("lbdos").string(), "--machine", m.folder().string(),
                                  "run", kFileStep};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
  }
  // The id of the run that holds (FILESTEP /HOLD), once it holds.
  pid_t Holder() const {
    for (int i = 0; i < 3000; ++i) {
      std::string pid = ReadFile(m.Drive('C') / "FILESTEP.HLD");
      if (!pid.empty()) return pid_t(std::stol(pid));
      std::this_thread::sleep_for(10ms);
    }
    ADD_FAILURE() << "no run holds";
    return -1;
  }

  ScenarioMachine m;
  std::map<std::string, std::string> before;
};

TEST_F(FileSteps, ARunKilledBeforeItsEndLeavesEveryFileAsBefore) {
  auto args = kChanges;
  args.push_back("/HOLD:30000");
  Process p(Run(args), {});
  ASSERT_GT(Holder(), 0);
  p.Kill(SIGKILL);
  p.Wait();
  EXPECT_EQ(Files(), before);
}

TEST_F(FileSteps, ARunThatEndsKeepsItsChanges) {
  auto r = RunProcess(Run(kChanges));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  auto after = before;
  after["KEEP.TXT"] = "NEW";
  after["LOG.TXT"] = "log\r\nADD";
  after.erase("GONE.TXT");
  after.erase("OLD.TXT");
  after["NEW.TXT"] = "old";
  after["DIR"] = "dir";
  after.erase("EMPTY");
  after["DIR/MADE.TXT"] = "MADE";
  EXPECT_EQ(Files(), after);
  EXPECT_EQ(Files(), after);
}

// The state is stored before a child starts, and the files with it.
TEST_F(FileSteps, AChildsStartKeepsWhatItsParentDidBefore) {
  Process p(Run({"W:C:\\KEEP.TXT=parent", std::string("/EXEC:") + kFileStep, "W:C:\\LOG.TXT=child",
                 "/HOLD:30000"}),
            {});
  ASSERT_GT(Holder(), 0);
  p.Kill(SIGKILL);  // both
  p.Wait();
  auto expected = before;
  expected["KEEP.TXT"] = "parent";
  EXPECT_EQ(Files(), expected);
}

// A child killed on its own: its parent loads the machine again and finds the child's changes
// undone, and goes on.
TEST_F(FileSteps, AChildKilledAloneHasItsChangesUndoneForItsParent) {
  Process p(Run({std::string("/EXEC:") + kFileStep, "W:C:\\LOG.TXT=child", "/HOLD:30000", "/THEN",
                 "T:C:\\LOG.TXT", "T:C:\\FILESTEP.HLD", "W:C:\\KEEP.TXT=parent"}),
            {});
  const pid_t child = Holder();
  ASSERT_GT(child, 0);
  ::kill(child, SIGKILL);
  auto r = p.Wait();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(HasLine(r.out, "CHILD 255")) << r.out;
  EXPECT_TRUE(HasLine(r.out, "T C:\\LOG.TXT=log")) << r.out;
  EXPECT_TRUE(HasLine(r.out, "T C:\\FILESTEP.HLD missing")) << r.out;
  auto expected = before;
  expected["KEEP.TXT"] = "parent";
  EXPECT_EQ(Files(), expected);
}

// At the prompt each command line that has ended is kept: the interpreter killed while it
// waits for the next line takes nothing back.
TEST_F(FileSteps, AtThePromptAnEndedCommandLineKeepsItsChange) {
  Process shell({BinPath("lbdos").string(), "--machine", m.folder().string(), "shell"}, {}, true);
  shell.Send(
      "MD \\KEPT\nC:\\TEST\\FILESTEP W:C:\\KEEP.TXT=typed\nECHO SAID>C:\\ECHO.TXT\nECHO READY\n");
  ASSERT_TRUE(shell.WaitForOutput("\nREADY")) << shell.Wait().out;
  shell.Kill(SIGKILL);
  shell.Wait();
  auto expected = before;
  expected["KEPT"] = "dir";
  expected["KEEP.TXT"] = "typed";
  expected["ECHO.TXT"] = "SAID\r\n";
  EXPECT_EQ(Files(), expected);
}

}  // namespace
}  // namespace lb::scenario
