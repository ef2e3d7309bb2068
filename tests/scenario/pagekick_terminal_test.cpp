// The printer changed from a second terminal while the machine is in use: lbdos set lpt1 puts
// it off line, out of paper or off its cable under the prompt of lbdos shell, or while a batch
// file's PAUSE waits, and the next PAGEKICK finds it so, as a user's printer would be; a setting
// a PC takes only when it starts waits for the run that holds the machine, and says so.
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

class PrinterInTerminal : public DriveMachine {
 protected:
  // lbdos set lpt1 from another terminal, which must be done at once, not after the run.
  ProcessResult SetPrinter(const std::string& state) const {
    return m.Lbdos({"set", "lpt1", state}, 10);
  }
  std::string Config() const { return ReadFile(m.folder() / "machine.cfg"); }
};

TEST_F(PrinterInTerminal, ThePrinterChangesUnderThePromptAndAPause) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  WriteDosFile("C:\\PK.BAT",
               "@ECHO OFF\r\nPAUSE\r\nPAGEKICK\r\n"
               "IF ERRORLEVEL 152 ECHO The printer is off line\r\n");
  TmuxPane pane("LB_MACHINE=" + ShellQuoted(m.folder().string()), 80, 24, "lbprint");
  ASSERT_TRUE(StartLbdosShell(pane)) << pane.Screen();

  // Each state the printer can be put in, under the waiting prompt, and PAGEKICK's error.
  const struct {
    const char* state;
    const char* error;
  } cases[] = {{"offline", "Runtime error 152 at "},
               {"nopaper", "Runtime error 159 at "},
               {"unplugged", "Runtime error 160 at "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    ProcessResult r = SetPrinter(c.state);
    EXPECT_EQ(r.status, 0) << r.err;
    pane.Type("PAGEKICK");
    pane.Key("Enter");
    EXPECT_TRUE(pane.WaitFor(c.error)) << pane.Screen();
    pane.Type("CLS");
    pane.Key("Enter");
    ASSERT_TRUE(pane.WaitFor(c.error, false)) << pane.Screen();
  }
  ASSERT_EQ(SetPrinter("ready").status, 0);
  pane.Type("PAGEKICK");
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("Lanternbrook PageKick (TM) Form Feeder")) << pane.Screen();
  EXPECT_EQ(ReadFile(m.folder() / "lpt1.out"), "\x0C");

  // Put off line while a batch file waits in PAUSE: its PAGEKICK fails.
  pane.Type("PK");
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("Press any key to continue . . .")) << pane.Screen();
  ProcessResult r = SetPrinter("offline");
  EXPECT_EQ(r.status, 0) << r.err;
  pane.Type("x");
  ASSERT_TRUE(pane.WaitFor("The printer is off line")) << pane.Screen();
  EXPECT_TRUE(Contains(pane.Screen(), "Runtime error 152 at ")) << pane.Screen();

  // The prompt's run keeps the state it was given; EXIT leaves with the last ErrorLevel.
  pane.Type("EXIT");
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("status=152")) << pane.Screen();
  EXPECT_TRUE(Contains(Config(), "lpt1 offline")) << Config();
  EXPECT_EQ(ReadFile(m.folder() / "lpt1.out"), "\x0C");
  EXPECT_FALSE(std::filesystem::exists(m.folder() / "lpt1.request"));
  EXPECT_FALSE(std::filesystem::exists(m.folder() / "lpt1.reply"));
}

// A run that reads no key (ENVTEST holding the machine) takes no change: lbdos set says what it
// waits for, and makes the change once the run has let the machine go; a setting a PC takes
// only when it starts waits too, saying so.
TEST_F(PrinterInTerminal, ChangesWaitForARunThatReadsNoKey) {
  Machine({"install", BinPath("envtest").string(), "C:\\TEST\\ENVTEST.EXE"});
  const struct {
    std::vector<std::string> set;
    const char* said;
    const char* saved;
  } cases[] = {
      {{"set", "lpt1", "nopaper"},
       "LPT1 changes when that run next waits for a key, or ends",
       "lpt1 nopaper"},
      {{"set", "screen", "80x43"},
       "lbdos set: screen is taken by the runs that start after it; waiting for the one that "
       "holds the machine, process ",
       "columns=80 rows=43"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set[1]);
    std::filesystem::remove(m.Drive('C') / "ENVTEST.HLD");
    Process holder({BinPath("lbdos").string(), "--machine", m.folder().string(), "run",
                    "C:\\TEST\\ENVTEST.EXE", "/HOLD:2000"},
                   {});
    for (int i = 0; i < 500 && !std::filesystem::exists(m.Drive('C') / "ENVTEST.HLD"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ProcessResult r = m.Lbdos(c.set);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, std::to_string(holder.pid()))) << r.err;
    EXPECT_TRUE(Contains(r.err, c.said)) << r.err;
    EXPECT_EQ(holder.Wait().status, 44);
    EXPECT_TRUE(Contains(Config(), c.saved)) << Config();
  }
  EXPECT_FALSE(std::filesystem::exists(m.folder() / "lpt1.request"));
}

}  // namespace
}  // namespace lb::scenario
