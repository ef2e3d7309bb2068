// TRAILMAP's command shell and documentation launch driven by key scripts on a fresh machine
// with its command interpreter: the shell's prompt and what EXIT gives back, the documentation
// program (a stand-in of the tests') started and the screen put back, and both with the
// interpreter missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scenario/command_scenario.h"
#include "tests/scenario/tmux_pane.h"
#include "tests/scenario/trailmap_scenario.h"

namespace lb::scenario {
namespace {

const std::string kShellItem = "2 operating system shell";
const std::string kDocItem = "5 view/print documentatio";  // the item's text as the frame cuts it

class TrailmapChild : public TrailmapScreens {
 protected:
  void SetUp() override {
    TrailmapScreens::SetUp();
    MakeDir("UTIL");
    ASSERT_EQ(m.Lbdos({"env", "set", "TRAILMAP", "C:\\LB\\"}).status, 0);
  }
  // TRAILMAP's menus with `keys`, its screens as snapshots and its waits kept.
  ProcessResult Run(const std::string& keys) {
    std::filesystem::remove(PauseFile());
    std::filesystem::remove_all(m.folder() / "snaps");
    return m.RunBin("trailmap", {},
                    {{"LB_KEYS", keys},
                     {"LB_SNAPSHOTS", (m.folder() / "snaps").string()},
                     {"LB_PAUSES", PauseFile().string()}});
  }
  // The waits of a second or more the run made (the menus' short steps left out).
  std::vector<unsigned> LongPauses() const {
    std::vector<unsigned> out;
    if (!std::filesystem::exists(PauseFile())) return out;
    std::istringstream in(ReadFile(PauseFile()));
    for (unsigned ms; in >> ms;)
      if (ms >= 1000) out.push_back(ms);
    return out;
  }
  void InstallViewer() const {
    ProcessResult r = m.Lbdos({"install", BinPath("leafview").string(), "C:\\LEAFVIEW.EXE"});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  void MissingInterpreter() const {
    ASSERT_EQ(m.Lbdos({"env", "set", "COMSPEC", "C:\\NONE.COM"}).status, 0);
  }
  // The attribute of an item's row in the menu, inside its text.
  static int ItemColour(const Snapshot& s, const std::string& item) {
    const int row = s.RowWith(item);
    return row < 0 ? -1 : s.Attr(row, 9);
  }
  // The same screen; with `but_clock` the status clock's row may show a later time.
  static void ExpectSameScreen(const Snapshot& a, const Snapshot& b, bool but_clock = false) {
    ASSERT_EQ(a.rows.size(), b.rows.size());
    for (std::size_t row = 0; row < a.rows.size(); ++row) {
      if (but_clock && row + 2 == a.rows.size()) continue;
      EXPECT_EQ(a.rows[row], b.rows[row]) << "row " << row + 1;
      EXPECT_EQ(a.attrs[row], b.attrs[row]) << "row " << row + 1;
    }
  }

 private:
  std::filesystem::path PauseFile() const { return m.folder() / "pauses"; }
};

// Down and Up first: the menu's first wait comes before the status clock is drawn, the third
// has it, as every later one does.
TEST_F(TrailmapChild, TheShellShowsItsPromptAndExitGivesTrailmapsScreenBack) {
  ProcessResult r = Run("Down Up \"2\" " + TypedLines({"CD \\UTIL", "EXIT"}) + " Esc");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const Snapshot menu = Shot(3);
  ASSERT_GE(menu.RowWith(kShellItem), 0);

  // The interpreter on a cleared screen, in the attribute found at start, with its prompt's
  // three lines: the memory figure, how to come back, the current directory.
  const Snapshot shell = Shot(4);
  EXPECT_TRUE(shell.rows[0].starts_with("Approximately ")) << shell.rows[0];
  EXPECT_TRUE(Contains(shell.rows[0], "K available")) << shell.rows[0];
  EXPECT_TRUE(shell.rows[1].starts_with("Type EXIT to return to system ")) << shell.rows[1];
  EXPECT_TRUE(shell.rows[2].starts_with("<HatchOut><C:\\> ")) << shell.rows[2];
  for (std::size_t row = 3; row < shell.rows.size(); ++row)
    EXPECT_EQ(shell.rows[row], std::string(80, ' ')) << row;
  EXPECT_EQ(shell.Attr(5, 40), 0x07);
  EXPECT_GT(ShotNumberWith("<HatchOut><C:\\UTIL>"), 4);

  // EXIT: TRAILMAP's screen as it was, the menu waiting again; the directory the shell
  // changed to stays.
  ExpectSameScreen(Shot(ShotCount()), menu);
  EXPECT_EQ(CurrentDir(), "C:\\UTIL");
  EXPECT_EQ(MasterValue("PROMPT"), "$P$G") << "the prompt was the shell's own";
  EXPECT_TRUE(HasLine(r.out, "<HatchOut><C:\\UTIL>EXIT")) << r.out;
}

TEST_F(TrailmapChild, AfterACdInTheShellTheDocumentationItemIsOffUnlessTheViewerIsThere) {
  InstallViewer();
  ProcessResult r = Run("\"2\" " + TypedLines({"CD \\UTIL", "EXIT"}) + " Esc");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const Snapshot before = Shot(1), after = Shot(ShotCount());
  EXPECT_EQ(ItemColour(before, kDocItem), ItemColour(before, "Delete subpath"));
  // LEAFVIEW.EXE is not in C:\UTIL: from the next cycle on the item is disabled, drawn as the
  // disabled "Remove selectable paths" is.
  EXPECT_EQ(ItemColour(after, kDocItem), ItemColour(after, "Remove selectable paths"));
  EXPECT_NE(ItemColour(after, kDocItem), ItemColour(after, "Delete subpath"));
}

TEST_F(TrailmapChild, AMissingInterpreterAbortsTheShellWithTheDosErrorAndTheMenuGoesOn) {
  MissingInterpreter();
  ProcessResult r = Run("Down Up \"2\" \"x\" Esc");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  ASSERT_EQ(ShotCount(), 5);
  const Snapshot aborted = Shot(4);
  EXPECT_TRUE(aborted.rows[12].starts_with("ERROR: 2 File Not Found ")) << aborted.rows[12];
  EXPECT_EQ(aborted.ColumnOf(14, "Shell Aborted!"), 80 / 2 - 14 / 2 + 1) << aborted.rows[14];
  EXPECT_EQ(aborted.ColumnOf(24, " Strike any key "), 80 / 2 - 8) << aborted.rows[24];
  ExpectSameScreen(Shot(5), Shot(3));
  EXPECT_TRUE(HasLinesInOrder(
      r.out, {"ERROR: 2 File Not Found", "", std::string(33, ' ') + "Shell Aborted!"}))
      << r.out;
}

TEST_F(TrailmapChild, TheDocumentationProgramRunsThroughTheInterpreterAndTheScreenComesBack) {
  InstallViewer();
  ProcessResult r = Run("Down Up \"5\" \"k\" Esc");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  ASSERT_EQ(ShotCount(), 5);
  const Snapshot viewer = Shot(4);
  EXPECT_TRUE(viewer.rows[0].starts_with(" LEAFVIEW documentation ")) << viewer.rows[0];
  // After the viewer: the screen as before it, after the 3-second wait.
  ExpectSameScreen(Shot(5), Shot(3));
  EXPECT_EQ(LongPauses(), std::vector<unsigned>{3000});
  // Started as COMMAND /C LEAFVIEW.EXE from the current directory, the key typed for it read.
  const std::string log = ReadFile(m.Drive('C') / "LEAFVIEW.LOG");
  EXPECT_EQ(log, "TAIL=\r\nDIR=C:\\\r\nKEY=256B\r\n");
}

TEST_F(TrailmapChild, AMissingInterpreterPausesRestoresTheScreenAndTurnsTheItemOff) {
  InstallViewer();
  MissingInterpreter();
  ProcessResult r = Run("Down Up \"5\" \"x\" \"x\" \"5\" Esc");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  ASSERT_EQ(ShotCount(), 7);
  // The 2.5-second wait, then " Strike any key " on the last row over TRAILMAP's screen.
  const Snapshot strike = Shot(4);
  EXPECT_EQ(strike.ColumnOf(24, " Strike any key "), 80 / 2 - 8) << strike.rows[24];
  EXPECT_TRUE(Contains(strike.rows[0], "Lanternbrook TrailMap (TM) Path Manager"));
  EXPECT_LT(strike.RowWith("Add subpath"), 0);
  // The 3-second wait, the screen put back, then the failure box.
  EXPECT_EQ(LongPauses(), (std::vector<unsigned>{2500, 3000}));
  const Snapshot box = Shot(5);
  EXPECT_GE(box.RowWith("General Execution failure"), 0);
  EXPECT_TRUE(Contains(box.rows[0], "Lanternbrook (TM) Software")) << box.rows[0];
  // Back in the menu the item is disabled, and its hot key does nothing.
  const Snapshot menu = Shot(6);
  EXPECT_EQ(ItemColour(menu, kDocItem), ItemColour(menu, "Remove selectable paths"));
  ExpectSameScreen(Shot(7), menu, true);
  EXPECT_FALSE(std::filesystem::exists(m.Drive('C') / "LEAFVIEW.LOG"));
}

}  // namespace
}  // namespace lb::scenario

namespace lb::scenario {
namespace {

// In a real terminal: the shell from TRAILMAP's menu draws in the same terminal, takes the
// typed lines, and EXIT brings TRAILMAP's screen back there.
TEST(TrailmapShellInTerminal, CdAndExitThenTrailmapsScreenIsBack) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ScenarioMachine m;
  ASSERT_EQ(m.Lbdos({"init"}).status, 0);
  std::filesystem::create_directories(m.Drive('C') / "UTIL");
  TmuxPane pane("LB_MACHINE=" + ShellQuoted(m.folder().string()), 80, 25, "lbshell");
  ASSERT_TRUE(pane.WaitFor("lbprompt:")) << pane.Screen();
  pane.Type(ShellQuoted(BinPath("lbdos").string()) + " run 'C:\\LB\\TRAILMAP.EXE'; echo status=$?");
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("0 EXIT (or <ESC> key)")) << pane.Screen();
  const std::vector<std::string> menu = Lines(pane.Screen());

