// TRAILMAP's menus in a real terminal: started from a shell in a tmux pane, the backdrop and
// menu drawn, an item chosen by its hot key, the menu left with Esc, and the shell usable
// afterwards.
#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/tmux_pane.h"
#include "tests/support/scenario.h"

namespace lb::scenario {
namespace {

TEST(TrailmapInTerminal, MenuHotKeyEscAndTheShellAfterwards) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ScenarioMachine m;
  ASSERT_EQ(m.Lbdos({"init"}).status, 0);

  TmuxPane pane("LB_MACHINE=" + ShellQuoted(m.folder().string()), 80, 25, "lbtrail");
  ASSERT_TRUE(pane.WaitFor("lbprompt:")) << pane.Screen();
  pane.Type(ShellQuoted(BinPath("lbdos").string()) + " run 'C:\\LB\\TRAILMAP.EXE'; echo status=$?");
  pane.Key("Enter");

  // The backdrop with the title, the menu in its double frame, the first help line.
  ASSERT_TRUE(pane.WaitFor("0 EXIT (or <ESC> key)")) << pane.Screen();
  std::string screen = pane.Screen();
  EXPECT_TRUE(Contains(screen, " Lanternbrook TrailMap (TM) Path Manager ")) << screen;
  EXPECT_TRUE(Contains(screen, "Add subpath")) << screen;
  EXPECT_TRUE(Contains(screen, "3 TrailMap (TM) set-up")) << screen;
  EXPECT_TRUE(Contains(screen, "Modify the current Path by adding a <DIR>.")) << screen;

  // "3" chooses the set-up screen; its questions take the offered answers.
  pane.Type("3");
  ASSERT_TRUE(pane.WaitFor("Verify All Paths including on Drives A: and B: ?")) << pane.Screen();
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("Execute Full program upon Command Line Error?")) << pane.Screen();
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("Execute TrailMap in Monographics (B&W) mode?")) << pane.Screen();
  pane.Key("Enter");

  // Back in the menu; Esc ends the run with the thank-you lines on the shell's screen.
  ASSERT_TRUE(pane.WaitFor("Verify All Paths", false)) << pane.Screen();
  ASSERT_TRUE(pane.WaitFor("0 EXIT (or <ESC> key)")) << pane.Screen();
  pane.Key("Escape");
  ASSERT_TRUE(pane.WaitFor("status=0")) << pane.Screen();
  screen = pane.Screen();
  EXPECT_FALSE(Contains(screen, "Add subpath")) << screen;
  EXPECT_TRUE(Contains(screen, "Thank You for using...")) << screen;
  EXPECT_EQ(ReadFile(m.Drive('C') / "LB" / "LBCFG.DAT"),
            "TRAILMAP\r\nFALSE\r\nTRUE\r\nFALSE\r\nEND\r\n");

  // The shell reads and echoes lines as before.
  pane.Type("echo ok-$((40+2))");
  pane.Key("Enter");
  EXPECT_TRUE(pane.WaitFor("ok-42")) << pane.Screen();
}

}  // namespace
}  // namespace lb::scenario
