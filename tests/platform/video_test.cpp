#include "platform/video.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/guest.h"
#include "tests/support/temp_machine.h"

namespace lb::platform::video {
namespace {

BiosData& Bda() {
  return mem().At<BiosData>(kBiosDataSeg);
}

TEST(Video, SetTextModeShouldSetTheBiosDataArea) {
  struct Case {
    std::uint8_t mode;
    int columns, rows;
    Segment segment;
    std::uint16_t equipment_video_bits;  // bits 4-5: 11b mono, 10b 80-column colour, 01b 40
    std::uint8_t cursor_start;
  };
  const Case cases[] = {
      {3, 80, 25, kColorVideoSeg, 0x20, 0x06}, {3, 132, 50, kColorVideoSeg, 0x20, 0x06},
      {1, 40, 25, kColorVideoSeg, 0x10, 0x06}, {7, 80, 25, kMonoVideoSeg, 0x30, 0x0B},
      {3, 80, 43, kColorVideoSeg, 0x20, 0x06},
  };
  lb::testing::TempMachine m;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.mode) << " " << c.columns << "x" << c.rows);
    SetCursor(5, 7);
    SetTextMode(c.mode, c.columns, c.rows);
    EXPECT_EQ(Mode(), c.mode);
    EXPECT_EQ(Columns(), c.columns);
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(Bda().video_rows_minus1, c.rows - 1);
    EXPECT_EQ(VideoSegment(), c.segment);
    EXPECT_EQ(Bda().equipment & 0x30, c.equipment_video_bits);
    EXPECT_EQ(CursorRow(), 0);
    EXPECT_EQ(CursorCol(), 0);
    EXPECT_EQ(CursorStartLine(), c.cursor_start);
    EXPECT_TRUE(CursorVisible());
    EXPECT_EQ(GetCell(c.rows - 1, c.columns - 1), (Cell{' ', 0x07}));
  }
}

TEST(Video, ShouldRefuseTextModesThatDoNotFit) {
  lb::testing::TempMachine m;
  SetTextMode(3, 80, 25);
  for (auto [cols, rows] : {std::pair{39, 25}, {133, 25}, {80, 11}, {132, 125}})
    EXPECT_THROW(SetTextMode(3, cols, rows), std::invalid_argument) << cols << "x" << rows;
  EXPECT_EQ(Columns(), 80);
}

TEST(Video, CellsShouldLieInVideoMemoryTwoBytesEach) {
  lb::testing::TempMachine m;
  SetTextMode(3, 80, 25);
  PutCell(2, 3, Cell{0xCD, 0x1F});
  // Cell (row, col) is at offset (row * columns + col) * 2: character, then attribute.
  EXPECT_EQ(mem().Byte(kColorVideoSeg, (2 * 80 + 3) * 2), 0xCD);
  EXPECT_EQ(mem().Byte(kColorVideoSeg, (2 * 80 + 3) * 2 + 1), 0x1F);
  EXPECT_EQ(GetCell(2, 3), (Cell{0xCD, 0x1F}));
  const std::uint8_t beyond = mem().Byte(kColorVideoSeg, 80 * 25 * 2);
  PutCell(25, 0, Cell{'x', 0x07});  // off the screen: ignored
  PutCell(0, 80, Cell{'x', 0x07});
  EXPECT_EQ(GetCell(25, 0), Cell{});
  EXPECT_EQ(mem().Byte(kColorVideoSeg, 80 * 25 * 2), beyond);
  EXPECT_EQ(GetCell(1, 0), Cell{});

  SetTextMode(7, 80, 25);
  PutCell(0, 1, Cell{'M', 0x70});
  EXPECT_EQ(mem().Byte(kMonoVideoSeg, 2), 'M');
}

// A run of cells keeps to its row: the part off the screen is not written and reads blank.
TEST(Video, RunsOfCellsShouldKeepToTheirRow) {
  lb::testing::TempMachine m;
  SetTextMode(3, 80, 25);
  const struct {
    int row, col;
    std::string expect;  // the cells of columns col to col + 3 that are on the screen
  } cases[] = {
      {3, 10, "abcd"}, {3, 78, "ab"}, {3, -2, "cd"}, {24, 0, "abcd"}, {25, 0, ""}, {-1, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.row << "," << c.col);
    for (int r = 0; r < 25; ++r) FillCells(r, 0, 80, Cell{'.', 0x07});
    PutChars(c.row, c.col, "abcd", 0x1E);
    int written = 0;
    for (int r = 0; r < 25; ++r)
      for (int col = 0; col < 80; ++col) written += GetCell(r, col).ch != '.';
    EXPECT_EQ(written, int(c.expect.size()));
    const std::size_t skipped = c.col < 0 ? std::size_t(-c.col) : 0;
    for (std::size_t k = 0; k < c.expect.size(); ++k)
      EXPECT_EQ(GetCell(c.row, c.col + int(skipped + k)), (Cell{std::uint8_t(c.expect[k]), 0x1E}));
    Cell read[4];
    GetCells(c.row, c.col, read);
    for (std::size_t k = 0; k < 4; ++k) {
      const bool on = k >= skipped && k < skipped + c.expect.size();
      EXPECT_EQ(read[k], (on ? Cell{std::uint8_t("abcd"[k]), 0x1E} : Cell{})) << k;
    }
  }
  const Cell cells[] = {{'x', 0x70}, {'y', 0x71}};
  PutCells(5, 79, cells);
  EXPECT_EQ(GetCell(5, 79), (Cell{'x', 0x70}));
  EXPECT_EQ(GetCell(6, 0), (Cell{'.', 0x07}));
}

