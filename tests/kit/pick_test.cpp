/*
 * Runs PickFromList on scripted keys and checks the choice, the command number left in
 * PickLastCommand and the cells on the screen. The item texts come from one shared list that the
 * fixture refills before each test and that some tests replace. To see the list while it is up, a
 * test installs a key reader that stores a picture of the screen before each key, so picture n
 * shows the effect of the first n keys.
 */
#include "kit/pick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "runtime/heap.h"
#include "runtime/system.h"
#include "tests/kit/kit_fixture.h"
#include "tests/kit/screens_seen.h"

namespace lb::kit {
namespace {

// All seven differ, so an attribute alone tells a cell's role: 0x1F plain items, 0x1E more marks,
// 0x1D title, 0x70 highlight, 0x17 and 0x71 alternate items, 0x19 unpickable ones.
constexpr PickColorSet kColors{0x1F, 0x1E, 0x1D, 0x70, 0x17, 0x71, 0x19};

std::vector<std::string> items;
// Item numbers start at 1. Item 0 or one beyond the list makes at() throw, so a stray request
// can't pass unnoticed.
std::string ItemText(std::uint16_t i) {
  return items.at(i - 1);
}

using testing::screens_seen;
using testing::SnapshotThenReadKey;

class PickTest : public testing::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    screens_seen.clear();
    items.clear();
    for (int i = 1; i <= 30; ++i) items.push_back(" C:\\DIR" + std::to_string(i) + " ");
  }
  // One column of items in columns 30..50 from row 3.
  bool Pick(std::string_view script, std::uint16_t& choice, std::uint16_t count = 30) {
    Keys(script);
    return PickFromList(&ItemText, count, Rect{30, 3, 50, 20}, true, kColors, " Select ", choice);
  }
};

TEST_F(PickTest, EnterPicksTheHighlightedItemAndEscLeavesTheChoice) {
  FillPattern();
  const auto before = Screen();
  std::uint16_t choice = 0;
  ASSERT_TRUE(Pick("Down Down Enter", choice));
  EXPECT_EQ(PickLastCommand, 9);
  EXPECT_EQ(choice, 3);
  EXPECT_EQ(Screen(), before);  // the window is gone on return
  // The next pick starts on the last choice.
  ASSERT_TRUE(Pick("Down Esc", choice));
  // Esc returns true as well, so the command number is what tells it from Enter. The highlight had
  // moved to item 4, but choice keeps 3.
  EXPECT_EQ(PickLastCommand, 8);
  EXPECT_EQ(choice, 3);
  EXPECT_EQ(Screen(), before);
}

TEST_F(PickTest, AChoiceOfZeroOrBeyondTheCountStartsOnItemOne) {
  for (std::uint16_t start : {std::uint16_t(0), std::uint16_t(31), std::uint16_t(500)}) {
    std::uint16_t choice = start;
    ASSERT_TRUE(Pick("Enter", choice));
    EXPECT_EQ(choice, 1) << start;
  }
}

TEST_F(PickTest, ALongListScrollsAndShowsItsMoreMarks) {
  PickMostRows = 11;
  PickKeyReader = &SnapshotThenReadKey;
  std::uint16_t choice = 1;
  // Eleven downs reach item 12, one row beyond the first eleven.
  ASSERT_TRUE(Pick("Down Down Down Down Down Down Down Down Down Down Down End Esc", choice));
  // Thirteen keys give thirteen pictures: [0] before any key, [11] after the eleven downs, [12]
  // after End.
  ASSERT_EQ(screens_seen.size(), 13u);
  const auto& first = screens_seen[0];
  // Frame rows 3 and 15 (eleven rows inside), columns 30 and 50.
  EXPECT_EQ(first.At(3, 30).ch, 0xC9);
  EXPECT_EQ(first.At(15, 30).ch, 0xC8);
  EXPECT_EQ(first.Text(3, 36, 8), " Select ");
  EXPECT_EQ(first.At(3, 36).attr, 0x1D);
  EXPECT_EQ(first.Text(4, 31, 8), " C:\\DIR1");
  EXPECT_EQ(first.At(4, 31).attr, 0x70);  // highlighted
  EXPECT_EQ(first.At(5, 31).attr, 0x1F);
  EXPECT_EQ(first.Text(14, 31, 9), " C:\\DIR11");
  EXPECT_EQ(first.At(3, 49).ch, 0xCD);                    // nothing above
  EXPECT_EQ(first.At(15, 49), (Cell{kMoreBelow, 0x1E}));  // more below
  // Reaching item 12 moved the list up by one row, so items 2 to 12 show and both marks appear.
  const auto& scrolled = screens_seen[11];
  EXPECT_EQ(scrolled.Text(4, 31, 8), " C:\\DIR2");
  EXPECT_EQ(scrolled.Text(14, 31, 9), " C:\\DIR12");
  EXPECT_EQ(scrolled.At(14, 31).attr, 0x70);
  EXPECT_EQ(scrolled.At(3, 49), (Cell{kMoreAbove, 0x1E}));
  EXPECT_EQ(scrolled.At(15, 49).ch, kMoreBelow);
  const auto& last = screens_seen[12];
  EXPECT_EQ(last.Text(14, 31, 9), " C:\\DIR30");
  EXPECT_EQ(last.At(15, 49).ch, 0xCD);  // nothing below
  EXPECT_EQ(PickLastCommand, 8);
}

