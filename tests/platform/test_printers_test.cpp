// What a failed expectation prints for the machine's values: a screen names its first
// differing cell and that row as text, cells, far pointers and key words read as such.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/video.h"
#include "tests/support/printers.h"
#include "tests/support/screen_image.h"
#include "tests/support/temp_machine.h"

namespace lb::testing {
namespace {

using platform::video::Cell;

TEST(TestPrinters, AScreenComparedNamesTheFirstDifferingCellAndItsRow) {
  TempMachine tm;
  platform::video::SetTextMode(3, 80, 25);
  for (int c = 0; c < 5; ++c) platform::video::PutCell(2, c, Cell{std::uint8_t("hello"[c]), 0x07});
  const ScreenImage before = TakeScreen();
  platform::video::PutCell(2, 4, Cell{'p', 0x1F});
  platform::video::PutCell(2, 6, Cell{0xCD, 0x07});
  const ScreenImage after = TakeScreen();
  EXPECT_FALSE(after == before);
  const std::string printed = ::testing::PrintToString(after);
  EXPECT_NE(printed.find("80x25 screen, first differing cell at row 3 column 5: 'p' 1Fh"),
            std::string::npos)
      << printed;
  EXPECT_NE(printed.find("row 3: |hellp . "), std::string::npos) << printed;
  EXPECT_NE(::testing::PrintToString(before).find("'o' 07h"), std::string::npos);
  EXPECT_TRUE(TakeScreen() == after);
  // Alone, or after an equal comparison, a screen prints all its rows.
  const std::string whole = ::testing::PrintToString(after);
  EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 25) << whole;
}

TEST(TestPrinters, CellsPointersAndKeysReadAsSuch) {
  EXPECT_EQ(::testing::PrintToString(Cell{'A', 0x1F}), "'A' 1Fh");
  EXPECT_EQ(::testing::PrintToString(Cell{0xC9, 0x70}), "C9h/70h");
  EXPECT_EQ(::testing::PrintToString(platform::FarPtr{0x0801, 0x002C}), "0801:002C");
  EXPECT_EQ(::testing::PrintToString(KeyPress{0x1C0D}), "Enter (1C0Dh)");
  EXPECT_EQ(::testing::PrintToString(KeyPress{0x1E61}), "\"a\" (1E61h)");
  EXPECT_EQ(::testing::PrintToString(KeyPress{0x2D00}), "Alt-X (2D00h)");
  EXPECT_EQ(::testing::PrintToString(KeyPress{0x0000}), "Ctrl-Break (0000h)");
}

}  // namespace
}  // namespace lb::testing
