// TRAILMAP's path screens on every screen size the machine offers them on (25, 43 and 50 rows;
// 80 and 132 columns) and on a monochrome adapter: one key script walks through the add
// screen, the delete pick list, the view, the default-path editor and the select menu, and the
// snapshots show each laid out by the screen's size.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "tests/scenario/trailmap_scenario.h"

namespace lb::scenario {
namespace {

enum class Mono { No, Adapter, Forced };  // a monochrome adapter, or the set-up's option
struct SizeCase {
  const char* name;
  int columns, rows;
  Mono mono;
};
void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.name;
}

class TrailmapScreenSizes : public TrailmapScreens,
                            public ::testing::WithParamInterface<SizeCase> {};

TEST_P(TrailmapScreenSizes, EachScreenIsLaidOutByTheScreensSize) {
  const SizeCase& c = GetParam();
  const int W = c.columns, H = c.rows, M = H / 2;
  ASSERT_EQ(m.Lbdos({"set", "screen", std::to_string(W) + "x" + std::to_string(H)}).status, 0);
  if (c.mono == Mono::Adapter) {
    ASSERT_EQ(m.Lbdos({"set", "adapter", "mono"}).status, 0);
  }
  if (c.mono == Mono::Forced) {
    WriteFile(m.Drive('C') / "LB" / "LBCFG.DAT", "TRAILMAP\r\nFALSE\r\nTRUE\r\nTRUE\r\nEND\r\n");
  }
  ASSERT_EQ(m.Lbdos({"env", "set", "TRAILMAP", "C:\\LB\\"}).status, 0);
  // Longer than a row of the 80-column screens, shorter than one of 132 columns.
  const std::string path = MakePathOfLength(90);
  SetPath(path);

  ProcessResult r = RunMenus(R"("a" Esc "d" Esc "v" "x" "f" Esc "m" Esc Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  ASSERT_EQ(ShotCount(), 11);
  const bool wide = W >= 132;

  // The add screen (rows of the window count from the screen's row 2: the 0-based rows here).
  Snapshot s = Shot(2);
  ASSERT_EQ(int(s.rows.size()), H);
  EXPECT_EQ(s.At(M - 7, 3, 9), " SubPath ");
  EXPECT_EQ(s.ColumnOf(M - 2, " SubPaths "), W / 2 - 24);
  EXPECT_EQ(s.ColumnOf(M - 2, " Largest SubPath "), W / 2 + 9);
  EXPECT_EQ(s.ColumnOf(M + 1, "\u2193 Current Path \u2193"), W / 2 - 7);
  EXPECT_TRUE(Contains(s.rows[std::size_t(H - 3)], "<Enter> Accept data  <Esc> Exit"));
  if (wide) {
    // The whole path on one row, centred; no second row, no mark.
    EXPECT_EQ(s.ColumnOf(M + 3, path), 4 + (W - 5 - 90) / 2) << s.rows[std::size_t(M + 3)];
    EXPECT_EQ(s.At(M + 4, 4, 10), std::string(10, ' '));
    EXPECT_LT(s.RowWith("+"), 0);
  } else {
    EXPECT_EQ(s.At(M + 3, 4, W - 5), path.substr(0, std::size_t(W - 5)));
    EXPECT_EQ(s.At(M + 4, 4, 90 - (W - 5)), path.substr(std::size_t(W - 5)));
    EXPECT_EQ(s.At(M + 2, W - 2), "+");
  }

  // The pick list of the sub-paths (all short: three columns), the path under it.
  s = Shot(4);
  EXPECT_GE(s.RowWith(" Select SubPath "), 0);
  EXPECT_EQ(s.ColumnOf(H - 8, "\u2193 Current Path \u2193"), W / 2 - 7);
  EXPECT_TRUE(Contains(s.rows[std::size_t(H - 3)], "<F3> Null Path  <Enter> Accept data"));

  // The view: 9 rows for a path that needs two, 8 when it fits.
  s = Shot(6);
  EXPECT_TRUE(Contains(s.rows[std::size_t(M - 5)], " Hit Any Key Exit ")) << s.rows[M - 5];
  EXPECT_TRUE(Contains(s.rows[std::size_t(M - 3)], " Current Path ")) << s.rows[M - 3];
  const int stats = wide ? M + 1 : M + 2;
  EXPECT_TRUE(Contains(s.rows[std::size_t(stats)], "SubPaths"));
  EXPECT_EQ(s.At(wide ? M + 3 : M + 4, 1), "\u255a");  // the window's last row
  EXPECT_EQ(s.At(M - 1, W - 1), wide ? " " : "+");

  // The default-path editor: its lines about the edit row H/2 - 2.
  s = Shot(8);
  EXPECT_EQ(s.ColumnOf(M - 4, "Editing Default Path."), 3);
  EXPECT_EQ(s.ColumnOf(M - 3, "Hit <ENTER> when finished editing"), 3);
  EXPECT_EQ(s.ColumnOf(M + 1, "\u2193 Current Path \u2193"), W / 2 - 7);
  EXPECT_TRUE(Contains(s.rows[std::size_t(H - 3)], "<F2> Current Path  <F3> Null Path"));

  // The select menu: each value level with its item.
  s = Shot(10);
  for (int n = 1; n <= 7; ++n) {
    const int row = 1 + (H > 25 ? 5 * n : 3 * n - 1);
    EXPECT_EQ(s.ColumnOf(row, "Select Path " + std::to_string(n)), 6) << n;
    EXPECT_EQ(s.ColumnOf(row, "No Path"), 25) << n;
  }

  if (c.mono != Mono::No) {
    // Greys only; the overflow mark's own grey comes with the set-up's option (without it the
    // mark keeps its colour attribute, which a monochrome adapter shows as a blinking "+").
    const int mark = c.mono == Mono::Forced ? 0x87 : 0x97;
    EXPECT_EQ(Shot(2).Attr(M + 2, W - 2), mark);
    const std::set<int> greys = {0x07, 0x08, 0x0F, 0x70, 0x78, 0x7F, mark};
    for (int n = 1; n <= 11; ++n) {
      s = Shot(n);
      for (std::size_t row = 0; row < s.attrs.size(); ++row)
        for (std::size_t col = 0; col < s.attrs[row].size(); ++col)
          ASSERT_TRUE(greys.contains(s.attrs[row][col]))
              << n << ": " << row << "," << col << " " << s.attrs[row][col];
    }
  }
  EXPECT_EQ(MasterPath(), path);
}

const SizeCase kSizes[] = {
    {"Colour80x25", 80, 25, Mono::No},         {"Colour80x43", 80, 43, Mono::No},
    {"Colour80x50", 80, 50, Mono::No},         {"Colour132x25", 132, 25, Mono::No},
    {"Colour132x43", 132, 43, Mono::No},       {"MonoAdapter80x25", 80, 25, Mono::Adapter},
    {"MonoOption80x50", 80, 50, Mono::Forced},
};

INSTANTIATE_TEST_SUITE_P(Sizes, TrailmapScreenSizes, ::testing::ValuesIn(kSizes),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace lb::scenario
