// FOLDBACK's prompt mode driven by key scripts: the menu's items enabled by the number of
// stored levels, Esc ending the run, the level pick list oldest first, the view and failure
// reports in the result window with and without a mouse driver, and a save that goes on to the
// directory given with P.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/scenario/foldback_scenario.h"
#include "tests/scenario/snapshot.h"

namespace lb::scenario {
namespace {

const std::vector<std::string> kItems = {
    "Delete saved data information", "Original stored data restore",
    "Pick specific saved level",     "Restore saved drive:\\path",
    "Save current drive:\\path",     "View saved data information",
    "Ask-me (prompt mode)",          "Change drive:\\directory",
    "Help - display command syntax",
};
// The menu colours of a colour screen: disabled items.
constexpr int kDisabledColour = 0x19;

// The rows below a full-width window's top row `top` hold `lines` between its frame sides.
void ExpectInside(const Snapshot& s, int top, const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& row = s.rows.at(std::size_t(top) + 1 + i);
    EXPECT_EQ(row, "\u2551" + lines[i] + std::string(78 - lines[i].size(), ' ') + "\u2551") << i;
  }
}

// The 1-based screen column where `text` starts in a snapshot row (rows hold UTF-8).
int ColumnOf(const std::string& row, const std::string& text) {
  const std::size_t at = row.find(text);
  if (at == std::string::npos) return -1;
  int col = 1;
  for (std::size_t i = 0; i < at; ++i)
    if ((std::uint8_t(row[i]) & 0xC0) != 0x80) ++col;
  return col;
}

class FoldbackPrompt : public FoldbackMachine {
 protected:
  std::filesystem::path Snaps() const { return m.folder() / "snaps"; }
  // FOLDBACK with `args` (none: the prompt mode), keys from `keys`, a snapshot at each wait.
  ProcessResult Prompt(const std::string& keys, const std::vector<std::string>& args = {}) const {
    return Run(args, keys, {{"LB_SNAPSHOTS", Snaps().string()}});
  }
  Snapshot Shot(int n) const { return ReadSnapshot(Snaps(), n); }
  int Shots() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(Snaps())) n += e.is_regular_file();
    return n;
  }
  // The items the menu shows enabled (the colour of the item's third character).
  std::set<std::string> EnabledItems(const Snapshot& s) const {
    std::set<std::string> enabled;
    for (const std::string& item : kItems) {
      const int row = s.RowWith(item);
      EXPECT_GE(row, 0) << item;
      if (row >= 0 && s.Attr(row, ColumnOf(s.rows[std::size_t(row)], item) + 2) != kDisabledColour)
        enabled.insert(item);
    }
    return enabled;
  }
  void Store(const std::vector<std::string>& levels) const {
    for (const std::string& l : levels) MakeDosDir(l);
    WriteFile(StackPath(), StackRecord(levels));
  }
  std::vector<std::string> Dirs(int n) const {
    std::vector<std::string> dirs;
    for (int i = 1; i <= n; ++i) dirs.push_back("C:\\L" + std::to_string(i));
    return dirs;
  }
};

TEST_F(FoldbackPrompt, ItemsEnabledByTheNumberOfLevels) {
  const std::set<std::string> one = {kItems[0], kItems[1], kItems[3], kItems[4], kItems[5]};
  std::set<std::string> two = one;
  two.insert(kItems[2]);
  std::set<std::string> nine = two;
  nine.erase(kItems[4]);
  const std::map<int, std::set<std::string>> cases = {
      {0, {kItems[4]}}, {1, one}, {2, two}, {5, two}, {9, nine}};
  for (const auto& [levels, enabled] : cases) {
    SCOPED_TRACE(std::to_string(levels) + " levels");
    std::filesystem::remove_all(Snaps());
    if (levels == 0) {
      std::filesystem::remove(StackPath());
    } else {
      Store(Dirs(levels));
    }
    ProcessResult r = Prompt("Esc");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const Snapshot s = Shot(1);
    EXPECT_EQ(EnabledItems(s), enabled);
    // The title window behind the menu, the menu's header.
    EXPECT_TRUE(Contains(s.rows[0], " Lanternbrook FoldBack (TM) Directory Return ")) << s.rows[0];
    EXPECT_TRUE(Contains(s.rows[1], "\u2591\u2591\u2591")) << s.rows[1];
    EXPECT_TRUE(
        Contains(s.rows[6], "\u2554\u2550\u2550\u2550\u2550\u2550\u2550 Hit <ESC> to Exit "))
        << s.rows[6];
    EXPECT_EQ(ColumnOf(s.rows[6], "\u2554"), 24) << s.rows[6];
  }
}

