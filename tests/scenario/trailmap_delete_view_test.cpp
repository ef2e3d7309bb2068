// TRAILMAP's delete-sub-path pick list and its view of the current path, driven by key scripts
// on a fresh machine: the list's columns and rows by its entries, what Enter, F2, F3, typing
// and Esc remove, the view of paths of every length, and PATH in the master environment.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "tests/scenario/trailmap_scenario.h"

namespace lb::scenario {
namespace {

const std::string kMoreAbove = "\u25b2", kMoreBelow = "\u25bc";
// Entries of 26 and 38 characters: two columns, one column.
const std::string kMiddling = "C:\\AAAAAAAA\\BBBBBBBB\\CCCCC";
const std::string kLong = "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD";

class TrailmapDelete : public TrailmapScreens {
 protected:
  void SetUp() override {
    TrailmapScreens::SetUp();
    for (const char* d :
         {"UTIL", "DOSX", "AAAAAAAA/BBBBBBBB/CCCCC", "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD"})
      MakeDir(d);
    ASSERT_EQ(m.Lbdos({"env", "set", "TRAILMAP", "C:\\LB\\"}).status, 0);
  }
  // The pick list as it first waits.
  Snapshot PickList() const { return ShotWith(" Select SubPath "); }
};

struct ColumnCase {
  const char* name;
  std::string last;  // the third entry, after C:\LB and C:\DOS
  int columns;
};
void PrintTo(const ColumnCase& c, std::ostream* os) {
  *os << c.name;
}

class TrailmapDeleteColumns : public TrailmapDelete,
                              public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(TrailmapDeleteColumns, EntriesStandInColumnsByTheLongestOne) {
  const ColumnCase& c = GetParam();
  SetPath("C:\\LB;C:\\DOS;" + c.last);
  ProcessResult r = RunMenus(R"("d" Esc Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  Snapshot s = PickList();
  const int lb = s.RowWith(" C:\\LB "), dos = s.RowWith(" C:\\DOS "), last = s.RowWith(c.last);
  ASSERT_GE(lb, 0);
  EXPECT_EQ(dos == lb, c.columns >= 2);
  EXPECT_EQ(last == lb, c.columns == 3);
  EXPECT_EQ(last, lb + (c.columns == 3 ? 0 : c.columns == 2 ? 1 : 2));
  // The columns are as wide as the longest entry and a blank.
  const int w = int(c.last.size()) + 3, wide = w + w / 2 + w % 2;
  if (c.columns >= 2) {
    EXPECT_EQ(s.ColumnOf(dos, " C:\\DOS ") - s.ColumnOf(lb, " C:\\LB "),
              c.columns == 3 ? (2 * wide - 1) / 3 : w - 1)
        << s.rows[std::size_t(lb)];
  }
  EXPECT_EQ(MasterPath(), "C:\\LB;C:\\DOS;" + c.last);
}

INSTANTIATE_TEST_SUITE_P(Widths, TrailmapDeleteColumns,
                         ::testing::Values(ColumnCase{"Short", "C:\\UTIL", 3},
                                           ColumnCase{"Middling", kMiddling, 2},
                                           ColumnCase{"Long", kLong, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TrailmapDelete, ManyEntriesShowElevenRowsAtATimeWithTheMoreMarks) {
  std::string path = kLong;
  for (int i = 1; i <= 11; ++i) {
    MakeDir("D" + std::to_string(i));
    path += ";C:\\D" + std::to_string(i);
  }
  SetPath(path);
  ProcessResult r = RunMenus(R"("d" End Esc Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  Snapshot s = PickList();
  // Top edge on row 3, eleven rows of entries, the bottom edge with the mark of more below.
  EXPECT_TRUE(Contains(s.rows[2], " Select SubPath ")) << s.rows[2];
  EXPECT_TRUE(Contains(s.rows[3], kLong)) << s.rows[3];
  EXPECT_TRUE(Contains(s.rows[13], " C:\\D10 ")) << s.rows[13];
  EXPECT_TRUE(Contains(s.rows[14], kMoreBelow)) << s.rows[14];
  EXPECT_LT(s.RowWith(" C:\\D11 "), 0);
  // At the end: the last entry shown, the mark of more above.
  s = Shot(3);
  EXPECT_TRUE(Contains(s.rows[2], kMoreAbove)) << s.rows[2];
  EXPECT_TRUE(Contains(s.rows[13], " C:\\D11 ")) << s.rows[13];
  EXPECT_FALSE(Contains(s.rows[14], kMoreBelow)) << s.rows[14];
  EXPECT_EQ(MasterPath(), path);
}

struct RemovalCase {
  const char* name;
  std::string path_before;
  std::string keys;  // after "d"
  std::optional<std::string> path_after;
};
void PrintTo(const RemovalCase& c, std::ostream* os) {
  *os << c.name;
}

class TrailmapDeleteRemoves : public TrailmapDelete,
                              public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(TrailmapDeleteRemoves, TheChosenEntryAndNothingElse) {
  const RemovalCase& c = GetParam();
  SetPath(c.path_before);
  ProcessResult r = RunMenus(R"("d" )" + c.keys + " Esc");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(MasterPath(), c.path_after);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TrailmapDeleteRemoves,
    ::testing::Values(
        // The last entry, beside one that begins with the same text.
        RemovalCase{"LastBesideItsLongerNamesake", "C:\\LB;C:\\DOSX;C:\\DOS", "End Enter",
                    "C:\\LB;C:\\DOSX"},
        RemovalCase{"TheLongerNamesake", "C:\\LB;C:\\DOSX;C:\\DOS", "Right Enter",
                    "C:\\LB;C:\\DOS"},
        // Typed letters move to the next entry they begin.
        RemovalCase{"TypedAhead", "C:\\LB;C:\\DOS;C:\\UTIL", R"("c:\\u" Enter)", "C:\\LB;C:\\DOS"},
        RemovalCase{"TypedAheadPastAPrefix", "C:\\LB;C:\\DOS;C:\\DOSX", R"("c:\\dosx" Enter)",
                    "C:\\LB;C:\\DOS"},
        RemovalCase{"TheOnlyEntry", "C:\\DOS", "Enter", std::nullopt},
        RemovalCase{"F3TheWholePath", "C:\\LB;C:\\DOS;C:\\UTIL", "F3", std::nullopt},
        RemovalCase{"EscNothing", "C:\\LB;C:\\DOS;C:\\UTIL", "Down Esc",
                    "C:\\LB;C:\\DOS;C:\\UTIL"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TrailmapDelete, F2RemovesTheCurrentDirectoryOnlyWhenItIsOnThePath) {
  ASSERT_EQ(m.Lbdos({"cd", "C:\\UTIL"}).status, 0);
  SetPath("C:\\LB;C:\\UTIL;C:\\DOS");
  ProcessResult r = RunMenus(R"("d" F2 Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  Snapshot s = PickList();
  EXPECT_TRUE(Contains(s.rows[22], "<F2> Current  <F3> Null Path  <Enter> Accept data  <Esc> Exit"))
      << s.rows[22];
  // The line under the list names the current directory, not the path.
  EXPECT_TRUE(Contains(s.rows[17], "\u2193 Current <DIR> \u2193")) << s.rows[17];
  EXPECT_TRUE(Contains(s.rows[19], "C:\\UTIL")) << s.rows[19];
  EXPECT_EQ(MasterPath(), "C:\\LB;C:\\DOS");

  // Not on the path now: no F2, the key does nothing, the path is shown under the list.
  r = RunMenus(R"("d" F2 Esc Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  s = PickList();
  EXPECT_TRUE(Contains(s.rows[22], "<F3> Null Path  <Enter> Accept data  <Esc> Exit"));
  EXPECT_FALSE(Contains(s.rows[22], "<F2>")) << s.rows[22];
  EXPECT_TRUE(Contains(s.rows[17], "\u2193 Current Path \u2193")) << s.rows[17];
  EXPECT_TRUE(Contains(s.rows[19], "C:\\LB;C:\\DOS")) << s.rows[19];
  EXPECT_EQ(ShotCount(), 4);
  EXPECT_EQ(MasterPath(), "C:\\LB;C:\\DOS");
}

class TrailmapView : public TrailmapScreens {
 protected:
  void SetUp() override {
    TrailmapScreens::SetUp();
    ASSERT_EQ(m.Lbdos({"env", "set", "TRAILMAP", "C:\\LB\\"}).status, 0);
  }
};

TEST_F(TrailmapView, NoPathWithCountsZeroAndAnyKeyCloses) {
  SetPath(std::nullopt);
  ProcessResult r = RunMenus(R"("v" Esc Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  Snapshot s = Shot(2);
  EXPECT_TRUE(Contains(s.rows[7], " TRAIL+ ")) << s.rows[7];
  EXPECT_TRUE(Contains(s.rows[7], " Hit Any Key Exit ")) << s.rows[7];
  EXPECT_EQ(s.ColumnOf(11, " NO PATH"), 3 + (75 - 8) / 2) << s.rows[11];
  EXPECT_TRUE(Contains(s.rows[13], " SubPaths   0   Path Length    0  Largest SubPath   0"))
      << s.rows[13];
  // Esc closed the view: the menu waits again.
  EXPECT_TRUE(Contains(Shot(3).rows[3], "Add subpath"));
  EXPECT_EQ(MasterPath(), std::nullopt);
}

struct ViewCase {
  int columns;
  int length;
  bool wraps;  // the path runs onto a second row
  bool mark;   // "+" at the right edge of the first row
};
void PrintTo(const ViewCase& c, std::ostream* os) {
  *os << c.columns << "x" << c.length;
}

class TrailmapViewLengths : public TrailmapView, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(TrailmapViewLengths, APathOfEveryLengthAndItsMark) {
  const ViewCase& c = GetParam();
  const int W = c.columns, M = 12;
  ASSERT_EQ(m.Lbdos({"set", "screen", std::to_string(W) + "x25"}).status, 0);
  const std::string path = MakePathOfLength(c.length);
  SetPath(path);
  ProcessResult r = RunMenus(R"("v" "x" Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  Snapshot s = Shot(2);
  const bool nine = c.length > W - 5 && c.length != W - 4;
  // The window's bottom edge: 8 rows, or 9 for a path that needs two rows and a mark.
  EXPECT_EQ(s.At(nine ? M + 4 : M + 3, 1), "\u255a");
  if (c.wraps) {
    EXPECT_EQ(s.At(M - 1, 3, W - 4), " " + path.substr(0, std::size_t(W - 5)));
    EXPECT_EQ(s.At(M, 3, c.length - (W - 5)), path.substr(std::size_t(W - 5)));
  } else {
    EXPECT_EQ(s.ColumnOf(M - 1, path), 4 + (W - 5 - c.length - 1) / 2) << s.rows[M - 1];
  }
  EXPECT_EQ(s.At(M - 1, W - 1), c.mark ? "+" : " ");
  const std::string length = std::to_string(c.length);
  EXPECT_GE(s.RowWith("Path Length " + std::string(4 - length.size(), ' ') + length), 0);
  EXPECT_EQ(MasterPath(), path);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, TrailmapViewLengths,
    ::testing::Values(ViewCase{80, 75, false, false}, ViewCase{80, 76, true, false},
                      ViewCase{80, 90, true, true}, ViewCase{132, 90, false, false},
                      ViewCase{132, 127, false, false}),
    [](const auto& p) {
      return std::to_string(p.param.columns) + "x" + std::to_string(p.param.length);
    });

}  // namespace
}  // namespace lb::scenario
