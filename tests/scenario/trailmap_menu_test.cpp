// TRAILMAP without options on a fresh machine: the backdrop and the main menu as the user sees
// them while the menu waits (snapshots of the screen), the items that cannot apply drawn
// disabled, and the end of the run with Esc or the exit item.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/scenario/snapshot.h"
#include "tests/scenario/trailmap_scenario.h"

namespace lb::scenario {
namespace {

const std::vector<std::string> kItems = {
    "Add subpath",
    "Delete subpath",
    "modify/view deFault path",
    "Modify/view select paths",
    "restore default Path",
    "Remove selectable paths",
    "restore Selectable path",
    "View current path",
    "make a directory",
    "Edit batfile path",
    "2 operating system shell",
    "3 TrailMap (TM) set-up",
    "5 view/print documentatio",  // the last letter may meet the frame
    "0 EXIT (or <ESC> key)",
};

class TrailmapMenu : public TrailmapScreens {
 protected:
  // Item rows with the attribute of their column 9, inside the text and no hot letter.
  std::map<std::string, int> ItemColours(const Snapshot& s) const {
    std::map<std::string, int> out;
    for (const std::string& item : kItems) {
      int row = s.RowWith(item);
      if (row >= 0) out[item] = s.Attr(row, 9);
    }
    return out;
  }
};

TEST_F(TrailmapMenu, BackdropAndMainMenuWithItsDisabledItems) {
  ProcessResult r = RunMenus("Esc");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  Snapshot s = Shot(1);
  ASSERT_EQ(s.rows.size(), 25u);

  // The backdrop: the title in its top frame line, the shade inside.
  EXPECT_TRUE(Contains(s.rows[0], "\u2554")) << s.rows[0];
  EXPECT_TRUE(Contains(s.rows[0], " Lanternbrook TrailMap (TM) Path Manager ")) << s.rows[0];
  EXPECT_TRUE(Contains(s.rows[1], "\u2591\u2591\u2591")) << s.rows[1];

  // The menu: a double frame from column 5, row 3, one item a row in order from row 4.
  EXPECT_TRUE(s.rows[2].starts_with("\u2551\u2591\u2591\u2591\u2554\u2550")) << s.rows[2];
  for (std::size_t i = 0; i < kItems.size(); ++i)
    EXPECT_TRUE(Contains(s.rows[3 + i], kItems[i])) << i << ": " << s.rows[3 + i];
  EXPECT_TRUE(Contains(s.rows[17], "\u255a\u2550")) << s.rows[17];
  // The first item highlighted, its help line on the last row.
  EXPECT_TRUE(s.rows[24].starts_with("  Modify the current Path by adding a <DIR>.")) << s.rows[24];

  // Nothing in the select paths and no documentation program here: those two are disabled.
  std::map<std::string, int> colours = ItemColours(s);
  ASSERT_EQ(colours.size(), kItems.size());
  const int normal = colours["Delete subpath"];
  const int disabled = colours["Remove selectable paths"];
  EXPECT_NE(disabled, normal);
  EXPECT_NE(colours["Add subpath"], normal) << "highlighted";
  for (const auto& [item, colour] : colours) {
    bool off = item == "Remove selectable paths" || item == "5 view/print documentatio";
    if (item != "Add subpath") {
      EXPECT_EQ(colour, off ? disabled : normal) << item;
    }
  }
}

TEST_F(TrailmapMenu, EmptyPathDisablesDeleteAndRestoreSelectable) {
  ASSERT_EQ(m.Lbdos({"env", "set", "TRAILMAP", "C:\\LB\\"}).status, 0);
  SetPath(std::nullopt);
  WriteFile(m.Drive('C') / "LEAFVIEW.EXE", "MZ");
  ProcessResult r = RunMenus("Esc");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  std::map<std::string, int> colours = ItemColours(Shot(1));
  ASSERT_EQ(colours.size(), kItems.size());
  const int normal = colours["modify/view deFault path"];
  // An empty path also equals the empty default path.
  const std::set<std::string> off = {"Delete subpath", "restore default Path",
                                     "Remove selectable paths", "restore Selectable path"};
  for (const auto& [item, colour] : colours) {
    if (item == "Add subpath") continue;
    if (off.contains(item))
      EXPECT_NE(colour, normal) << item;
    else
      EXPECT_EQ(colour, normal) << item;
  }
}

TEST_F(TrailmapMenu, EscEndsWithZeroAndPutsTheScreenBack) {
  ProcessResult before = m.Lbdos({"screen", "--attrs"});
  ProcessResult r = m.Lbdos({"run", "--keys", "Esc", "TRAILMAP"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "Thank You for using...")) << r.out;

  // Gone: backdrop, menu and help line. The rows below the closing lines are as before, and
  // the closing lines stand where the cursor was.
  std::vector<std::string> after = Lines(m.Lbdos({"screen", "--attrs"}).out);
  std::vector<std::string> old = Lines(before.out);
  ASSERT_EQ(after.size(), 50u);
  ASSERT_EQ(old.size(), 50u);
  for (const std::string& line : after) {
    EXPECT_FALSE(Contains(line, "\u2591") || Contains(line, "\u2551") ||
                 Contains(line, "Add subpath") || Contains(line, "<DIR>"))
        << line;
  }
  for (std::size_t row = 6; row < 25; ++row) {
    EXPECT_EQ(after[2 * row], old[2 * row]) << row;
    EXPECT_EQ(after[2 * row + 1], old[2 * row + 1]) << row;
  }
}

TEST_F(TrailmapMenu, PathIsCleanedBeforeTheMenuShows) {
  SetPath("C:\\LB;c:\\dos;C:\\DOS\\;C:\\NOWHERE;;");
  ProcessResult r = RunMenus("Esc");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(MasterPath(), "C:\\LB;C:\\DOS");
}

// A PATH longer than 127 characters only by its trailing blanks keeps every sub-path.
TEST_F(TrailmapMenu, TrailingBlanksOfALongPathCostNoSubPath) {
  SetPath("C:\\LB;C:\\DOS" + std::string(120, ' '));
  ProcessResult r = RunMenus("Esc");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(MasterPath(), "C:\\LB;C:\\DOS");
}

TEST_F(TrailmapMenu, ExitItemByItsHotKeyEndsWithZero) {
  ProcessResult r = RunMenus("\"0\"");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "Thank You for using...")) << r.out;
}