TEST_F(PickTest, TheRowsFollowTheLeastAndMostSettingsNotTheGivenBottom) {
  struct Case {
    int count, columns, least, most, y1;
    Rect expected;
  };
  // Rows are the count divided by the columns, rounded up, then held between least and most, where
  // a most of 0 sets no limit. The bottom is top + rows + 1: ten items in two columns need 5 rows,
  // so 10 + 5 + 1 = 16. A clipped top moves to row 1 first, and the bottom counts from there.
  const Case cases[] = {
      {10, 2, 5, 11, 10, {20, 10, 60, 16}},  // ten items in two columns, rows 10-14 given
      {30, 1, 11, 11, 3, {20, 3, 60, 15}},  {3, 1, 3, 11, 11, {20, 11, 60, 15}},
      {5, 1, 1, 0, 10, {20, 10, 60, 16}},  // the kit's defaults: exactly the items
      {40, 1, 1, 0, 5, {20, 5, 60, 25}},   // no more rows than the screen holds
      {7, 3, 3, 11, -2, {20, 1, 60, 5}},   // a top above row 1 is clipped
  };
  for (const auto& c : cases) {
    PickColumnCount = c.columns;
    PickLeastRows = c.least;
    PickMostRows = c.most;
    EXPECT_EQ(PickListRect(std::uint16_t(c.count), Rect{20, c.y1, 60, c.y1 + 4}, true), c.expected)
        << c.count << " " << c.columns;
  }
}

TEST_F(PickTest, SeveralColumnsRunAcrossThenDown) {
  PickColumnCount = 3;
  PickKeyReader = &SnapshotThenReadKey;
  items = {" A ", " B ", " C ", " D ", " E "};
  std::uint16_t choice = 1;
  // Right goes from item 1 to 2, and Down adds the three columns to reach 5.
  Keys("Right Down Enter");
  ASSERT_TRUE(PickFromList(&ItemText, 5, Rect{11, 5, 41, 9}, true, kColors, "", choice));
  EXPECT_EQ(choice, 5);  // B, then the item below it
  const auto& s = screens_seen[0];
  // 29 inner columns in three columns of nine.
  EXPECT_EQ(s.Text(6, 12, 3), " A ");
  EXPECT_EQ(s.Text(6, 21, 3), " B ");
  EXPECT_EQ(s.Text(6, 30, 3), " C ");
  EXPECT_EQ(s.Text(7, 12, 3), " D ");
  EXPECT_EQ(s.At(8, 11).ch, 0xC8);  // two rows
}

TEST_F(PickTest, UnpickableItemsAreSkippedAndShownInTheirColour) {
  // Item 1 can't take the highlight, so the start moves forward to 3. The second Up finds only
  // items 2 and 1 above, both unpickable, and leaves the highlight in place.
  pick_unit.PickItemKinds = [](std::uint16_t i) {
    return i == 1 || i == 2 || i == 4 ? PickItemKind::Unpickable
           : i == 5                   ? PickItemKind::Alternate
                                      : PickItemKind::Normal;
  };
  PickKeyReader = &SnapshotThenReadKey;
  std::uint16_t choice = 1;
  ASSERT_TRUE(Pick("Down Up Up Enter", choice, 6));
  EXPECT_EQ(choice, 3);  // starts on 3, down to 5, up to 3, stays on 3
  const auto& s = screens_seen[0];
  EXPECT_EQ(s.At(4, 31).attr, 0x19);
  EXPECT_EQ(s.At(6, 31).attr, 0x70);
  EXPECT_EQ(s.At(8, 31).attr, 0x17);
  EXPECT_EQ(screens_seen[1].At(8, 31).attr, 0x71);  // highlighted alternate
  pick_unit.PickItemKinds = nullptr;
}