// Each call reads the screen's size and segment from the BIOS data as it stands, so a program
// that changes them itself between calls has its next write land where the new mode puts it.
TEST(Video, RunsOfCellsShouldFollowTheBiosDataAsItStands) {
  lb::testing::TempMachine m;
  SetTextMode(3, 80, 25);
  PutChars(1, 0, "A", 0x07);
  EXPECT_EQ(mem().Byte(kColorVideoSeg, 80 * 2), 'A');
  Bda().video_columns = 40;
  PutChars(1, 0, "B", 0x07);
  EXPECT_EQ(mem().Byte(kColorVideoSeg, 40 * 2), 'B');
  PutChars(0, 45, "C", 0x07);  // past the new row's end
  EXPECT_NE(mem().Byte(kColorVideoSeg, 45 * 2), 'C');
  Bda().video_rows_minus1 = 9;
  PutChars(10, 0, "D", 0x07);  // below the new last row
  EXPECT_NE(mem().Byte(kColorVideoSeg, 400 * 2), 'D');
  Bda().video_mode = 7;
  PutChars(0, 1, "E", 0x07);
  EXPECT_EQ(mem().Byte(kMonoVideoSeg, 2), 'E');
  Cell read[1];
  GetCells(0, 1, read);
  EXPECT_EQ(read[0], (Cell{'E', 0x07}));
}

// A scroll of a rectangle moves its rows up by one and blanks its bottom row; the cells beside
// it stay, and the part of it off the screen is left out.
TEST(Video, ScrollShouldMoveARectangleUpByOneRow) {
  lb::testing::TempMachine m;
  SetTextMode(3, 80, 25);
  auto mark = [](int r, int c) { return Cell{std::uint8_t('A' + (r * 7 + c) % 26), 0x1E}; };
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) PutCell(r, c, mark(r, c));
  ScrollUp(2, 10, 5, 19, Cell{' ', 0x4F});
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      const bool inside = r >= 2 && r <= 5 && c >= 10 && c <= 19;
      const Cell want = !inside ? mark(r, c) : r == 5 ? Cell{' ', 0x4F} : mark(r + 1, c);
      ASSERT_EQ(GetCell(r, c), want) << r << "," << c;
    }
  ScrollUp(23, 70, 40, 99, Cell{'.', 0x07});  // clipped to rows 23-24, columns 70-79
  EXPECT_EQ(GetCell(23, 75), mark(24, 75));
  EXPECT_EQ(GetCell(24, 79), (Cell{'.', 0x07}));
  EXPECT_EQ(GetCell(24, 69), mark(24, 69));
  // Whole rows: the rows above and below the rectangle stay.
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) PutCell(r, c, mark(r, c));
  ScrollUp(3, 0, 20, 79, Cell{' ', 0x1F});
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      const bool inside = r >= 3 && r <= 20;
      const Cell want = !inside ? mark(r, c) : r == 20 ? Cell{' ', 0x1F} : mark(r + 1, c);
      ASSERT_EQ(GetCell(r, c), want) << r << "," << c;
    }
}

TEST(Video, CursorShouldLiveInTheBiosDataArea) {
  lb::testing::TempMachine m;
  SetTextMode(3, 80, 25);
  SetCursor(24, 79);
  EXPECT_EQ(std::uint16_t(Bda().cursor_pos[0]), 0x184F);  // high byte row, low byte column
  SetCursorShape(0x20, 0x07);                             // start line bit 5: no cursor
  EXPECT_FALSE(CursorVisible());
  SetCursorShape(0x06, 0x07);
  EXPECT_TRUE(CursorVisible());
  EXPECT_EQ(Bda().cursor_start_line, 0x06);
  EXPECT_EQ(Bda().cursor_end_line, 0x07);
}

