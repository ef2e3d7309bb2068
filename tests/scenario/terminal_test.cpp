// The terminal console in a real terminal: TERMDEMO runs in a tmux pane, which shows its box
// and text; keys typed there reach it decoded; afterwards the shell's terminal works as before.
#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/tmux_pane.h"
#include "tests/support/scenario.h"

namespace lb::scenario {
namespace {

TEST(Terminal, ShowsTheScreenReadsKeysAndLeavesTheTerminalUsable) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ScenarioMachine m;
  ASSERT_EQ(m.Lbdos({"init"}).status, 0);
  auto inst = m.Lbdos({"install", BinPath("termdemo").string(), "C:\\LB\\TERMDEMO.EXE"});
  ASSERT_EQ(inst.status, 0) << inst.err;

  TmuxPane pane("LB_MACHINE=" + ShellQuoted(m.folder().string()), 100, 30, "lbterm");
  ASSERT_TRUE(pane.WaitFor("lbprompt:")) << pane.Screen();
  pane.Type(BinPath("termdemo").string() + "; echo status=$?");
  pane.Key("Enter");

  // Code page 437 frame pieces drawn as Unicode box characters, with the text inside.
  ASSERT_TRUE(pane.WaitFor("Lanternbrook terminal demo")) << pane.Screen();
  std::string screen = pane.Screen();
  EXPECT_TRUE(Contains(screen, "\u2554\u2550\u2550")) << screen;  // ╔══
  EXPECT_TRUE(Contains(screen, "\u2551 Lanternbrook terminal demo")) << screen;
  EXPECT_TRUE(Contains(screen, "\u255A\u2550")) << screen;  // ╚═
  EXPECT_TRUE(Contains(screen, "Console line: press keys, Enter ends.")) << screen;

  // Keys through the terminal's escape sequences.
  pane.Key("F2");
  EXPECT_TRUE(pane.WaitFor("key 3C00")) << pane.Screen();
  pane.Key("Up");
  EXPECT_TRUE(pane.WaitFor("key 4800")) << pane.Screen();
  pane.Type("x");
  EXPECT_TRUE(pane.WaitFor("key 2D78")) << pane.Screen();
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("status=0")) << pane.Screen();
  // The shell's screen is back, with the console's lines of the run on it.
  screen = pane.Screen();
  EXPECT_FALSE(Contains(screen, "Lanternbrook terminal demo")) << screen;
  EXPECT_TRUE(Contains(screen, "Console line: press keys, Enter ends.\nstatus=0")) << screen;

  // The shell's terminal is back in line mode with echo.
  pane.Type("stty -a | tr ' ' '\\n' | grep -xE -- '-?(icanon|echo)' | tr '\\n' ' '; echo =st''ty");
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("=stty\n")) << pane.Screen();
  screen = pane.Screen();
  EXPECT_TRUE(Contains(screen, "icanon echo =stty")) << screen;
  EXPECT_FALSE(Contains(screen, "-icanon")) << screen;
  pane.Type("echo ok-$((40+2))");
  pane.Key("Enter");
  EXPECT_TRUE(pane.WaitFor("ok-42")) << pane.Screen();
}

// A terminal too small for the screen, made large enough during the run: the note at the end
// names the terminal that cut the screen and the screen size that fits it.
TEST(Terminal, TheNoteOfACutScreenNamesTheTerminalThatCutIt) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ScenarioMachine m;
  ASSERT_EQ(m.Lbdos({"init"}).status, 0);
  ASSERT_EQ(m.Lbdos({"install", BinPath("termdemo").string(), "C:\\LB\\TERMDEMO.EXE"}).status, 0);
  TmuxPane pane("LB_MACHINE=" + ShellQuoted(m.folder().string()), 100, 20, "lbcut");
  ASSERT_TRUE(pane.WaitFor("lbprompt:")) << pane.Screen();
  pane.Type(BinPath("termdemo").string() + "; echo status=$?");
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("Lanternbrook terminal demo")) << pane.Screen();
  pane.Tmux("resize-window -t t -x 100 -y 30");
  pane.Type("x");
  ASSERT_TRUE(pane.WaitFor("key 2D78")) << pane.Screen();
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("status=0")) << pane.Screen();
  std::string screen;  // the note as one line, as the terminal wrapped it
  for (const auto& line : Lines(pane.Screen())) screen += line;
  EXPECT_TRUE(Contains(screen, "the 100x20 terminal showed the machine's 80x25 screen in part"))
      << screen;
  EXPECT_TRUE(Contains(screen, "lbdos set screen 80x20 shows all of it")) << screen;
}

// The same program without a terminal: keys from the script, the console's rows printed, a
// snapshot at each wait, and a script that runs dry ends the run.
TEST(Terminal, WithoutOneKeysComeFromTheScriptAndRowsArePrinted) {
  ScenarioMachine m;
  ASSERT_EQ(m.Lbdos({"init"}).status, 0);
  ASSERT_EQ(m.Lbdos({"install", BinPath("termdemo").string(), "C:\\LB\\TERMDEMO.EXE"}).status, 0);
  auto snaps = m.folder() / "snaps";
  auto r = m.RunBin("termdemo", {}, {{"LB_KEYS", "F2 Enter"}, {"LB_SNAPSHOTS", snaps.string()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Console line: press keys, Enter ends.\n");
  // Two waits; the second shows the first key in the box.
  ASSERT_TRUE(std::filesystem::exists(snaps / "0002.txt"));
  EXPECT_FALSE(std::filesystem::exists(snaps / "0003.txt"));
  std::string snap = ReadFile(snaps / "0002.txt");
  EXPECT_TRUE(Contains(snap, "\u2551 key 3C00")) << snap;
  EXPECT_TRUE(Contains(snap, "\u2554\u2550\u2550")) << snap;
  EXPECT_TRUE(Contains(snap, "\n070707071E1E1E1E")) << snap;  // the box at column 5

  auto dry = m.RunBin("termdemo", {}, {{"LB_KEYS", "F2"}});
  EXPECT_NE(dry.status, 0);
  EXPECT_TRUE(Contains(dry.err, "used up")) << dry.err;
}

}  // namespace
}  // namespace lb::scenario