TEST_F(PickTest, TypeAheadMovesToMatchingItems) {
  items = {" C:\\DOS ", " C:\\UTIL ", " C:\\LB ", " D:\\GAMES ", " C:\\UTIL2 "};
  PickTypeAheadMode = PickTypeAhead::MoveByTyped;
  std::uint16_t choice = 1;
  // The doubled backslash in the script types one. Case and the items' leading blank don't count,
  // and the first of the two UTIL items is taken.
  Keys("\"c:\\\\u\" Enter");
  ASSERT_TRUE(PickFromList(&ItemText, 5, Rect{30, 3, 50, 20}, true, kColors, "", choice));
  EXPECT_EQ(choice, 2);
  // A miss starts again from the next item with the last character.
  Keys("\"cd\" Enter");
  choice = 1;
  ASSERT_TRUE(PickFromList(&ItemText, 5, Rect{30, 3, 50, 20}, true, kColors, "", choice));
  // No item starts with cd, so d is tried alone and finds item 4.
  EXPECT_EQ(choice, 4);
  EXPECT_EQ(PickLastCommand, 9);
}

TEST_F(PickTest, TypeAheadModeFourPicksOnAMatch) {
  items = {"  C:\\", "  C:\\DOS\\", "  D:\\GAMES\\"};
  PickTypeAheadMode = PickTypeAhead::PickByTyped;
  std::uint16_t choice = 1;
  // No item starts with x, so the pick goes on; d matches the start of item 3 and ends the pick
  // without Enter.
  Keys("\"x\" \"d\"");
  ASSERT_TRUE(PickFromList(&ItemText, 3, Rect{1, 10, 80, 14}, true, kColors, "", choice));
  EXPECT_EQ(PickLastCommand, 9);
  EXPECT_EQ(choice, 3);
  EXPECT_EQ(KeysLeft(), 0u);
}

TEST_F(PickTest, ACommandBoundByTheProgramEndsThePick) {
  ASSERT_TRUE(BindPickKey(keys::F2, 16));
  ASSERT_TRUE(BindPickKey(keys::F3, 17));
  std::uint16_t choice = 1;
  ASSERT_TRUE(Pick("Down F3", choice));
  EXPECT_EQ(PickLastCommand, 17);
  ASSERT_TRUE(Pick("F2", choice));
  EXPECT_EQ(PickLastCommand, 16);
  // Command 0 takes the binding away, so F2 no longer ends the pick.
  ASSERT_TRUE(BindPickKey(keys::F2, 0));
  ASSERT_TRUE(Pick("F2 Esc", choice));
  EXPECT_EQ(PickLastCommand, 8);
}

TEST_F(PickTest, WithoutMemoryForItsWindowThePickFailsAndChangesNothing) {
  FillPattern();
  const auto before = Screen();
  lb::testing::HeapTaken full;
  std::uint16_t choice = 2;
  PickLastCommand = 0;
  EXPECT_FALSE(Pick("Enter", choice));
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(PickLastCommand, 0);
  // Enter is still queued: the pick gave up before reading a key.
  EXPECT_EQ(KeysLeft(), 1u);
  EXPECT_EQ(Screen(), before);
}

TEST_F(PickTest, AHaltInsideTheKeyReaderPutsTheScreenBack) {
  FillPattern();
  const auto before = Screen();
  const int layers = LayerCount();
  // The exception leaves from inside the pick, so the window must be taken down during unwinding,
  // not just on the normal return.
  PickKeyReader = []() -> KeyWord { throw runtime::HaltSignal{}; };
  std::uint16_t choice = 1;
  EXPECT_THROW(Pick("", choice), runtime::HaltSignal);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(LayerCount(), layers);
}

}  // namespace
}  // namespace lb::kit