// Retrace bit 7 of 3BAh over four reads.
int RetraceChanges() {
  std::uint8_t last = InPort(0x3BA) & 0x80;
  int changes = 0;
  for (int i = 0; i < 4; ++i) {
    std::uint8_t now = InPort(0x3BA) & 0x80;
    if (now != last) ++changes;
    last = now;
  }
  return changes;
}

// The light pen: cleared latch reads 0; a strobe latches an address.
bool LatchWorks() {
  OutPort(0x3BB, 0);
  OutPort(0x3B4, 0x10);
  int before = InPort(0x3B5) << 8;
  OutPort(0x3B4, 0x11);
  before |= InPort(0x3B5);
  OutPort(0x3B9, 0);
  OutPort(0x3B4, 0x10);
  int after = InPort(0x3B5) << 8;
  OutPort(0x3B4, 0x11);
  after |= InPort(0x3B5);
  bool set = (InPort(0x3BA) & 0x02) != 0;
  OutPort(0x3BB, 0);
  return before == 0 && after != 0 && set;
}

TEST(Video, MonochromePortsShouldShowTheCardsBehaviour) {
  struct Case {
    AdapterKind adapter;
    bool retrace, light_pen, graphics;
    bool toggles, latch, shows_graphics;
    std::uint8_t status_without_toggle;
  };
  const Case cases[] = {
      {AdapterKind::Hercules, true, true, true, true, true, true, 0},
      {AdapterKind::Hercules, true, false, false, true, false, false, 0},
      {AdapterKind::Hercules, false, true, false, false, true, false, 0},
      {AdapterKind::Monochrome, true, true, false, false, true, false, 0},
      {AdapterKind::Vga, true, true, true, false, false, false, 0xFF},
      {AdapterKind::Cga, true, true, true, false, false, false, 0xFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.adapter) << " retrace " << c.retrace << " pen "
                                      << c.light_pen << " graphics " << c.graphics);
    lb::testing::TempMachine m([&](MachineConfig& cfg) {
      cfg.video.adapter = c.adapter;
      cfg.video.herc_retrace = c.retrace;
      cfg.video.herc_light_pen = c.light_pen;
      cfg.video.herc_graphics = c.graphics;
    });
    EXPECT_EQ(Adapter(), c.adapter);
    EXPECT_EQ(RetraceChanges() > 0, c.toggles);
    EXPECT_EQ(PortBitsChange(0x3BA, 0x80, 0x8000), c.toggles);  // a poll answers the same
    EXPECT_FALSE(PortBitsChange(0x3B8, 0xFF, 0x8000));
    if (!c.toggles) {
      EXPECT_EQ(InPort(0x3BA), c.status_without_toggle);
    }
    EXPECT_EQ(LatchWorks(), c.latch);
    // Only the Hercules card reads its mode back; elsewhere 3B8h is write-only or absent.
    if (c.adapter == AdapterKind::Hercules) {
      EXPECT_EQ((InPort(0x3B8) & 0x02) != 0, c.shows_graphics);
    } else {
      EXPECT_EQ(InPort(0x3B8), 0xFF);
    }
  }
}

TEST(Video, SwitchingTheHerculesCardToTextShouldBeKept) {
  lb::testing::TempMachine m([](MachineConfig& c) {
    c.video.adapter = AdapterKind::Hercules;
    c.video.herc_graphics = true;
  });
  EXPECT_EQ(HerculesModeControl() & 0x02, 0x02);
  OutPort(0x3BF, 0x00);  // configuration: graphics off
  OutPort(0x3B8, 0x28);  // text, video on, blink, page 0
  EXPECT_EQ(InPort(0x3B8), 0x28);
  EXPECT_FALSE(machine().config.video.herc_graphics);
  EXPECT_EQ(HerculesModeControl(), 0x28);
  EXPECT_EQ(HerculesConfig(), 0x00);
}

TEST(Video, OtherPortsShouldReadFF) {
  lb::testing::TempMachine m([](MachineConfig& c) { c.video.adapter = AdapterKind::Hercules; });
  EXPECT_EQ(InPort(0x3D4), 0xFF);
  EXPECT_EQ(InPort(0x3BC), 0xFF);
}

TEST(Video, BellShouldCount) {
  lb::testing::TempMachine m;
  int before = BellCount();
  Bell();
  Bell();
  EXPECT_EQ(BellCount(), before + 2);
}

TEST(Video, BellsShouldBeKeptInTheFileLbBellsNames) {
  lb::testing::TempMachine m;
  const std::filesystem::path file = m.folder / "bells";
  ::setenv("LB_BELLS", file.c_str(), 1);
  Bell();
  Bell();
  Bell();
  ::unsetenv("LB_BELLS");
  Bell();
  EXPECT_EQ(std::filesystem::file_size(file), 3u);
}

}  // namespace
}  // namespace lb::platform::video
