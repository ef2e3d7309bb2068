// TRAILMAP's add-sub-path screen driven by key scripts on a fresh machine, the screen read back
// from the snapshots: what it offers, what it refuses and why, and PATH in the master
// environment afterwards, as the next run finds it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/scenario/trailmap_scenario.h"

namespace lb::scenario {
namespace {

constexpr const char* kPath = "C:\\LB;C:\\DOS";
constexpr int kEditing = 0x0B;  // the sub-path field while it is edited, on a colour screen

class TrailmapAdd : public TrailmapScreens {
 protected:
  void SetUp() override {
    TrailmapScreens::SetUp();
    MakeDir("UTIL");
    ASSERT_EQ(m.Lbdos({"env", "set", "TRAILMAP", "C:\\LB\\"}).status, 0);
    SetPath(kPath);
  }
  // The add screen as it first waits for a key (on 80 x 25: row 6 the field, row 11 the
  // counters, rows 14 to 17 the preview, rows 20 and 21 the current directory, row 23 the
  // hints).
  Snapshot AddScreen() const { return ShotWith(" SubPath "); }
  // Cells of the field row from column 14 in the editing colour.
  static int FieldWidth(const Snapshot& s, int rows = 25) {
    const int row = rows / 2 - 7;
    int n = 0;
    while (s.Attr(row, 14 + n) == kEditing) ++n;
    return n;
  }
};

TEST_F(TrailmapAdd, ATypedSubPathIsAddedWithoutItsBackslashAndTheNextRunSeesIt) {
  ProcessResult r = RunMenus(R"("a" "c:\\util\\" Enter "a" "c:\\" Enter Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  // The screen as it opened: the counters and the preview of the path as it is.
  Snapshot s = Shot(2);
  EXPECT_EQ(s.At(5, 3, 9), " SubPath ");
  EXPECT_EQ(s.At(5, 14, 3), " :\\");
  EXPECT_EQ(FieldWidth(s), 62);
  EXPECT_TRUE(Contains(s.rows[10], " SubPaths   2   Path Length   12  Largest SubPath   6"))
      << s.rows[10];
  EXPECT_TRUE(Contains(s.rows[13], "\u2193 Current Path \u2193")) << s.rows[13];
  EXPECT_EQ(s.ColumnOf(15, "C:\\LB;C:\\DOS"), 4 + (75 - 12) / 2) << s.rows[15];
  EXPECT_TRUE(Contains(s.rows[19], " Current <DIR>")) << s.rows[19];
  EXPECT_TRUE(Contains(s.rows[20], "C:\\")) << s.rows[20];
  // C:\ is not on the path: F2 is offered.
  EXPECT_TRUE(Contains(s.rows[22], "<F2> Current  <Enter> Accept data  <Esc> Exit")) << s.rows[22];

  // C:\UTIL\ went in as C:\UTIL, the root C:\ with its backslash.
  EXPECT_EQ(MasterPath(), "C:\\LB;C:\\DOS;C:\\UTIL;C:\\");
  // The second screen counted the first sub-path.
  EXPECT_GT(ShotNumberWith(" SubPaths   3   Path Length   20  Largest SubPath   7"), 2);

  // The next run shows it.
  r = RunMenus(R"("v" "x" Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  s = ShotWith(" Hit Any Key Exit ");
  EXPECT_GE(s.RowWith("C:\\LB;C:\\DOS;C:\\UTIL;C:\\"), 0);
  EXPECT_GE(s.RowWith(" SubPaths   4   Path Length   24  Largest SubPath   7"), 0);
}

TEST_F(TrailmapAdd, EachRefusalSaysWhyAndEscLeavesPathAsItWas) {
  const std::string clear = " Home Ctrl-End ";
  ProcessResult r =
      RunMenus(R"("a" Enter "x" "C:\\MY DIR" Enter "x")" + clear + R"("C:\\NOWHERE" Enter "x")" +
               clear + R"("c:\\dos\\" Enter "x")" + clear + R"("C:\\UTIL" Esc Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const char* refusals[] = {
      "No Data Specified. Hit <ESC> to Exit without Changes.",
      "Invalid Drive and/or Directory Character(s) Specified.",
      "Invalid SubPath. Drive and/or Directory Does Not Exist.",
      "SubPath Specification Already Exists on Path.",
  };
  int from = 1;
  for (const char* message : refusals) {
    const int n = ShotNumberWith(message, from);
    ASSERT_GT(n, 0) << message;
    Snapshot s = Shot(n);
    EXPECT_EQ(s.RowWith(message), 6) << message;
    EXPECT_EQ(s.RowWith("Strike Any Key To Return To Editing."), 7) << message;
    // Gone once a key is struck; the field is edited again.
    EXPECT_LT(Shot(n + 1).RowWith(message), 0) << message;
    EXPECT_GE(Shot(n + 1).RowWith(" SubPath "), 0) << message;
    from = n + 1;
  }
  EXPECT_EQ(MasterPath(), kPath);
}

// The drive letter is shown in capitals as the rest of the field is, while it is typed and
// when the value is refused.
TEST_F(TrailmapAdd, TheDriveLetterIsACapitalAsTheRest) {
  ProcessResult r = RunMenus(R"("a" "q" "nope" Enter "x" Esc Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(Shot(3).At(5, 14, 3), "Q:\\");
  const Snapshot refused = ShotWith("Invalid SubPath. Drive and/or Directory Does Not Exist.");
  EXPECT_EQ(refused.At(5, 14, 7), "Q:\\NOPE");
  EXPECT_EQ(refused.RowWith("q:\\"), -1);
  EXPECT_EQ(MasterPath(), kPath);
}

TEST_F(TrailmapAdd, F2AddsTheCurrentDirectoryAtOnceWhenItIsNotOnThePath) {
  ASSERT_EQ(m.Lbdos({"cd", "C:\\UTIL"}).status, 0);
  ProcessResult r = RunMenus(R"("a" F2 Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  Snapshot s = AddScreen();
  EXPECT_TRUE(Contains(s.rows[22], "<F2> Current  <Enter> Accept data  <Esc> Exit")) << s.rows[22];
  EXPECT_EQ(s.ColumnOf(20, "C:\\UTIL"), 1 + 40 - 3) << s.rows[20];
  EXPECT_EQ(MasterPath(), "C:\\LB;C:\\DOS;C:\\UTIL");

  // Now it is on the path: no F2, and the key does nothing.
  r = RunMenus(R"("a" F2 Esc Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  s = AddScreen();
  EXPECT_TRUE(Contains(s.rows[22], "<Enter> Accept data  <Esc> Exit")) << s.rows[22];
  EXPECT_FALSE(Contains(s.rows[22], "<F2>")) << s.rows[22];
  EXPECT_EQ(ShotCount(), 4);  // the menu, the screen twice, the menu
  EXPECT_EQ(MasterPath(), "C:\\LB;C:\\DOS;C:\\UTIL");
}

TEST_F(TrailmapAdd, WithNoPathTheSubPathBecomesThePathAndF2IsOffered) {
  ASSERT_EQ(m.Lbdos({"cd", "C:\\DOS"}).status, 0);
  SetPath(std::nullopt);
  ProcessResult r = RunMenus(R"("a" "C:\\UTIL" Enter Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  Snapshot s = AddScreen();
  EXPECT_GE(s.RowWith("No Path"), 0);
  EXPECT_TRUE(Contains(s.rows[10], " SubPaths   0   Path Length    0  Largest SubPath   0"))
      << s.rows[10];
  EXPECT_TRUE(Contains(s.rows[22], "<F2> Current")) << s.rows[22];
  EXPECT_EQ(MasterPath(), "C:\\UTIL");
}

struct WidthCase {
  int path_length;
  int field_width;  // 0: the screen does not open
};
void PrintTo(const WidthCase& c, std::ostream* os) {
  *os << c.path_length;
}

class TrailmapAddWidth : public TrailmapAdd, public ::testing::WithParamInterface<WidthCase> {};

// The field leaves room for the path's 127 characters.
TEST_P(TrailmapAddWidth, FieldWidthFollowsThePathLength) {
  const WidthCase& c = GetParam();
  const std::string path = MakePathOfLength(c.path_length);
  SetPath(path);
  ProcessResult r = RunMenus(R"("a" Esc Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  Snapshot s = Shot(2);
  if (c.field_width == 0) {
    EXPECT_GE(s.RowWith("Insufficient  Operating System  Path  Variable Space free"), 0);
    EXPECT_GE(s.RowWith("Remove an existing portion of the Path to allow addition."), 0);
    EXPECT_LT(s.RowWith(" SubPath "), 0);
  } else {
    EXPECT_EQ(FieldWidth(s), c.field_width);
    EXPECT_EQ(s.At(5, 14, 3), " :\\");
  }
  EXPECT_EQ(MasterPath(), path);
}

INSTANTIATE_TEST_SUITE_P(PathLengths, TrailmapAddWidth,
                         ::testing::Values(WidthCase{65, 62}, WidthCase{66, 60}, WidthCase{123, 3},
                                           WidthCase{124, 0}),
                         [](const auto& p) { return std::to_string(p.param.path_length); });

}  // namespace
}  // namespace lb::scenario
