// FOLDBACK's prompt mode in a real terminal: started from a shell in a tmux pane with two
// levels stored, the menu drawn, the view opened and closed with a key, the newest level
// restored from the menu, Esc, and the shell on the restored directory's machine afterwards.
#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/foldback_scenario.h"
#include "tests/scenario/tmux_pane.h"

namespace lb::scenario {
namespace {

using FoldbackInTerminal = FoldbackMachine;

TEST_F(FoldbackInTerminal, PromptModeViewRestoreAndEsc) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  MakeDosDir("C:\\WORK");
  MakeDosDir("C:\\TEMP");
  WriteFile(StackPath(), StackRecord({"C:\\WORK", "C:\\TEMP"}));

  TmuxPane pane("LB_MACHINE=" + ShellQuoted(m.folder().string()), 80, 25, "lbfold");
  ASSERT_TRUE(pane.WaitFor("lbprompt:")) << pane.Screen();
  pane.Type(ShellQuoted(BinPath("lbdos").string()) + " run FOLDBACK; echo status=$?");
  pane.Key("Enter");

  // The title window, the menu in its frame.
  ASSERT_TRUE(pane.WaitFor("Help - display command syntax")) << pane.Screen();
  std::string screen = pane.Screen();
  EXPECT_TRUE(Contains(screen, " Lanternbrook FoldBack (TM) Directory Return ")) << screen;
  EXPECT_TRUE(Contains(screen, " Hit <ESC> to Exit ")) << screen;
  EXPECT_TRUE(Contains(screen, "Pick specific saved level")) << screen;

  // "v" shows the levels until a key is pressed.
  pane.Type("v");
  ASSERT_TRUE(pane.WaitFor("FOLDBACK -View Okay! Saved Drive and <DIR> Info is..."))
      << pane.Screen();
  screen = pane.Screen();
  EXPECT_TRUE(Contains(screen, " Hit Any Key to Exit ")) << screen;
  EXPECT_TRUE(Contains(screen, "  C:\\WORK\\")) << screen;
  EXPECT_TRUE(Contains(screen, "  C:\\TEMP\\")) << screen;
  pane.Key("Space");
  ASSERT_TRUE(pane.WaitFor("Saved Drive and <DIR> Info is...", false)) << pane.Screen();

  // "r" restores the newest level and the menu comes back; Esc ends the run with 0.
  pane.Type("r");
  ASSERT_TRUE(pane.WaitFor("Help - display command syntax")) << pane.Screen();
  pane.Key("Escape");
  ASSERT_TRUE(pane.WaitFor("status=0")) << pane.Screen();
  EXPECT_FALSE(Contains(pane.Screen(), "Pick specific saved level")) << pane.Screen();
  EXPECT_EQ(CurrentDir(), "C:\\TEMP");
  EXPECT_EQ(Levels(), (std::vector<std::string>{"C:\\WORK"}));
}

}  // namespace
}  // namespace lb::scenario
