// TMX's screens in a real terminal (a tmux pane): while the select menu and the path editor
// wait for a key the status clock runs on the second-to-last row, and it never shows the
// batch-file marker, TMX having no batch-file editing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenario/tmux_pane.h"
#include "tests/scenario/tmx_scenario.h"
#include "tests/support/scenario.h"

namespace lb::scenario {
namespace {

constexpr const char* kClockDay = " Thursday 12/31/2026 ";

// The pane's row (0-based) that holds `part`; -1 when none does.
int RowOf(const std::string& screen, const std::string& part) {
  std::vector<std::string> rows = Lines(screen);
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (Contains(rows[r], part)) return int(r);
  return -1;
}

TEST(TmxInTerminal, TheClockRunsWithoutTheBatchMarker) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ScenarioMachine m;
  ASSERT_EQ(m.Lbdos({"init"}).status, 0);
  ASSERT_EQ(m.Lbdos(kFixedClock).status, 0);
  WriteFile(m.Drive('C') / "LB" / "TRAILMAP.DAT", "C:\\DOS\r\n");

  TmuxPane pane("LB_MACHINE=" + ShellQuoted(m.folder().string()), 80, 25, "lbtmx");
  ASSERT_TRUE(pane.WaitFor("lbprompt:")) << pane.Screen();
  pane.Type(ShellQuoted(BinPath("lbdos").string()) + " run 'C:\\LB\\TMX.EXE' S; echo status=$?");
  pane.Key("Enter");

  // The select menu waits with the clock on row 24.
  ASSERT_TRUE(pane.WaitFor("Select Path 7")) << pane.Screen();
  ASSERT_TRUE(pane.WaitFor(kClockDay)) << pane.Screen();
  std::string screen = pane.Screen();
  EXPECT_EQ(RowOf(screen, kClockDay), 23) << screen;
  EXPECT_FALSE(Contains(screen, "EDITTING")) << screen;

  // The editor of select path 1 reads its keys through the same clock.
  pane.Type("1");
  ASSERT_TRUE(pane.WaitFor("Editing Select Path 1.")) << pane.Screen();
  pane.Type("C:");
  ASSERT_TRUE(pane.WaitFor("C:\\DOSC:")) << pane.Screen();
  screen = pane.Screen();
  EXPECT_EQ(RowOf(screen, kClockDay), 23) << screen;
  EXPECT_FALSE(Contains(screen, "EDITTING")) << screen;

  // Esc leaves the editor and the run ends with 0, nothing stored.
  pane.Key("Escape");
  ASSERT_TRUE(pane.WaitFor("status=0")) << pane.Screen();
  EXPECT_EQ(ReadFile(m.Drive('C') / "LB" / "TRAILMAP.DAT"), "C:\\DOS\r\n");
}

}  // namespace
}  // namespace lb::scenario