TEST_F(TrailmapMenu, DisabledHotKeyDoesNothing) {
  // R is the hot letter of the disabled "Remove selectable paths": the menu keeps waiting.
  ProcessResult r = RunMenus("\"R\" Esc");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(std::filesystem::exists(m.folder() / "snaps" / "0002.txt"));
  EXPECT_FALSE(std::filesystem::exists(m.folder() / "snaps" / "0003.txt"));
}

TEST_F(TrailmapMenu, EveryEnabledItemComesBackToTheMenu) {
  WriteFile(m.Drive('C') / "LEAFVIEW.EXE", "MZ");
  // Each hot letter in menu order (either case), each screen left at once, a letter no item
  // carries, the shell left with EXIT, the set-up questions answered, the documentation
  // program started (the interpreter finds no program in the file), and the exit item last.
  ProcessResult r = RunMenus(
      R"("a" Esc "d" Esc "f" Esc "m" Esc "p" "n" "s" Esc "v" "x" "y" Esc "x" "e" Esc "2" "EXIT")"
      R"( Enter "3" Enter Enter Enter "5" "0")");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // A wait for every key.
  ASSERT_EQ(ShotCount(), 31);
  const std::map<int, std::string> screens = {
      {2, " SubPath "},
      {4, " Select SubPath "},
      {6, "Editing Default Path."},
      {8, " Current Values "},
      {10, "Confirm Restoration of Default Path."},
      {12, " Current Values "},
      {14, " Hit Any Key Exit "},
      {16, " Make <DIR> "},
      {19, "Edit File : C:\\AUTOEXEC.BAT"},
      {21, "Type EXIT to return to system"},
      {27, "Verify All Paths including on Drives A: and B: ?"},
  };
  for (const auto& [n, text] : screens) EXPECT_GE(Shot(n).RowWith(text), 0) << n << ": " << text;
  for (int n : {1, 3, 5, 7, 9, 11, 13, 15, 17, 18, 20, 26, 30, 31})
    EXPECT_TRUE(Contains(Shot(n).rows[3], "Add subpath")) << n;
  EXPECT_EQ(ShotNumberWith("General Execution failure"), 0);  // nothing failed
  EXPECT_EQ(MasterPath(), "C:\\LB;C:\\DOS");
}

TEST_F(TrailmapMenu, ShellItemIsDisabledBelow6400BytesOfHeap) {
  // A short screen, so that the backdrop and the menu fit into so little memory; nothing
  // takes heap before the main block measures it.
  ASSERT_EQ(m.Lbdos({"set", "screen", "80x20"}).status, 0);
  const std::string shell = "2 operating system shell";

  ASSERT_EQ(m.Lbdos({"set", "heap", "6384"}).status, 0);
  // Its hot key does nothing: the menu waits again, and Esc ends the run.
  ProcessResult r = RunMenus("\"2\" Esc");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  ASSERT_TRUE(std::filesystem::exists(m.folder() / "snaps" / "0002.txt"));
  EXPECT_FALSE(std::filesystem::exists(m.folder() / "snaps" / "0003.txt"));
  for (int n : {1, 2}) {
    std::map<std::string, int> colours = ItemColours(Shot(n));
    EXPECT_EQ(colours[shell], colours["Remove selectable paths"]) << n;
    EXPECT_NE(colours[shell], colours["Delete subpath"]) << n;
  }

  ASSERT_EQ(m.Lbdos({"set", "heap", "6400"}).status, 0);
  std::filesystem::remove_all(m.folder() / "snaps");
  r = RunMenus("Esc");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  std::map<std::string, int> colours = ItemColours(Shot(1));
  EXPECT_EQ(colours[shell], colours["Delete subpath"]);
}

TEST_F(TrailmapMenu, MonochromeOptionDrawsInGreys) {
  WriteFile(m.Drive('C') / "LB" / "LBCFG.DAT", "TRAILMAP\r\nFALSE\r\nTRUE\r\nTRUE\r\nEND\r\n");
  ProcessResult r = RunMenus("Esc");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  Snapshot s = Shot(1);
  EXPECT_EQ(s.Attr(0, 1), 0x07);  // the backdrop's frame
  const std::set<int> greys = {0x07, 0x08, 0x0F, 0x70, 0x78};
  for (std::size_t row = 0; row < s.attrs.size(); ++row)
    for (std::size_t col = 0; col < s.attrs[row].size(); ++col)
      EXPECT_TRUE(greys.contains(s.attrs[row][col])) << row << "," << col;
}

TEST_F(TrailmapMenu, InvalidOptionOpensTheMenusAfterItsLines) {
  ProcessResult r = RunMenus("Esc", {"Z"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(
      HasLinesInOrder(r.out, {"Invalid Syntax... No Option  or  Invalid Option  specified...",
                              "TRAILMAP.EXE Z", "...Full Program Invoked"}))
      << r.out;
  EXPECT_TRUE(Contains(Shot(1).rows[3], "Add subpath"));
}

}  // namespace
}  // namespace lb::scenario
