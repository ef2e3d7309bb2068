/*
 * Writes to the simulated text screen through the kit and reads the cells back, then restarts the
 * machine with other adapters, sizes and mouse settings to check what the kit makes of them. Kit
 * positions count from 1 and go row first, while a Rect goes column first. The platform's video
 * calls and the window edges count from 0, so one cell can appear here under different numbers.
 */
#include "kit/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/mouse.h"
#include "kit/window.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos_system.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "runtime/system.h"
#include "tests/kit/kit_fixture.h"

namespace lb::kit {
namespace {

namespace video = platform::video;

class ScreenTest : public testing::KitTest {};

TEST_F(ScreenTest, PutTextAtWritesCharactersAndAttributesWithoutMovingTheCursor) {
  PlaceCursorOnScreen(7, 9);
  PutTextAt("No Path", 12, 2, 0x1F);
  EXPECT_EQ(Text(12, 2, 7), "No Path");
  EXPECT_EQ(AttrAt(12, 2), 0x1F);
  EXPECT_EQ(AttrAt(12, 8), 0x1F);
  EXPECT_EQ(CursorRowOnScreen(), 7);
  EXPECT_EQ(CursorColOnScreen(), 9);
}

TEST_F(ScreenTest, DirectWritesRunThroughConsecutiveCellsAndStopAtTheBufferEnds) {
  struct Case {
    int row, col;
    int expect_row, expect_col;  // where the first character lands
  };
  // The screen is one run of cells, with a place at (row - 1) * 80 + col - 1. Row 5, column 0
  // gives 319, which is row 4, column 80.
  const Case cases[] = {
      {5, 79, 5, 79},  // "ab" on row 5, "cd" on row 6
      {5, 0, 4, 80},   // column 0 is the last cell of the row before
      {1, 1, 1, 1},
  };
  for (const auto& c : cases) {
    // Setting the mode blanks the screen, so text from the case before can't satisfy the check.
    video::SetTextMode(3, 80, 25);
    PutTextAt("abcd", c.row, c.col, 0x4E);
    EXPECT_EQ(CellAt(c.expect_row, c.expect_col), (Cell{'a', 0x4E})) << c.row << "," << c.col;
  }
  video::SetTextMode(3, 80, 25);
  PutTextAt("abcd", 5, 79, 0x4E);
  EXPECT_EQ(Text(6, 1, 2), "cd");
  // Past the last cell nothing is written, and nothing wraps to the top.
  PutTextAt("wxyz", 25, 79, 0x07);
  EXPECT_EQ(Text(25, 79, 2), "wx");
  EXPECT_EQ(CharAt(1, 1), ' ');
  PutTextAt("wxyz", 1, -1, 0x07);
  EXPECT_EQ(Text(1, 1, 2), "yz");
}

TEST_F(ScreenTest, GetTextAtReadsCharactersOnlyAndBlanksOffTheScreen) {
  PutTextAt(std::string(80, char(0xC4)), 3, 1, 0x0B);
  EXPECT_EQ(GetTextAt(3, 1, 80), std::string(80, char(0xC4)));
  PutTextAt("\x19 Current Path \x19", 4, 5, 0x1F);
  EXPECT_EQ(GetTextAt(4, 5, 16), "\x19 Current Path \x19");
  EXPECT_EQ(GetTextAt(0, 1, 80), std::string(80, ' '));  // the row above row 1
}

TEST_F(ScreenTest, PutTextCenteredStartsAtHalfTheWidthLessHalfTheLength) {
  struct Case {
    std::string text;
    int col;
  };
  // The column is 41 less half the length, rounded down: 16 characters give 33, 3 give 40 and 43
  // give 20.
  const Case cases[] = {{" Strike any key ", 33}, {"abc", 40}, {std::string(43, 'x'), 20}};
  for (const auto& c : cases) {
    video::SetTextMode(3, 80, 25);
    PutTextCentered(12, c.text, 0x1F, Coords::Screen);
    EXPECT_EQ(Text(12, c.col, int(c.text.size())), c.text);
    EXPECT_EQ(CharAt(12, c.col - 1), ' ');
  }
  // In window rows: row 4 of a window whose interior starts on screen row 9.
  WindowHandle w;
  ASSERT_TRUE(DefineTextWindow(w, 1, 8, 80, 16, true, true, true, 0x1F, 0x1F, 0x1F, ""));
  ASSERT_TRUE(ShowTextWindow(*w));
  // Window row 4 is screen row 9 + 3 = 12. Centring three characters in the 78 columns inside the
  // frame gives window column 39, which is screen column 40.
  PutTextCentered(4, "abc", 0x1F);
  EXPECT_EQ(Text(12, 40, 3), "abc");
  DestroyTextWindow(w);
}

TEST_F(ScreenTest, PutTextInWindowIsNotClippedAtTheWindowsRightEdge) {
  WindowHandle w;
  ASSERT_TRUE(DefineTextWindow(w, 1, 1, 80, 24, true, true, true, 0x1F, 0x1F, 0x1F, ""));
  ASSERT_TRUE(ShowTextWindow(*w));
  const WindowEdge tl = WindowTopLeft(), br = WindowBottomRight();
  // With the edges one column further in, window column 1 is screen column 3 and the right edge is
  // 78. Window column 77 is then screen column 79, past that edge.
  SetWindowEdges({tl.col + 1, tl.row}, {br.col - 1, br.row});
  PutTextInWindow("+", 5, 80 - 3, 0x97);  // the last column inside the frame
  EXPECT_EQ(CellAt(6, 79), (Cell{'+', 0x97}));
  PutTextInWindow("xyz", 2, 76, 0x07);  // runs over the narrowed edge and the frame
  EXPECT_EQ(Text(3, 78, 3), "xyz");
  DestroyTextWindow(w);
}

TEST_F(ScreenTest, SaveAndRestoreScreenRectCopyCharactersAndAttributes) {
  FillPattern();
  const auto before = Screen();
  std::vector<Cell> buffer(80 * 25);
  SaveScreenRect(Rect{1, 1, 80, 25}, buffer);
  video::SetTextMode(3, 80, 25);
  RestoreScreenRect(Rect{1, 1, 80, 25}, buffer);
  EXPECT_EQ(Screen(), before);
  std::vector<Cell> part(3 * 2);
  SaveScreenRect(Rect{10, 4, 12, 5}, part);
  // The buffer is filled row by row: with three columns and two rows, cell 0 is the top left and
  // cell 5 the bottom right.
  EXPECT_EQ(part[0], before.At(4, 10));
  EXPECT_EQ(part[5], before.At(5, 12));
}

TEST_F(ScreenTest, RunsOfCellsGoThroughConsecutiveCellsAsDirectWritesDo) {
  const std::vector<Cell> run = {{'a', 0x1E}, {'b', 0x2E}, {'c', 0x3E}, {'d', 0x4E}};
  // Serves twice: as a cleared cell on the screen, and as what GetCellsAt hands back for a place
  // off it.
  const Cell off{' ', 0x07};
  const struct {
    int row, col;
    std::vector<Pos> at;  // where each cell of the run lies; {0, 0}: off the screen
  } cases[] = {
      {5, 79, {{5, 79}, {5, 80}, {6, 1}, {6, 2}}},
      {5, 0, {{4, 80}, {5, 1}, {5, 2}, {5, 3}}},
      {25, 79, {{25, 79}, {25, 80}, {0, 0}, {0, 0}}},
      {1, -1, {{0, 0}, {0, 0}, {1, 1}, {1, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.row << "," << c.col);
    ClearScreen();
    PutCellsAt(c.row, c.col, run);
    std::vector<Cell> read(run.size());
    GetCellsAt(c.row, c.col, read);
    int written = 0;
    for (std::size_t k = 0; k < run.size(); ++k) {
      const bool on = c.at[k].row != 0;
      written += on;
      if (on) {
        EXPECT_EQ(CellAt(c.at[k].row, c.at[k].col), run[k]) << k;
      }
      EXPECT_EQ(read[k], on ? run[k] : off) << k;
    }
    // Counting over the whole screen catches a cell written outside the listed places, which the
    // loop above would miss.
    int changed = 0;
    for (int r = 1; r <= 25; ++r)
      for (int col = 1; col <= 80; ++col) changed += CellAt(r, col) != off;
    EXPECT_EQ(changed, written);
  }
}

// A rectangle partly off the screen copies the cells on it and leaves the buffer's others; a
// buffer shorter than the rectangle ends the copy.
TEST_F(ScreenTest, ScreenRectsPartlyOffTheScreenCopyOnlyTheirCellsOnIt) {
  FillPattern();
  const auto before = Screen();
  const Cell mark{'#', 0x99};
  std::vector<Cell> corner(4 * 3, mark);
  // Only columns 79 and 80 of rows 24 and 25 exist. The buffer keeps the rectangle's width of 4,
  // so they go to places 0, 1, 4 and 5. Columns 81 and 82 don't run on into the next row, as they
  // would in a run of cells.
  SaveScreenRect(Rect{79, 24, 82, 26}, corner);
  const std::vector<Cell> want = {before.At(24, 79),
                                  before.At(24, 80),
                                  mark,
                                  mark,
                                  before.At(25, 79),
                                  before.At(25, 80),
                                  mark,
                                  mark,
                                  mark,
                                  mark,
                                  mark,
                                  mark};
  EXPECT_EQ(corner, want);
  std::vector<Cell> left(4, mark);
  SaveScreenRect(Rect{-1, 1, 2, 1}, left);
  EXPECT_EQ(left, (std::vector<Cell>{mark, mark, before.At(1, 1), before.At(1, 2)}));
  std::vector<Cell> short_buffer(5, mark);
  SaveScreenRect(Rect{1, 1, 4, 2}, short_buffer);
  EXPECT_EQ(short_buffer[4], before.At(2, 1));

  RestoreScreenRect(Rect{79, 24, 82, 26}, std::vector<Cell>(12, mark));
  RestoreScreenRect(Rect{1, 3, 4, 4}, std::vector<Cell>(5, mark));  // row 4: one cell only
  int changed = 0;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) changed += CellAt(r, c) != before.At(r, c);
  EXPECT_EQ(changed, 4 + 5);
  EXPECT_EQ(CellAt(25, 80), mark);
  EXPECT_EQ(CellAt(4, 1), mark);
  EXPECT_EQ(CellAt(4, 2), before.At(4, 2));
}

TEST_F(ScreenTest, TheStartTakesTheAttributeUnderTheCursorAndSwitchesDosBreakOff) {
  // The second function runs before the kit starts, so the start finds this cell and flag. Video
  // counts from 0: (9, 4) is row 10, column 5 for the kit.
  StartMachine({}, [] {
    platform::dos::SetBreakFlag(true);
    video::PutCell(9, 4, Cell{'x', 0x5A});
    video::SetCursor(9, 4);
  });
  EXPECT_EQ(ActiveTextAttribute, 0x5A);
  EXPECT_EQ(BaseTextAttribute, 0x5A);
  EXPECT_EQ(CursorRowOnScreen(), 10);
  EXPECT_EQ(CursorColOnScreen(), 5);
  EXPECT_FALSE(platform::dos::GetBreakFlag());
  EXPECT_TRUE(BreakCheckFlag);
  ActiveTextAttribute = 0x0B;
  ResetToBaseAttribute();
  EXPECT_EQ(ActiveTextAttribute, 0x5A);

  KitStart page_kick;
  // With keep_dos_break set, the start leaves DOS's flag as it finds it.
  page_kick.keep_dos_break = true;
  page_kick.mouse = false;
  StartMachine(
      {}, [] { platform::dos::SetBreakFlag(true); }, page_kick);
  EXPECT_TRUE(platform::dos::GetBreakFlag());
}

TEST_F(ScreenTest, ConsoleOutputUsesActiveTextAttribute) {
  video::SetCursor(0, 0);
  ActiveTextAttribute = 0x0B;
  ConsoleWrite("Hello");
  EXPECT_EQ(CellAt(1, 1), (Cell{'H', 0x0B}));
  EXPECT_EQ(platform::console::Attribute(), 0x0B);
  // Changing the variable is enough, with no other call: the next write uses the new attribute.
  ActiveTextAttribute = 0x4F;
  ConsoleWriteLn(" world");
  EXPECT_EQ(CellAt(1, 6), (Cell{' ', 0x4F}));
  EXPECT_EQ(CursorRowOnScreen(), 2);
  EXPECT_EQ(CursorColOnScreen(), 1);
}

TEST_F(ScreenTest, CursorShapes) {
  CursorHide();
  EXPECT_FALSE(video::CursorVisible());
  CursorUnderline();
  EXPECT_TRUE(video::CursorVisible());
  EXPECT_EQ(video::CursorStartLine(), 6);
  EXPECT_EQ(video::CursorEndLine(), 7);
}

TEST_F(ScreenTest, PauseMsMovesTheFixedClockWithoutSleeping) {
  const unsigned long before = platform::clock::TotalPausedMs();
  PauseMs(150);
  PauseMs(2500);
  EXPECT_EQ(platform::clock::TotalPausedMs() - before, 2650u);
  EXPECT_EQ(platform::clock::Pauses().back(), 2500u);
}

// One adapter with one forced setting. forced holds a raw byte in which 0xFF means detect, and
// expected_kind is the number DisplayAdapterKind must end with.
struct AdapterCase {
  platform::AdapterKind adapter;
  std::uint8_t forced;
  int expected_kind;
};
// "VgaDetectedAs4", "CgaForced3As3", ...
std::string CaseName(const AdapterCase& c) {
  using platform::AdapterKind;
  std::string name;
  switch (c.adapter) {
    case AdapterKind::Monochrome:
      name = "Mono";
      break;
    case AdapterKind::Hercules:
      name = "Hercules";
      break;
    case AdapterKind::Cga:
      name = "Cga";
      break;
    case AdapterKind::Mcga:
      name = "Mcga";
      break;
    case AdapterKind::Ega:
      name = "Ega";
      break;
    case AdapterKind::Vga:
      name = "Vga";
      break;
  }
  // GoogleTest needs different names within a suite. Without the forced value, the VGA cases for 0
  // and 1 would share a name, as both expect 1.
  name += c.forced == 0xFF ? std::string("Detected") : "Forced" + std::to_string(c.forced);
  return name + "As" + std::to_string(c.expected_kind);
}
// GoogleTest finds this by name and signature and uses it to show the parameter in messages.
void PrintTo(const AdapterCase& c, std::ostream* os) {
  *os << CaseName(c);
}

class AdapterTest : public testing::KitTest, public ::testing::WithParamInterface<AdapterCase> {};

TEST_P(AdapterTest, RefreshVideoStateDetectsOrAppliesTheForcedKind) {
  const AdapterCase c = GetParam();
  StartMachine([&c](platform::MachineConfig& m) { m.video.adapter = c.adapter; });
  // As a signed byte, 0xFF becomes -1, which asks for detection.
  ForcedAdapterKind = DisplayAdapter(std::int8_t(c.forced));
  RefreshVideoState();
  EXPECT_EQ(int(DisplayAdapterKind), c.expected_kind);
  EXPECT_EQ(ScreenColumns, 80);
  EXPECT_EQ(ScreenRows, 25);
}

using platform::AdapterKind;
// Forced 2, 3 and 4 are taken as given, even 4 on a CGA. Forced 0 or 1 gives 1 on a VGA and 0 on a
// monochrome or Hercules card. Forced 5 is out of range and leaves the detected kind.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AdapterTest,
    ::testing::Values(
        AdapterCase{AdapterKind::Vga, 0xFF, 4}, AdapterCase{AdapterKind::Ega, 0xFF, 3},
        AdapterCase{AdapterKind::Mcga, 0xFF, 2}, AdapterCase{AdapterKind::Cga, 0xFF, 1},
        AdapterCase{AdapterKind::Hercules, 0xFF, 0}, AdapterCase{AdapterKind::Monochrome, 0xFF, 0},
        AdapterCase{AdapterKind::Vga, 5, 4}, AdapterCase{AdapterKind::Vga, 2, 2},
        AdapterCase{AdapterKind::Cga, 3, 3}, AdapterCase{AdapterKind::Cga, 4, 4},
        AdapterCase{AdapterKind::Vga, 0, 1}, AdapterCase{AdapterKind::Vga, 1, 1},
        AdapterCase{AdapterKind::Hercules, 1, 0}, AdapterCase{AdapterKind::Monochrome, 0, 0}),
    [](const auto& p) { return CaseName(p.param); });

TEST_F(ScreenTest, ScreenSizeFollowsTheMachine) {
  StartMachine([](platform::MachineConfig& m) {
    m.video.columns = 132;
    m.video.rows = 43;
  });
  EXPECT_EQ(ScreenColumns, 132);
  EXPECT_EQ(ScreenRows, 43);
  // Window edges count from 0 and the starting window covers the screen, so 132 columns end at
  // 131.
  EXPECT_EQ(WindowBottomRight().col, 131);
  EXPECT_EQ(WindowBottomRight().row, 42);
}

TEST_F(ScreenTest, HerculesTestsAnswerFromTheCard) {
  struct Case {
    AdapterKind adapter;
    bool retrace, light_pen, graphics;
    bool has_retrace, latch_works, in_graphics;
  };
  // The VGA case has the three Hercules settings on and still expects no from each test: the
  // adapter decides first.
  const Case cases[] = {
      {AdapterKind::Hercules, true, true, false, true, true, false},
      {AdapterKind::Hercules, true, false, true, true, false, true},
      {AdapterKind::Monochrome, false, false, false, false, false, false},
      {AdapterKind::Vga, true, true, true, false, false, false},
  };
  for (const auto& c : cases) {
    StartMachine([&c](platform::MachineConfig& m) {
      m.video.adapter = c.adapter;
      m.video.herc_retrace = c.retrace;
      m.video.herc_light_pen = c.light_pen;
      m.video.herc_graphics = c.graphics;
    });
    EXPECT_EQ(HasMonoRetraceCard(), c.has_retrace) << int(c.adapter);
    EXPECT_EQ(MonoLightPenLatchWorks(), c.latch_works) << int(c.adapter);
    EXPECT_EQ(MonoCardInGraphics(), c.in_graphics) << int(c.adapter);
    if (c.adapter == AdapterKind::Hercules) {
      // The first case starts in text and the second in graphics; both must end in text with the
      // same control value.
      SwitchHerculesMode();
      EXPECT_FALSE(MonoCardInGraphics());
      EXPECT_EQ(video::HerculesModeControl(), 0x28);
    }
  }
}

TEST_F(ScreenTest, TheMouseUnitConfinesThePointerAndResetsItAtTheEnd) {
  struct Case {
    bool mouse;
    int columns, rows;
    int max_col, max_row;
  };
  // The pointer moves 8 units to a cell and stops at the start of the last one: 79 * 8 = 632, 24 *
  // 8 = 192, 131 * 8 = 1048. Without a mouse the limits stay at 639 and 199.
  const Case cases[] = {
      {true, 80, 25, 632, 192}, {true, 132, 43, 1048, 336}, {false, 80, 25, 639, 199}};
  for (const auto& c : cases) {
    StartMachine([&c](platform::MachineConfig& m) {
      m.mouse = c.mouse;
      m.video.columns = c.columns;
      m.video.rows = c.rows;
    });
    EXPECT_EQ(MousePresent, c.mouse);
    EXPECT_EQ(platform::mouse::GetLimits().max_col, c.max_col);
    EXPECT_EQ(platform::mouse::GetLimits().max_row, c.max_row);
    StartMouseUnit();  // a second start adds no second reset
    // The reset hangs on the exit chain, which is empty once it has run. The limit goes back to
    // 639 after the 132-column screen too.
    runtime::RunExitChain();
    EXPECT_EQ(runtime::ExitChain, nullptr);
    EXPECT_EQ(platform::mouse::GetLimits().max_col, 639);
  }
}

}  // namespace
}  // namespace lb::kit
