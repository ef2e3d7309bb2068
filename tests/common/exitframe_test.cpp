/*
 * Checks how a program leaves: the table of exit kinds, the error exit, the handler in the exit
 * chain, the closing thanks, the start-up attribute and the XE switch. ErrorExit runs its hooks,
 * closes the windows, writes the log for kinds that want it and ends the run. The exit handler
 * comes after that and uses InErrorExit to tell whether the error exit has already reported. If it
 * has not, the handler makes the report itself. Most steps go through replaceable hooks, which the
 * tests use to record the order.
 */
#include "common/exitframe.h"

#include <filesystem>
#include <string>
#include <vector>

#include "common/masterenv.h"
#include "common/scramble.h"
#include "kit/screen.h"
#include "platform/clock.h"
#include "platform/guest.h"
#include "tests/common/frame_fixture.h"

namespace lb::common::testing {
namespace {

class ExitFrame : public FrameTest {
 protected:
  // Matches the default width of 80 columns; the wide-screen test builds its own rule.
  static std::string RuleRow() { return std::string(80, '\xC4'); }
};

TEST_F(ExitFrame, TableRows) {
  struct Row {
    ExitKind kind;
    std::uint16_t level;
    bool logged;
  };
  // Kind and error level are different numbers: kind 8 ends with 10, kind 14 with 41. Several
  // kinds share level 999 and differ in whether they are logged. Braces turn a plain number into
  // an ExitKind even where no enumerator has that value.
  const Row rows[] = {
      {ExitKind{0}, 0, false},    {ExitKind{1}, 1, true},    {ExitKind{3}, 3, false},
      {ExitKind{8}, 10, true},    {ExitKind{14}, 41, true},  {ExitKind{15}, 60, false},
      {ExitKind{17}, 80, false},  {ExitKind{21}, 99, true},  {ExitKind{23}, 101, false},
      {ExitKind{24}, 999, false}, {ExitKind{28}, 999, true}, {ExitKind{29}, 999, false},
      {ExitKind{255}, 999, false}};
  for (const Row& r : rows) {
    EXPECT_EQ(ExitCodeTable(r.kind).ErrorLevel, r.level) << int(r.kind);
    EXPECT_EQ(ExitCodeTable(r.kind).Logged, r.logged) << int(r.kind);
  }
  EXPECT_EQ(ExitText(ExitKind::ProgramVariable),
            "... \"DOS\" Environment Variable. Check \"LBCFG\" Value");
  // The text is put together at the call, so a program name set later still appears in it.
  ProgName = std::string_view("TRAILMAP");
  EXPECT_EQ(ExitText(ExitKind::ProgramVariable),
            "... \"DOS\" Environment Variable. Check \"TRAILMAP\" or \"LBCFG\" Value");
}

// After the error exit has ended the run: one rule, then an empty line, and the screen state
// of the start.
TEST_F(ExitFrame, HandlerAfterTheErrorExitDrawsARuleAndAnEmptyLine) {
  SavedAttribute = 0x1E;
  ClearScreen();
  kit::ConsoleWriteLn("ERROR: 7 File(s) Corrupted...");
  // Set by hand, as if ErrorExit had already reported; the handler then adds no message of its
  // own.
  frame_state.InErrorExit = true;
  // Static, because a lambda without captures can use no local variable of the test.
  static int closed, exited;
  // A static is initialised once per process, so a repeated run of the test needs the counters put
  // back to zero.
  closed = exited = 0;
  Hooks.CloseAllWindows = [] { ++closed; };
  Hooks.OnProgramExit = [] { ++exited; };
  runtime::RunErrorAddress = {0x1000, 0x20};
  ProgramExitHandler();
  std::vector<std::string> lines = ScreenLines();
  EXPECT_EQ(lines[0], "ERROR: 7 File(s) Corrupted...");
  EXPECT_EQ(lines[1], RuleRow());
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(platform::video::CursorRow(), 3);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(exited, 1);
  EXPECT_TRUE(runtime::RunErrorAddress.IsNil());
  // Both attributes come back from SavedAttribute, the active one and the base one.
  EXPECT_EQ(kit::ActiveTextAttribute, 0x1E);
  EXPECT_EQ(kit::BaseTextAttribute, 0x1E);
  EXPECT_TRUE(platform::video::CursorVisible());
}

// The empty line follows only a closing rule: after the exit hook's own line there is none.
TEST_F(ExitFrame, HandlerWritesNoEmptyLineBelowText) {
  ClearScreen();
  frame_state.InErrorExit = true;
  // This hook runs after the rule is drawn, so the cursor no longer stands right below a rule.
  Hooks.OnProgramExit = [] { kit::ConsoleWriteLn("result line"); };
  ProgramExitHandler();
  std::vector<std::string> lines = ScreenLines();
  EXPECT_EQ(lines[0], RuleRow());
  EXPECT_EQ(lines[1], "result line");
  EXPECT_EQ(platform::video::CursorRow(), 2);
}

TEST_F(ExitFrame, HandlerPutsTheChainBack) {
  static bool next_ran = false;
  runtime::ExitChain = [] { next_ran = true; };
  // Remembers the former head of the chain and puts the handler in its place.
  InstallProgramExitHandler();
  EXPECT_EQ(runtime::ExitChain, &ProgramExitHandler);
  frame_state.InErrorExit = true;
  runtime::ExitChain = nullptr;  // the run-time takes the head before calling it
  ProgramExitHandler();
  // The handler has put the remembered head back, so the run-time would go on with it.
  ASSERT_NE(runtime::ExitChain, nullptr);
  runtime::ExitChain();
  EXPECT_TRUE(next_ran);
}

// A run that did not end through the error exit: the fatal kind is logged, its code and
// address described, and the code kept as the run's result.
TEST_F(ExitFrame, ReportOnlyPassAfterARunTimeError) {
  ClearScreen();
  runtime::ProgramExitCode = 200;
  runtime::RunErrorAddress = {0x2345, 0x0670};
  // InErrorExit is still false, so the handler reports the fatal kind itself. It must return
  // instead of ending the run, which is why no Halted is needed here.
  ProgramExitHandler();
  EXPECT_TRUE(frame_state.InErrorExit);
  EXPECT_TRUE(frame_state.InExitHandler);
  std::vector<std::string> lines = ScreenLines();
  EXPECT_EQ(lines[0], "ERROR: 00C8 2345:0670");  // the log's run-time line
  EXPECT_EQ(lines[1], RuleRow());
  EXPECT_EQ(lines[2], "FATAL ERROR: 00C8 2345:0670...Program Aborted!");
  EXPECT_EQ(lines[3], RuleRow());
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(platform::video::CursorRow(), 5);
  // The code survives the report and the logging, while the address is cleared.
  EXPECT_EQ(runtime::ProgramExitCode, 200);
  EXPECT_TRUE(runtime::RunErrorAddress.IsNil());
}

TEST_F(ExitFrame, ThankYouOnceAndOnTwoLinesAt80Columns) {
  ProgramTitle = ScrambleText("  Lanternbrook Test Program  ");
  ClearScreen();
  unsigned long paused = platform::clock::TotalPausedMs();
  ShowThankYou();
  // The second call must do nothing: the pause total below covers a single showing.
  ShowThankYou();
  std::vector<std::string> lines = ScreenLines();
  EXPECT_EQ(lines[0], RuleRow());
  // "Thank You for using..." padded to the title's 29 stored characters, then centred.
  EXPECT_EQ(lines[1], std::string(25, ' ') + "Thank You for using...");
  // The title is centred with its stored blanks: (80 - 29) / 2 = 25 cells, and its own two leading
  // blanks make 27.
  EXPECT_EQ(lines[2], std::string(27, ' ') + "Lanternbrook Test Program");
  EXPECT_EQ(lines[3], RuleRow());
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(platform::clock::TotalPausedMs() - paused, 150u);
  EXPECT_TRUE(frame_state.ThankYouShown);
}

TEST_F(ExitFrame, ThankYouOnOneLineAbove80Columns) {
  StartMachine([](platform::MachineConfig& c) { c.video.columns = 132; });
  ProgramTitle = ScrambleText(" Lanternbrook Test ");
  ClearScreen();
  // Replaces the pause with a hook that does nothing.
  Hooks.ShortPause = &EmptyHook;
  ShowThankYou();
  std::string line = "Thank You for using... Lanternbrook Test";
  std::vector<std::string> lines = ScreenLines();
  // The line has 40 characters, so (132 - 40) / 2 = 46 blanks stand before it.
  EXPECT_EQ(lines[1], std::string((132 - line.size()) / 2, ' ') + line);
  EXPECT_EQ(lines[2], std::string(132, '\xC4'));
}

TEST_F(ExitFrame, StartupAttribute) {
  kit::ActiveTextAttribute = 0x4F;
  SaveStartupAttribute();
  EXPECT_EQ(SavedAttribute, 0x4F);
  // Saving also switches the active and the base attribute to the program's own start value.
  EXPECT_EQ(kit::ActiveTextAttribute, 0x0B);
  EXPECT_EQ(kit::BaseTextAttribute, 0x0B);
  RestoreStartupAttribute();
  EXPECT_EQ(kit::ActiveTextAttribute, 0x4F);
  EXPECT_EQ(kit::BaseTextAttribute, 0x4F);
}

TEST_F(ExitFrame, ErrorExitClosesTheWindowsFirst) {
  ClearScreen();
  kit::ConsoleWriteLn("before");
  OpenMainWindow(" Box ");
  EXPECT_EQ(Halted([] { ErrorExit(ExitKind::UserAbort); }), 70);
  // The window is gone before the message is written, so the text under it is back and the message
  // follows below it.
  EXPECT_FALSE(MessageWindow);
  std::vector<std::string> lines = ScreenLines();
  EXPECT_EQ(lines[0], "before");
  EXPECT_EQ(lines[1], "ERROR: 70 ... User Aborted!");
  EXPECT_EQ(lines[2], "");  // no extra line: the cursor stands here
  EXPECT_EQ(platform::video::CursorRow(), 2);
}

// The entry hook, then the window hook; a logged kind's entries are in the log before the
// kind's own hook runs.
TEST_F(ExitFrame, ErrorExitStepsInOrder) {
  // Static for the captureless hooks, and cleared below in case the test runs again in the same
  // process.
  static std::vector<std::string> steps;
  static std::filesystem::path log;
  steps.clear();
  log = HostPath("C:\\LBERRORS.LOG");
  ErrorLogDir = std::string_view("C:\\");
  Hooks.OnErrorExitEntry = [] { steps.push_back("entry"); };
  Hooks.CloseMainWindows = [] { steps.push_back("close"); };
  Hooks.OnExitFileLost = [] {
    // Looks for the file at the moment the hook runs; a check after the exit could not show the
    // order.
    steps.push_back(std::filesystem::exists(log) ? "hook after log" : "hook before log");
  };
  EXPECT_EQ(Halted([] { ErrorExit(ExitKind::FileLost); }), 5);
  EXPECT_EQ(steps, (std::vector<std::string>{"entry", "close", "hook after log"}));
  EXPECT_TRUE(frame_state.InErrorExit);
  // The flag belongs to the exit handler's own report, and this run went through ErrorExit
  // directly.
  EXPECT_FALSE(frame_state.InExitHandler);
}

TEST_F(ExitFrame, XeWithoutMasterEnvironment) {
  StartMachine({}, "xe");
  // Clears the segment through which the master environment is found, so the search fails. The
  // lower-case switch is still recognised, and the program ends with 0 after its message.
  platform::mem().SetWord(platform::kIvtSeg, platform::VectorSegmentOffset(0x2E), 0);
  ClearScreen();
  EXPECT_EQ(Halted([] { EnvironmentSwitchStart(); }), 0);
  EXPECT_EQ(ScreenLines()[0], "Environment retrieve error!");
}

TEST_F(ExitFrame, XeIgnoredUnlessFirst) {
  StartMachine({}, "A XE");
  ClearScreen();
  // Called without Halted: with XE as the second word the function has to return and print
  // nothing.
  EnvironmentSwitchStart();
  EXPECT_EQ(ScreenLines()[0], "");
}

}  // namespace
}  // namespace lb::common::testing
