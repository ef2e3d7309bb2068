// TRAILMAP's screens of the stored paths driven by key scripts: the default path's editor and
// restore screen, the select paths' editor, removal and activation through the select menu;
// what they ask and report, TRAILMAP.DAT afterwards (read back by the P options), PATH in the
// master environment, and the advice box when the environment has no room.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/scenario/trailmap_scenario.h"

namespace lb::scenario {
namespace {

constexpr const char* kPath = "C:\\LB;C:\\DOS";

class TrailmapStoredPaths : public TrailmapScreens {
 protected:
  void SetUp() override {
    TrailmapScreens::SetUp();
    for (const char* d : {"UTIL", "BIN"}) MakeDir(d);
    ASSERT_EQ(m.Lbdos({"env", "set", "TRAILMAP", "C:\\LB\\"}).status, 0);
    SetPath(kPath);
  }
  // TRAILMAP.DAT with select paths 1 to 7 and the default path; empty ones as "No Path".
  void WriteStore(const std::vector<std::string>& selects, const std::string& def) const {
    std::string text;
    for (std::size_t i = 0; i < 7; ++i)
      text += (i < selects.size() && !selects[i].empty() ? selects[i] : "No Path") + "\r\n";
    text += (def.empty() ? "No Path" : def) + "\r\n";
    WriteFile(m.Drive('C') / "LB" / "TRAILMAP.DAT", text);
  }
  // The store's eight lines.
  std::vector<std::string> StoreLines() const {
    return Lines(ReadFile(m.Drive('C') / "LB" / "TRAILMAP.DAT"));
  }
  // The key-hint line of the path screens on 25 rows, without the frame and the blanks.
  static std::string Hints(const Snapshot& s) {
    const std::string h = s.At(22, 2, 78);
    const std::size_t from = h.find_first_not_of(' '), to = h.find_last_not_of(' ');
    return from == std::string::npos ? "" : h.substr(from, to - from + 1);
  }
};

TEST_F(TrailmapStoredPaths, DefaultPathEditedStoredAndMadeActive) {
  ProcessResult r = RunMenus(R"("f" "C:\\UTIL;c:\\lb" Enter Enter "y" Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // The editor: title, instructions, the line typed in capitals, the path under it.
  Snapshot s = ShotWith("Confirm Acceptance of Edit. [Y]");
  EXPECT_EQ(s.ColumnOf(8, "Editing Default Path."), 3);
  EXPECT_EQ(s.ColumnOf(9, "Hit <ENTER> when finished editing or <ESC> to Exit without changes."),
            3);
  EXPECT_EQ(s.At(10, 3, 13), "C:\\UTIL;C:\\LB");
  EXPECT_EQ(s.ColumnOf(20, "Confirm Acceptance of Edit. [Y]"), 23);
  EXPECT_TRUE(Contains(s.rows[15], kPath)) << s.rows[15];
  EXPECT_GE(ShotNumberWith("Make this your Active Path. [Y]"), 1);
  EXPECT_EQ(MasterPath(), "C:\\UTIL;C:\\LB");
  EXPECT_EQ(StoreLines().at(7), "C:\\UTIL;C:\\LB");

  // The P options read it back.
  SetPath(kPath);
  r = RunTrailmap({"P0"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(MasterPath(), "C:\\UTIL;C:\\LB");
}

TEST_F(TrailmapStoredPaths, RefusedEditsSayWhyAndOfferToEditAgain) {
  WriteStore({}, "C:\\DOS");
  ProcessResult r = RunMenus(                                  //
      R"("f" Enter Enter)"                                     // unchanged; edit again
      R"( ";C:\\DOS\\" Enter "y")"                             // a sub-path twice
      R"( Home Ctrl-End "C:\\NOWHERE" Enter "y")"              // one that does not exist
      R"( Home Ctrl-End "C:\\NOWHERE;C:\\DOS;C:\\DOS" Enter)"  // both
      R"( "n" Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const char* reports[] = {
      "No New Data Specified. Use <ESC> to Exit before Editing.",
      "SubPath Specification Already Exists on Path.",
      "Invalid SubPath. Drive and/or Directory Does Not Exist.",
      "Path contains Invalid SubPath Data and Duplicate SubPaths.",
  };
  int from = 1;
  for (const char* report : reports) {
    const int n = ShotNumberWith(report, from);
    ASSERT_GT(n, 0) << report;
    Snapshot s = Shot(n);
    EXPECT_EQ(s.ColumnOf(11, report), 3) << report;
    EXPECT_EQ(s.ColumnOf(20, "Do you wish to ReEdit the Path. [Y]"), 23) << report;
    // Edited again: the report goes, the hints stay as the first pass drew them.
    if (report != reports[3]) {
      Snapshot next = Shot(n + 1);
      EXPECT_LT(next.RowWith(report), 0) << report;
      EXPECT_EQ(Hints(next), "<F2> Current Path  <F3> Null Path  <Enter> Accept data  <Esc> Exit");
    }
    from = n + 1;
  }
  // "n" left the editor: nothing stored, PATH as it was.
  EXPECT_EQ(StoreLines().at(7), "C:\\DOS");
  EXPECT_EQ(MasterPath(), kPath);
}

struct HintCase {
  const char* name;
  std::optional<std::string> path;
  std::string stored_default;
  std::string hints;
};
void PrintTo(const HintCase& c, std::ostream* os) {
  *os << c.name;
}

class TrailmapEditorKeys : public TrailmapStoredPaths,
                           public ::testing::WithParamInterface<HintCase> {};

// F2 (the current PATH) while PATH is there and differs from the path edited; F3 (an empty
// path) while PATH is there.
TEST_P(TrailmapEditorKeys, F2AndF3AreOfferedByTheirRules) {
  const HintCase& c = GetParam();
  SetPath(c.path);
  WriteStore({}, c.stored_default);
  ProcessResult r = RunMenus(R"("f" Esc Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(Hints(ShotWith("Editing Default Path.")), c.hints);
  EXPECT_EQ(StoreLines().at(7), c.stored_default.empty() ? "No Path" : c.stored_default);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TrailmapEditorKeys,
    ::testing::Values(
        HintCase{"PathBesideAnotherDefault", kPath, "C:\\UTIL",
                 "<F2> Current Path  <F3> Null Path  <Enter> Accept data  <Esc> Exit"},
        HintCase{"PathEqualToTheDefault", kPath, kPath,
                 "<F3> Null Path  <Enter> Accept data  <Esc> Exit"},
        HintCase{"NoPath", std::nullopt, "C:\\UTIL", "<Enter> Accept data  <Esc> Exit"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TrailmapStoredPaths, F2TakesThePathAndF3AnEmptyOneWhichIsStoredAsNoPath) {
  WriteStore({}, "C:\\UTIL");
  // F2: the current PATH, valid, accepted; it is PATH already, so not offered as active.
  ProcessResult r = RunMenus(R"("f" F2 Enter Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(StoreLines().at(7), kPath);
  EXPECT_EQ(ShotNumberWith("Make this your Active Path."), 0);
  Snapshot s = ShotWith("Confirm Acceptance of Edit.");
  EXPECT_EQ(s.At(10, 3, 12), kPath);

  // F3: an empty line, accepted, stored as empty; PATH stays unless made active.
  r = RunMenus(R"("f" F3 Enter "n" Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_GE(ShotNumberWith("Make this your Active Path. [Y]"), 1);
  EXPECT_EQ(StoreLines().at(7), "No Path");
  EXPECT_EQ(MasterPath(), kPath);
  r = RunTrailmap({"P8"}, "Esc");
  EXPECT_TRUE(Contains(r.out, "No Path stored under Path Id 8")) << r.out;
  EXPECT_EQ(MasterPath(), kPath);
}

struct RestoreCase {
  int rows;
  int blank;  // empty lines before each heading and the question
};
void PrintTo(const RestoreCase& c, std::ostream* os) {
  *os << c.rows;
}

class TrailmapRestoreDefault : public TrailmapStoredPaths,
                               public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(TrailmapRestoreDefault, BothPathsShownThenTheDefaultRestored) {
  const RestoreCase& c = GetParam();
  ASSERT_EQ(m.Lbdos({"set", "screen", "80x" + std::to_string(c.rows)}).status, 0);
  WriteStore({}, "C:\\UTIL;C:\\BIN");
  ProcessResult r = RunMenus(R"("p" Enter Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  Snapshot s = Shot(2);
  const int n = c.blank, heading1 = n + 1, heading2 = heading1 + 4 + n, question = heading2 + 4 + n;
  for (int row = 1; row <= n; ++row) EXPECT_EQ(s.At(row, 2, 78), std::string(78, ' ')) << row;
  EXPECT_TRUE(Contains(s.rows[std::size_t(heading1)], " Current Path ")) << heading1;
  EXPECT_TRUE(Contains(s.rows[std::size_t(heading1 + 2)], " " + std::string(kPath)));
  EXPECT_TRUE(Contains(s.rows[std::size_t(heading2)], " Default Path ")) << heading2;
  EXPECT_TRUE(Contains(s.rows[std::size_t(heading2 + 2)], " C:\\UTIL;C:\\BIN"));
  EXPECT_EQ(s.ColumnOf(question, "Confirm Restoration of Default Path. [Y]"), 21);
  EXPECT_EQ(MasterPath(), "C:\\UTIL;C:\\BIN");
}

INSTANTIATE_TEST_SUITE_P(Rows, TrailmapRestoreDefault,
                         ::testing::Values(RestoreCase{25, 3}, RestoreCase{50, 10}),
                         [](const auto& p) { return std::to_string(p.param.rows); });

// An empty path is a blank row under its heading, the current one as the default one.
TEST_F(TrailmapStoredPaths, RestoringAnEmptyDefaultPathRemovesPath) {
  WriteStore({}, "");
  ProcessResult r = RunMenus(R"("p" "y" Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const Snapshot s = Shot(2);
  EXPECT_TRUE(Contains(s.rows[4], " Current Path ")) << s.rows[4];
  EXPECT_TRUE(Contains(s.rows[6], " " + std::string(kPath))) << s.rows[6];
  EXPECT_TRUE(Contains(s.rows[11], " Default Path ")) << s.rows[11];
  EXPECT_EQ(s.At(13, 2, 78), std::string(78, ' ')) << s.rows[13];
  EXPECT_EQ(s.RowWith("NO PATH"), -1);
  EXPECT_EQ(MasterPath(), std::nullopt);

  // With PATH now empty, its row is the blank one.
  WriteStore({}, "C:\\LB");
  r = RunMenus(R"("p" "n" Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const Snapshot again = Shot(2);
  EXPECT_EQ(again.At(6, 2, 78), std::string(78, ' ')) << again.rows[6];
  EXPECT_EQ(again.RowWith("NO PATH"), -1);
}

TEST_F(TrailmapStoredPaths, SelectPathsEditedAreStoredAndReadBackByThePOptions) {
  ProcessResult r = RunMenus(R"("m3" "C:\\UTIL" Enter Enter "n")"
                             R"( "m" Up Enter "c:\\dos;c:\\util" Enter Enter "n" Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(ShotWith("Editing Select Path 3.").ColumnOf(8, "Editing Select Path 3."), 3);
  EXPECT_GE(ShotNumberWith("Editing Select Path 7."), 1);
  EXPECT_TRUE(Contains(ShotWith("Editing Select Path 7.").rows[0], " Hit ESC to Exit"));
  const std::vector<std::string> lines = StoreLines();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[2], "C:\\UTIL");
  EXPECT_EQ(lines[6], "C:\\DOS;C:\\UTIL");
  for (std::size_t i : {0u, 1u, 3u, 4u, 5u, 7u}) EXPECT_EQ(lines[i], "No Path") << i;
  EXPECT_EQ(MasterPath(), kPath);

  for (const auto& [option, path] : std::vector<std::pair<std::string, std::string>>{
           {"P3", "C:\\UTIL"}, {"P7", "C:\\DOS;C:\\UTIL"}}) {
    r = RunTrailmap({option});
    EXPECT_EQ(r.status, 0) << option << r.out << r.err;
    EXPECT_EQ(MasterPath(), path) << option;
  }
}

struct ValuesCase {
  int rows;
  int step, first;  // menu rows of the items: first + step * (n - 1)
};
void PrintTo(const ValuesCase& c, std::ostream* os) {
  *os << c.rows;
}

class TrailmapSelectValues : public TrailmapStoredPaths,
                             public ::testing::WithParamInterface<ValuesCase> {};

TEST_P(TrailmapSelectValues, EachValueStandsLevelWithItsItem) {
  const ValuesCase& c = GetParam();
  ASSERT_EQ(m.Lbdos({"set", "screen", "80x" + std::to_string(c.rows)}).status, 0);
  // A value long enough for three rows of the list, and the seventh as long as a path gets.
  const std::string long_path = MakePathOfLength(127);
  WriteStore({long_path, "", "C:\\UTIL", "", "C:\\BIN", "", long_path}, "");
  ProcessResult r = RunMenus(R"("m" Esc Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  Snapshot s = Shot(2);
  EXPECT_TRUE(Contains(s.rows[1], " Current Values ")) << s.rows[1];
  const std::vector<std::string> shown = {
      long_path.substr(0, 55), "No Path", "C:\\UTIL", "No Path", "C:\\BIN", "No Path",
      long_path.substr(0, 55)};
  for (int n = 1; n <= 7; ++n) {
    const int row = 1 + c.first + c.step * (n - 1);
    EXPECT_EQ(s.ColumnOf(row, "Select Path " + std::to_string(n)), 6) << n;
    EXPECT_EQ(s.ColumnOf(row, shown[std::size_t(n - 1)]), 25) << n << ": " << s.rows[row];
  }
  // The first value's rest on its next two rows; the list ends inside its window.
  EXPECT_EQ(s.At(1 + c.first + 1, 25, 55), long_path.substr(55, 55));
  EXPECT_TRUE(Contains(s.rows[std::size_t(c.rows - 2)], "\u2550")) << s.rows[c.rows - 2];
}

INSTANTIATE_TEST_SUITE_P(Rows, TrailmapSelectValues,
                         ::testing::Values(ValuesCase{25, 3, 2}, ValuesCase{43, 5, 5}),
                         [](const auto& p) { return std::to_string(p.param.rows); });

TEST_F(TrailmapStoredPaths, RemoveOffersOnlyTheSelectPathsThatAreThere) {
  WriteStore({"", "C:\\UTIL", "", "", "C:\\BIN"}, "");
  // "1" is a disabled item's hot key: nothing; Enter takes the first offered, 2.
  ProcessResult r = RunMenus(R"("r" "1" Enter Enter "r" Enter Enter Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  Snapshot s = Shot(2);
  const int on = s.Attr(1 + 3 * 5 - 1, 8), off = s.Attr(1 + 3 * 1 - 1, 8);
  EXPECT_NE(on, off);
  for (int n : {1, 3, 4, 6, 7}) EXPECT_EQ(s.Attr(1 + 3 * n - 1, 8), off) << n;
  EXPECT_EQ(Shot(3).Attr(1 + 2, 8), off);  // still waiting, "1" did nothing
  Snapshot ask = ShotWith("Confirm Deletion Of Select Path 2.");
  EXPECT_TRUE(Contains(ask.rows[std::size_t(ask.RowWith(" Select Path 2 ") + 2)], " C:\\UTIL"));
  EXPECT_GE(ShotNumberWith("Confirm Deletion Of Select Path 5."), 1);
  const std::vector<std::string> lines = StoreLines();
  for (const std::string& line : lines) EXPECT_EQ(line, "No Path");
  EXPECT_EQ(MasterPath(), kPath);
}

TEST_F(TrailmapStoredPaths, ActivatingSelectPaths) {
  WriteStore({"", "", "", "C:\\UTIL", "", "", ""}, "");
  ProcessResult r = RunMenus(R"("s4" Enter)"          // made PATH
                             R"( "s4" Enter)"         // the same again: nothing
                             R"( "s" "6" "y" Esc)");  // an empty one: PATH removed
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  Snapshot s = ShotWith("Confirm Environment Set Of Select Path 4.");
  EXPECT_GE(s.RowWith(" Select Path 4 "), 0);
  EXPECT_GE(s.RowWith(" C:\\UTIL"), 0);
  s = ShotWith("Confirm Environment Set Of Select Path 6.");
  EXPECT_GE(s.RowWith(" NO PATH"), 0);
  EXPECT_EQ(MasterPath(), std::nullopt);
  // The second activation changed nothing and returned to the menu.
  EXPECT_TRUE(
      Contains(Shot(ShotNumberWith("Confirm Environment Set Of Select Path 4.", 4) + 1).rows[3],
               "Add subpath"));
}

struct RoomCase {
  const char* name;
  std::string keys;
};
void PrintTo(const RoomCase& c, std::ostream* os) {
  *os << c.name;
}

class TrailmapEnvironmentRoom : public TrailmapStoredPaths,
                                public ::testing::WithParamInterface<RoomCase> {};

// Too little room for the longer path: the advice box, and PATH as it was.
TEST_P(TrailmapEnvironmentRoom, TheAdviceBoxInsteadOfAChangedPath) {
  const RoomCase& c = GetParam();
  const std::string longer = "C:\\LB;C:\\DOS;C:\\UTIL";
  WriteStore({longer}, longer);
  LeaveEnvironmentFree(5);
  ProcessResult r = RunMenus(c.keys + R"( "x" Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  Snapshot s = ShotWith("Insufficient Operating System Environment Space available!");
  EXPECT_GE(s.RowWith("Environment space."), 0);
  EXPECT_TRUE(Contains(Shot(ShotCount()).rows[3], "Add subpath"));
  EXPECT_EQ(MasterPath(), kPath);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, TrailmapEnvironmentRoom,
    ::testing::Values(RoomCase{"AddSubPath", R"("a" "C:\\UTIL" Enter)"},
                      RoomCase{"RestoreDefault", R"("p" Enter)"},
                      RoomCase{"ActivateSelect", R"("s1" Enter)"},
                      RoomCase{"EditedDefaultMadeActive",
                               R"("f" Home Ctrl-End "C:\\BIN;C:\\UTIL;C:\\LB" Enter Enter "y")"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TrailmapStoredPaths, UnsupportedWidthShowsTheWidthBoxOnceAndThenTheSelectScreensEnd) {
  ASSERT_EQ(m.Lbdos({"set", "screen", "100x25"}).status, 0);
  ProcessResult r = RunMenus(R"("m" "x" Esc "m" "f" "x" Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // The select menu's list showed the box, the menu still ran once; the second time nothing
  // opened; the default-path editor showed the box too.
  EXPECT_GE(Shot(2).RowWith(" Unsupported or Indeterminate Screen Width "), 0);
  EXPECT_GE(Shot(3).RowWith("Select Path 1"), 0);
  EXPECT_TRUE(Contains(Shot(5).rows[3], "Add subpath"));
  EXPECT_GE(Shot(6).RowWith(" Unsupported or Indeterminate Screen Width "), 0);
  EXPECT_EQ(ShotCount(), 7);
  EXPECT_EQ(MasterPath(), kPath);
}

}  // namespace
}  // namespace lb::scenario