TEST_F(FoldbackPrompt, EscEndsWithZeroAndOneFatalEntryPair) {
  MakeDosDir("C:\\WORK");
  Cd("C:\\WORK");
  ProcessResult r = Prompt("Esc", {"P"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Contains(r.out, "Thank You")) << r.out;
  EXPECT_EQ(CurrentDir(), "C:\\WORK");
  const std::vector<std::string> log = Lines(Log());
  ASSERT_EQ(log.size(), 8u) << Log();
  EXPECT_EQ(log[0].substr(0, 19), "C:\\LB\\FOLDBACK.EXE ");
  EXPECT_TRUE(log[2].starts_with("28 ")) << log[2];
  EXPECT_EQ(log[6], "S0:0H");
}

TEST_F(FoldbackPrompt, PickListOldestFirstAndTheLevelPicked) {
  Store(Dirs(5));
  // "P" picks from the menu; the list waits; Down to item 2, Enter; back at the menu, Esc.
  ProcessResult r = Prompt("\"p\" Down Enter Esc");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const Snapshot list = Shot(2);
  const int header = list.RowWith(" Please Select Drive:\\Dir ");
  ASSERT_GE(header, 0);
  EXPECT_TRUE(Contains(list.rows[std::size_t(header)],
                       " FOLDBACK \u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550 "
                       "Please Select Drive:\\Dir "))
      << list.rows[std::size_t(header)];
  for (int i = 1; i <= 5; ++i) {
    EXPECT_TRUE(Contains(list.rows[std::size_t(header + i)], "  C:\\L" + std::to_string(i) + "\\"))
        << list.rows[std::size_t(header + i)];
  }
  EXPECT_EQ(CurrentDir(), "C:\\L2");
  EXPECT_EQ(Levels(), (std::vector<std::string>{"C:\\L1"}));
  EXPECT_EQ(StackAttributes(), "27");
  // Back at the menu with one level: no Pick any more.
  EXPECT_EQ(EnabledItems(Shot(4)).count(kItems[2]), 0u);
}

TEST_F(FoldbackPrompt, ViewInTheResultWindowWithAndWithoutAMouse) {
  Store({"C:\\WORK", "C:\\TEMP"});
  for (bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "no mouse");
    Lbdos({"set", "mouse", mouse ? "on" : "off"});
    std::filesystem::remove_all(Snaps());
    // A click does not end the wait: only a key does.
    ProcessResult r = Prompt(std::string("\"v\" ") + (mouse ? "Click " : "") + "Enter Esc");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const Snapshot view = Shot(2);
    const std::string hint = mouse ? " Hit Any Key or Button to Exit " : " Hit Any Key to Exit ";
    const int top = view.RowWith(hint);
    ASSERT_GE(top, 0) << hint;
    EXPECT_TRUE(Contains(view.rows[std::size_t(top)], " FOLDBACK \u2550")) << view.rows[top];
    EXPECT_TRUE(
        Contains(view.rows[std::size_t(top + 2)], " Lanternbrook FoldBack (TM) Directory Return"));
    EXPECT_TRUE(Contains(view.rows[std::size_t(top + 3)],
                         " FOLDBACK -View Okay! Saved Drive and <DIR> Info is..."));
    EXPECT_TRUE(Contains(view.rows[std::size_t(top + 5)], "  C:\\WORK\\"));
    EXPECT_TRUE(Contains(view.rows[std::size_t(top + 6)], "  C:\\TEMP\\"));
    // Its frame closes N + 5 rows below the top for N levels.
    EXPECT_TRUE(Contains(view.rows[std::size_t(top + 8)], "\u255a\u2550")) << view.rows[top + 8];
    // The view changes nothing. Had the click ended the view, Enter would have chosen the
    // menu's first item, the delete.
    EXPECT_EQ(Levels(), (std::vector<std::string>{"C:\\WORK", "C:\\TEMP"}));
    EXPECT_EQ(Shots(), 3);
  }
}

