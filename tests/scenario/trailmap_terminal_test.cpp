// TRAILMAP's menus in a real terminal: started from a shell in a tmux pane, the backdrop and
// menu drawn, an item chosen by its hot key, a sub-path added and viewed, the menu left with
// Esc, and the shell usable afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/scenario/tmux_pane.h"
#include "tests/support/scenario.h"

namespace lb::scenario {
namespace {

// TRAILMAP started from the shell of a tmux pane of its own on the machine, its menu drawn;
// the shell echoes "status=" and the ErrorLevel when it ends.
std::unique_ptr<TmuxPane> StartTrailmap(const ScenarioMachine& m, int columns, int rows,
                                        const std::string& tag) {
  auto pane = std::make_unique<TmuxPane>("LB_MACHINE=" + ShellQuoted(m.folder().string()), columns,
                                         rows, tag);
  EXPECT_TRUE(pane->WaitFor("lbprompt:")) << pane->Screen();
  pane->Type(ShellQuoted(BinPath("lbdos").string()) +
             " run 'C:\\LB\\TRAILMAP.EXE'; echo status=$?");
  pane->Key("Enter");
  EXPECT_TRUE(pane->WaitFor("0 EXIT (or <ESC> key)")) << pane->Screen();
  return pane;
}

// Esc at the menu ends the run with the thank-you lines on the shell's screen, and the shell
// reads and echoes lines as before.
void LeaveWithEsc(const TmuxPane& pane) {
  ASSERT_TRUE(pane.WaitFor("0 EXIT (or <ESC> key)")) << pane.Screen();
  pane.Key("Escape");
  ASSERT_TRUE(pane.WaitFor("status=0")) << pane.Screen();
  const std::string screen = pane.Screen();
  EXPECT_FALSE(Contains(screen, "Add subpath")) << screen;
  EXPECT_TRUE(Contains(screen, "Thank You for using...")) << screen;
  pane.Type("echo ok-$((40+2))");
  pane.Key("Enter");
  EXPECT_TRUE(pane.WaitFor("ok-42")) << pane.Screen();
}

TEST(TrailmapInTerminal, MenuHotKeyEscAndTheShellAfterwards) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ScenarioMachine m;
  ASSERT_EQ(m.Lbdos({"init"}).status, 0);

  const std::unique_ptr<TmuxPane> started = StartTrailmap(m, 80, 25, "lbtrail");
  const TmuxPane& pane = *started;

  // The backdrop with the title, the menu in its double frame, the first help line.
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

  // Back in the menu; Esc ends the run.
  ASSERT_TRUE(pane.WaitFor("Verify All Paths", false)) << pane.Screen();
  LeaveWithEsc(pane);
  EXPECT_EQ(ReadFile(m.Drive('C') / "LB" / "LBCFG.DAT"),
            "TRAILMAP\r\nFALSE\r\nTRUE\r\nFALSE\r\nEND\r\n");
}

// A default terminal has 24 rows, one fewer than the machine's screen: the help line on the
// screen's last row stays on the terminal's last row, the rest follows a resize, and the run
// says afterwards what it did and what shows the whole screen.
TEST(TrailmapInTerminal, ASmallerTerminalKeepsTheBottomRowAndSaysSo) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ScenarioMachine m;
  ASSERT_EQ(m.Lbdos({"init"}).status, 0);
  const std::unique_ptr<TmuxPane> started = StartTrailmap(m, 80, 24, "lbsmall");
  const TmuxPane& pane = *started;
  const std::string help = "  Modify the current Path by adding a <DIR>.";
  ASSERT_TRUE(pane.WaitFor(help)) << pane.Screen();
  auto last_row = [&] {
    auto rows = Lines(pane.Screen());
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows.empty() ? std::string() : rows.back();
  };
  EXPECT_TRUE(last_row().starts_with(help)) << pane.Screen();
  EXPECT_TRUE(Contains(pane.Screen(), " Lanternbrook TrailMap (TM) Path Manager "))
      << pane.Screen();

  // Resized during the run: drawn again, the help line still on the last row.
  pane.Tmux("resize-window -t t -x 80 -y 18");
  ASSERT_TRUE(pane.WaitFor("0 EXIT (or <ESC> key)")) << pane.Screen();
  for (int i = 0; i < 40 && !last_row().starts_with(help); ++i) ::usleep(50000);
  EXPECT_TRUE(last_row().starts_with(help)) << pane.Screen();
  EXPECT_EQ(Lines(pane.Screen()).size(), 18u) << pane.Screen();

  pane.Key("Escape");
  ASSERT_TRUE(pane.WaitFor("status=0")) << pane.Screen();
  std::string screen;  // the note as one line, as the terminal wrapped it at 80 columns
  for (const auto& line : Lines(pane.Screen())) screen += line;
  EXPECT_TRUE(Contains(screen, "TRAILMAP.EXE: the 80x18 terminal showed the machine's 80x25"))
      << screen;
  EXPECT_TRUE(Contains(screen, "lbdos set screen 80x18")) << screen;
}

