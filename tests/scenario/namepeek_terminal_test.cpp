// NAMEPEEK at the keyboard, in a tmux pane: the diskette it asks for is put in from a second
// terminal with lbdos floppy while it waits, as a user puts a real one in, and so is one put
// in under the prompt of lbdos shell.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/scenario/driveutil_scenario.h"
#include "tests/scenario/tmux_pane.h"

namespace lb::scenario {
namespace {

class NamepeekInTerminal : public DriveMachine {
 protected:
  // lbdos floppy from another terminal, which must be done at once, not after the program.
  ProcessResult Floppy(const std::vector<std::string>& args) const {
    std::vector<std::string> full{"floppy"};
    full.insert(full.end(), args.begin(), args.end());
    return m.Lbdos(full, 10);
  }
};

TEST_F(NamepeekInTerminal, TheDisketteAskedForGoesInWhileItWaits) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Machine({"floppy", "A:", "eject"});
  TmuxPane pane("LB_MACHINE=" + ShellQuoted(m.folder().string()), 80, 25, "lbpeek");
  ASSERT_TRUE(pane.WaitFor("lbprompt:")) << pane.Screen();
  pane.Type(ShellQuoted(BinPath("lbdos").string()) + " run NAMEPEEK A WORK W; echo status=$?");
  pane.Key("Enter");

  // No diskette: the drive prompt; one with another label goes in, Y reads it again.
  ASSERT_TRUE(pane.WaitFor("Please Check Drive and/or Media! Continue Y/n:")) << pane.Screen();
  ProcessResult r = Floppy({"A:", "insert", "--label", "OTHER"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  pane.Type("y");
  ASSERT_TRUE(pane.WaitFor("Insert disk labeled WORK and hit <Enter>")) << pane.Screen();

  // A change the drive can't take is refused as it would be without the program.
  r = Floppy({"C:", "eject"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "lbdos floppy: C: is not a floppy drive\n");

  // The right label on the diskette in the drive, then Enter: the wait is over.
  r = Floppy({"A:", "label", "WORK"});
  EXPECT_EQ(r.status, 0) << r.err;
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("status=101")) << pane.Screen();
  EXPECT_TRUE(Contains(pane.Screen(), "NAMEPEEK Reports Matching Labels...")) << pane.Screen();
  EXPECT_TRUE(Contains(pane.Screen(), "Volume in drive A is \"WORK\"")) << pane.Screen();
  EXPECT_TRUE(Contains(ReadFile(m.folder() / "machine.cfg"), "label=WORK"));
  EXPECT_FALSE(std::filesystem::exists(m.folder() / "floppy.request"));
  EXPECT_FALSE(std::filesystem::exists(m.folder() / "floppy.reply"));
}

TEST_F(NamepeekInTerminal, ADisketteChangedUnderThePromptIsThereForTheNextProgram) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Machine({"floppy", "A:", "eject"});
  TmuxPane pane("LB_MACHINE=" + ShellQuoted(m.folder().string()), 80, 25, "lbpeeksh");
  ASSERT_TRUE(pane.WaitFor("lbprompt:")) << pane.Screen();
  pane.Type(ShellQuoted(BinPath("lbdos").string()) + " shell; echo status=$?");
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("C:\\>")) << pane.Screen();

  ProcessResult r = Floppy({"A:", "insert", "--format", "720K", "--label", "BACKUP"});
  EXPECT_EQ(r.status, 0) << r.err;
  pane.Type("NAMEPEEK A");
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("Volume in drive A is \"BACKUP\"")) << pane.Screen();
  ASSERT_TRUE(pane.WaitFor("Thank You for using...")) << pane.Screen();

  // Taken out under the prompt, it is out after EXIT too.
  r = Floppy({"A:", "eject"});
  EXPECT_EQ(r.status, 0) << r.err;
  pane.Type("EXIT");
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("status=0")) << pane.Screen();
  const std::string cfg = ReadFile(m.folder() / "machine.cfg");
  EXPECT_TRUE(Contains(cfg, "drive A: floppy host=drives/A format=720K diskette=none label=BACKUP"))
      << cfg;
}

// A run that reads no key (ENVTEST holding the machine) makes no change: lbdos floppy says what
// it waits for and makes the change itself once the run has let the machine go.
TEST_F(NamepeekInTerminal, AChangeWaitsForARunThatReadsNoKey) {
  Machine({"install", BinPath("envtest").string(), "C:\\TEST\\ENVTEST.EXE"});
  Machine({"floppy", "A:", "eject"});
  std::filesystem::remove(m.Drive('C') / "ENVTEST.HLD");
  Process holder({BinPath("lbdos").string(), "--machine", m.folder().string(), "run",
                  "C:\\TEST\\ENVTEST.EXE", "/HOLD:2000"},
                 {});
  for (int i = 0; i < 500 && !std::filesystem::exists(m.Drive('C') / "ENVTEST.HLD"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ProcessResult r = Floppy({"A:", "insert", "--label", "LATER"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.err, "is in use by process " + std::to_string(holder.pid()))) << r.err;
  EXPECT_TRUE(Contains(r.err, "the diskette changes when that run next waits for a key, or ends"))
      << r.err;
  EXPECT_EQ(holder.Wait().status, 44);
  const std::string cfg = ReadFile(m.folder() / "machine.cfg");
  EXPECT_TRUE(Contains(cfg, "diskette=readable label=LATER")) << cfg;
  EXPECT_FALSE(std::filesystem::exists(m.folder() / "floppy.request"));
}

}  // namespace
}  // namespace lb::scenario