TEST_F(FoldbackPrompt, FailuresAreReportedAndTheMenuReturns) {
  Store({"C:\\WORK", "C:\\TEMP", "C:\\GONE"});
  std::filesystem::remove(Host("C:\\GONE"));
  std::filesystem::remove(Host("C:\\TEMP"));
  // The newest level restored, its directory gone; a key; then level 2 picked, gone too.
  ProcessResult r = Prompt("\"r\" Enter \"p\" Down Enter Enter Esc");
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  // The report's lines stand above the window's last row, after two blank rows.
  const Snapshot restore = Shot(2);
  int top = restore.RowWith(" Hit Any Key to Exit ");
  ASSERT_GE(top, 0);
  const std::vector<std::string> restore_lines = {
      "",
      "",
      "  Lanternbrook FoldBack (TM) Directory Return",
      " FOLDBACK Prompt Mode  Restore <DIR>  Function.",
      " Cannot Perform Function. No Data Saved, Data Deleted, or <DIR> Error.",
      ""};
  ExpectInside(restore, top, restore_lines);
  EXPECT_TRUE(Contains(restore.rows[std::size_t(top) + 7], "\u255a")) << restore.rows[top + 7];

  // The menu again; the pick list of the two levels left (its wait, then Down's); the report of
  // state 6, two lines longer, with the count the restore left.
  EXPECT_EQ(EnabledItems(Shot(3)).count(kItems[2]), 1u);
  const Snapshot pick = Shot(6);
  top = pick.RowWith(" Hit Any Key to Exit ");
  ASSERT_GE(top, 0);
  const std::vector<std::string> pick_lines = {
      "",
      "",
      "  Lanternbrook FoldBack (TM) Directory Return",
      " FOLDBACK Prompt Mode  Restore Specific <DIR> Level  Function.",
      " Specified Restore Level has No Currently Stored <DIR> Information.",
      " There are Currently 1 Drive:\\Pathnames Stored. Program Aborted!",
      ""};
  ExpectInside(pick, top, pick_lines);
  EXPECT_EQ(Shots(), 7);
  EXPECT_EQ(Levels(), (std::vector<std::string>{"C:\\WORK"}));
  EXPECT_EQ(CurrentDir(), "C:\\");
}

TEST_F(FoldbackPrompt, SavesGoOnToTheDirectoryGivenWithP) {
  MakeDosDir("C:\\WORK");
  MakeDosDir("C:\\TEMP");
  Cd("C:\\WORK");
  // Save, then save again (now from C:\TEMP), then the newest restored: C:\TEMP again, which
  // is where the run stands, so nothing is reported.
  ProcessResult r = Prompt("\"s\" \"s\" \"r\" Esc", {"P", "C:\\TEMP"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(CurrentDir(), "C:\\TEMP");
  EXPECT_EQ(Levels(), (std::vector<std::string>{"C:\\WORK"}));
  EXPECT_EQ(Shots(), 4) << "no report between the menus";
}

// The directory given with P may be a drive's root: each save goes there, wherever the drive
// stood.
TEST_F(FoldbackPrompt, SavesGoOnToTheRootGivenWithP) {
  Lbdos({"drive", "D:", "fixed"});
  MakeDosDir("D:\\DATA");
  MakeDosDir("C:\\WORK");
  Cd("D:\\DATA");
  Cd("C:\\WORK");
  ProcessResult r = Prompt("\"s\" Esc", {"P", "D:\\"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(CurrentDir(), "D:\\");
  EXPECT_EQ(Levels(), (std::vector<std::string>{"C:\\WORK"}));
}

// A directory a restore would refuse is not saved: the report, and the levels kept.
TEST_F(FoldbackPrompt, ASaveInADottedDirectoryIsReportedAndStoresNothing) {
  Store({"C:\\WORK"});
  MakeDosDir("C:\\DOS.OLD");
  Cd("C:\\DOS.OLD");
  ProcessResult r = Prompt("\"s\" Enter Esc");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const Snapshot report = Shot(2);
  const int top = report.RowWith(" Hit Any Key to Exit ");
  ASSERT_GE(top, 0);
  ExpectInside(report, top,
               {"", "", "  Lanternbrook FoldBack (TM) Directory Return",
                " FOLDBACK Prompt Mode  Save <DIR>  Function.",
                " Cannot Perform Function. No Data Saved, Data Deleted, or <DIR> Error.", ""});
  EXPECT_EQ(Levels(), (std::vector<std::string>{"C:\\WORK"}));
  EXPECT_EQ(CurrentDir(), "C:\\DOS.OLD");
}

}  // namespace
}  // namespace lb::scenario
