// PageKick's banner on the screen: drawn at the cursor's row from column 1 over what stands
// there, centred for the screen's width, with the cursor moved on past it.
#include "driveutil/pagekick/form_feed.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/screen.h"
#include "kit/strings.h"
#include "runtime/printer.h"
#include "runtime/system.h"
#include "tests/kit/kit_fixture.h"

namespace lb::driveutil::pagekick {
namespace {

using kit::testing::KitTest;

class PageKickBanner : public KitTest {
 protected:
  // A screen of `columns` with "old text" from column 1 and the cursor at `row`, column 30,
  // as an earlier program might have left it; then PageKick's run to its end.
  void RunAt(int columns, int row) {
    StartMachine([columns](platform::MachineConfig& c) { c.video.columns = columns; },
                 [row] {
                   for (int r = 1; r <= 25; ++r)
                     kit::PutTextAt("old text on row " + std::to_string(r), r, 1, 0x07);
                   kit::PlaceCursorOnScreen(row, 30);
                 },
                 {.keep_dos_break = true, .mouse = false});
    runtime::PrinterUnitStart();
    EXPECT_THROW(EjectPrinterPage(), runtime::HaltSignal);
    EXPECT_EQ(runtime::ProgramExitCode, 0);
  }
  static std::string Rule(int columns) { return std::string(std::size_t(columns), '\xC4'); }
};

TEST_F(PageKickBanner, OverwritesTheCursorsRowAndTheRowsBelowIt) {
  for (int columns : {80, 132}) {
    SCOPED_TRACE(columns);
    RunAt(columns, 10);
    const int lead = columns == 80 ? 21 : 47;  // text from column 22, or 48
    EXPECT_EQ(Row(9).substr(0, 15), "old text on row");
    EXPECT_EQ(Row(10), Rule(columns));
    EXPECT_EQ(Row(11), std::string(std::size_t(lead), ' ') +
                           kit::BlankPadRight("Thank You for using...", columns - lead));
    EXPECT_EQ(Row(12),
              std::string(std::size_t(lead), ' ') +
                  kit::BlankPadRight("Lanternbrook PageKick (TM) Form Feeder", columns - lead));
    EXPECT_EQ(Row(13), Rule(columns));
    EXPECT_EQ(Row(14).substr(0, 18), "old text on row 14");
    for (int r = 10; r <= 13; ++r)
      for (int c = 1; c <= columns; ++c) ASSERT_EQ(AttrAt(r, c), 0x0B) << r << "," << c;
    EXPECT_EQ(kit::CursorRowOnScreen(), 14);
    EXPECT_EQ(kit::CursorColOnScreen(), 1);
  }
}

TEST_F(PageKickBanner, OnTheLastRowTheScreenScrollsUnderIt) {
  RunAt(80, 25);
  EXPECT_EQ(Row(21), Rule(80));
  EXPECT_EQ(Row(22).substr(21, 22), "Thank You for using...");
  EXPECT_EQ(Row(24), Rule(80));
  EXPECT_EQ(Row(25), std::string(80, ' '));
  EXPECT_EQ(Row(20).substr(0, 18), "old text on row 24");
  EXPECT_EQ(kit::CursorRowOnScreen(), 25);
}

}  // namespace
}  // namespace lb::driveutil::pagekick