TEST(TrailmapInTerminal, AddASubPathSeeItOnTheViewAndLeave) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ScenarioMachine m;
  ASSERT_EQ(m.Lbdos({"init"}).status, 0);
  std::filesystem::create_directories(m.Drive('C') / "UTIL");
  ASSERT_EQ(m.Lbdos({"env", "set", "PATH", "C:\\LB;C:\\DOS"}).status, 0);

  const std::unique_ptr<TmuxPane> started = StartTrailmap(m, 80, 25, "lbadd");
  const TmuxPane& pane = *started;

  // The add screen: the sub-path typed (the field makes capitals of it, the drive letter too)
  // and Enter.
  pane.Type("a");
  ASSERT_TRUE(pane.WaitFor("<Enter> Accept data  <Esc> Exit")) << pane.Screen();
  EXPECT_TRUE(Contains(pane.Screen(), " SubPaths   2   Path Length   12")) << pane.Screen();
  pane.Type("c:\\util");
  ASSERT_TRUE(pane.WaitFor("C:\\UTIL")) << pane.Screen();
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("0 EXIT (or <ESC> key)")) << pane.Screen();

  // The view shows the new path; Esc closes it and leaves the menu.
  pane.Type("v");
  ASSERT_TRUE(pane.WaitFor(" Hit Any Key Exit ")) << pane.Screen();
  std::string screen = pane.Screen();
  EXPECT_TRUE(Contains(screen, "C:\\LB;C:\\DOS;C:\\UTIL")) << screen;
  EXPECT_TRUE(Contains(screen, " SubPaths   3   Path Length   20  Largest SubPath   7")) << screen;
  pane.Key("Escape");
  ASSERT_TRUE(pane.WaitFor(" Hit Any Key Exit ", false)) << pane.Screen();
  LeaveWithEsc(pane);
  // PATH holds the sub-path.
  EXPECT_TRUE(HasLine(m.Lbdos({"env"}).out, "PATH=C:\\LB;C:\\DOS;C:\\UTIL"));
}

// The rows of the pane, without the empty ones at its end.
std::vector<std::string> PaneRows(const TmuxPane& pane) {
  auto rows = Lines(pane.Screen());
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

// At the default 80x24 the 25-row screen loses the row that holds the least: on the main menu
// a shaded one, so the status clock and the help line show; on the add screen its empty last
// row, so its bottom line (with the clock) and its key hints show.
TEST(TrailmapInTerminal, AtTwentyFourRowsTheClockTheHelpLineAndTheBordersShow) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ScenarioMachine m;
  ASSERT_EQ(m.Lbdos({"init"}).status, 0);
  ASSERT_EQ(m.Lbdos({"set", "clock", "fixed", "2026-12-31 08:00:00"}).status, 0);
  const std::unique_ptr<TmuxPane> started = StartTrailmap(m, 80, 24, "lbrows");
  const TmuxPane& pane = *started;
  ASSERT_TRUE(pane.WaitFor("Thursday 12/31/2026 08:0")) << pane.Screen();
  auto rows = PaneRows(pane);
  ASSERT_EQ(rows.size(), 24u) << pane.Screen();
  EXPECT_TRUE(rows[0].starts_with("\u2554")) << rows[0];  // the title line
  EXPECT_TRUE(Contains(rows[0], " Lanternbrook TrailMap (TM) Path Manager ")) << rows[0];
  EXPECT_TRUE(rows[22].starts_with("\u255A")) << pane.Screen();  // the backdrop's bottom line,
  EXPECT_TRUE(Contains(rows[22], "Thursday 12/31/2026 08:0")) << pane.Screen();  // the clock on it
  EXPECT_TRUE(rows[23].starts_with("  Modify the current Path by adding a <DIR>.")) << rows[23];
  EXPECT_TRUE(Contains(pane.Screen(), "0 EXIT (or <ESC> key)")) << pane.Screen();

  pane.Type("a");
  ASSERT_TRUE(pane.WaitFor("<Enter> Accept data  <Esc> Exit")) << pane.Screen();
  ASSERT_TRUE(pane.WaitFor("Thursday 12/31/2026 08:0")) << pane.Screen();
  rows = PaneRows(pane);
  ASSERT_EQ(rows.size(), 24u) << pane.Screen();
  EXPECT_TRUE(Contains(rows[0], " Hit <Esc> to Exit without changes ")) << rows[0];
  EXPECT_TRUE(Contains(rows[22], "<F2> Current  <Enter> Accept data  <Esc> Exit")) << rows[22];
  EXPECT_TRUE(rows[23].starts_with("\u255A")) << rows[23];
  EXPECT_TRUE(rows[23].ends_with("\u255D")) << rows[23];
  EXPECT_TRUE(Contains(rows[23], "Thursday 12/31/2026 08:0")) << rows[23];
  EXPECT_TRUE(Contains(pane.Screen(), " SubPath ")) << pane.Screen();

  pane.Key("Escape");
  ASSERT_TRUE(pane.WaitFor("0 EXIT (or <ESC> key)")) << pane.Screen();
  LeaveWithEsc(pane);
}

}  // namespace
}  // namespace lb::scenario