  pane.Type("2");
  ASSERT_TRUE(pane.WaitFor("<HatchOut><C:\\>")) << pane.Screen();
  std::string screen = pane.Screen();
  EXPECT_TRUE(Contains(screen, "Type EXIT to return to system")) << screen;
  EXPECT_FALSE(Contains(screen, "Add subpath")) << screen;
  pane.Type("CD \\UTIL");
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("<HatchOut><C:\\UTIL>")) << pane.Screen();
  pane.Type("EXIT");
  pane.Key("Enter");

  ASSERT_TRUE(pane.WaitFor("HatchOut", false)) << pane.Screen();
  ASSERT_TRUE(pane.WaitFor("0 EXIT (or <ESC> key)")) << pane.Screen();
  const std::vector<std::string> back = Lines(pane.Screen());
  ASSERT_EQ(back.size(), menu.size());
  // Row by row as before the shell; the status clock's row may show a later time.
  for (std::size_t row = 0; row < back.size(); ++row) {
    if (Contains(back[row], "/20")) continue;
    EXPECT_EQ(back[row], menu[row]) << "row " << row + 1;
  }
  pane.Key("Escape");
  ASSERT_TRUE(pane.WaitFor("status=0")) << pane.Screen();
  EXPECT_EQ(Lines(m.Lbdos({"cd"}).out).front(), "C:\\UTIL");
}

}  // namespace
}  // namespace lb::scenario
