// The machine's prompt in a real terminal: lbdos shell in a tmux pane, TRAILMAP's menus run
// from it and left with Esc, PATH typed, a looping batch file stopped with Ctrl-C, EXIT, and
// the terminal usable afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/scenario/tmux_pane.h"
#include "tests/support/scenario.h"

namespace lb::scenario {
namespace {

TEST(CommandInTerminal, TrailmapFromThePromptPathABrokenLoopAndExit) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ScenarioMachine m;
  ASSERT_EQ(m.Lbdos({"init"}).status, 0);
  WriteFile(m.Drive('C') / "LOOP.BAT", "@ECHO OFF\r\n:AGAIN\r\nGOTO AGAIN\r\n");

  TmuxPane pane("LB_MACHINE=" + ShellQuoted(m.folder().string()), 80, 25, "lbshell");
  ASSERT_TRUE(StartLbdosShell(pane)) << pane.Screen();

  // TRAILMAP draws its menus over the prompt's screen and leaves its closing lines there.
  pane.Type("TRAILMAP");
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("0 EXIT (or <ESC> key)")) << pane.Screen();
  pane.Key("Escape");
  ASSERT_TRUE(pane.WaitFor("Thank You for using...")) << pane.Screen();
  ASSERT_TRUE(pane.WaitFor("Add subpath", false)) << pane.Screen();

  pane.Type("PATH");
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("PATH=C:\\LB;C:\\DOS")) << pane.Screen();

  // A batch file that never ends stops at Ctrl-C between its lines.
  pane.Type("LOOP");
  pane.Key("Enter");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  pane.Key("C-c");
  ASSERT_TRUE(pane.WaitFor("Terminate batch job (Y/N)?")) << pane.Screen();
  pane.Type("y");
  ASSERT_TRUE(pane.WaitFor("Terminate batch job (Y/N)? Y")) << pane.Screen();

  pane.Type("EXIT");
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("status=0")) << pane.Screen();
  // The session's lines stay on the terminal's own screen, TRAILMAP's among them.
  std::string screen = pane.Screen();
  EXPECT_TRUE(Contains(screen, "C:\\>PATH")) << screen;
  EXPECT_TRUE(Contains(screen, "Thank You for using...")) << screen;
  EXPECT_TRUE(Contains(screen, "C:\\>EXIT")) << screen;
  EXPECT_FALSE(Contains(screen, "Add subpath")) << screen;

  pane.Type("echo ok-$((40+2))");
  pane.Key("Enter");
  EXPECT_TRUE(pane.WaitFor("ok-42")) << pane.Screen();
}

// At the default 80x24 the prompt's screen shows as a scrolling console: the 24 rows that end at
// the cursor's, so the line above the prompt is there once ECHO lines have filled the screen.
TEST(CommandInTerminal, AtTwentyFourRowsThePromptShowsTheLinesAboveIt) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ScenarioMachine m;
  ASSERT_EQ(m.Lbdos({"init"}).status, 0);
  WriteFile(m.Drive('C') / "LINES.BAT", "@ECHO OFF\r\nECHO one\r\nECHO two\r\nECHO three\r\n");
  TmuxPane pane("LB_MACHINE=" + ShellQuoted(m.folder().string()), 80, 24, "lbprompt24");
  ASSERT_TRUE(StartLbdosShell(pane)) << pane.Screen();
  for (int i = 1; i <= 12; ++i) {
    pane.Type("ECHO line " + std::to_string(i));
    pane.Key("Enter");
    ASSERT_TRUE(pane.WaitFor("\nline " + std::to_string(i))) << pane.Screen();
  }
  pane.Type("LINES");
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("three")) << pane.Screen();
  std::vector<std::string> rows;
  for (int i = 0; i < 40; ++i) {  // the prompt drawn after the lines
    rows = Lines(pane.Screen());
    if (rows.size() == 24 && rows[23] == "C:\\>") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_EQ(rows.size(), 24u) << pane.Screen();
  EXPECT_EQ(std::vector<std::string>(rows.end() - 6, rows.end()),
            (std::vector<std::string>{"C:\\>LINES", "one", "two", "three", "", "C:\\>"}))
      << pane.Screen();

  pane.Type("EXIT");
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("status=0")) << pane.Screen();
}

// The README's first command at a terminal: what lbdos install says stands on the machine's
// screen above the prompt that lbdos shell then draws, broken at blanks to the screen's width,
// and it is printed once.
TEST(CommandInTerminal, TheInstallLinesStandAboveTheFirstPrompt) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ScenarioMachine m;
  const std::string lbdos = ShellQuoted(BinPath("lbdos").string());
  TmuxPane pane("LB_MACHINE=" + ShellQuoted(m.folder().string()), 80, 24, "lbinstall");
  ASSERT_TRUE(pane.WaitFor("lbprompt:")) << pane.Screen();
  pane.Type(lbdos + " install && " + lbdos + " shell; echo status=$?");
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("C:\\>")) << pane.Screen();
  const std::vector<std::string> rows = Lines(pane.Screen());
  ASSERT_GE(rows.size(), 5u) << pane.Screen();
  EXPECT_EQ(rows[0], "new machine in " + m.folder().string());
  EXPECT_TRUE(rows[1].starts_with("programs linked from ")) << pane.Screen();
  std::string linked;
  std::size_t prompt = 1;
  for (; prompt < rows.size() && rows[prompt] != "C:\\>"; ++prompt) {
    EXPECT_LT(rows[prompt].size(), 80u) << rows[prompt];
    linked += rows[prompt] + " ";
  }
  ASSERT_LT(prompt, rows.size()) << pane.Screen();
  for (const char* program :
       {" C:\\LB\\TRAILMAP.EXE ", " C:\\LB\\PAGEKICK.EXE ", " C:\\COMMAND.COM "})
    EXPECT_TRUE(Contains(linked, program)) << program << " in " << linked;

  pane.Type("EXIT");
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("status=0")) << pane.Screen();
  // Back in the terminal's own screen the report stands once.
  const std::string after = pane.Screen();
  EXPECT_EQ(after.find("new machine in "), after.rfind("new machine in ")) << after;
}

}  // namespace
}  // namespace lb::scenario
