/*
 * Checks menus from building to disposal: Build makes a tree with one submenu, and Run loads a key
 * script, draws the frames, runs the menu and takes it off again. Results come back along three
 * paths: the returned item key, the last character, and MenuLastCommand, which is 9 for a choice
 * and 8 for leaving. MenuKeyReader can be replaced, and tests use it to take a picture of the
 * screen before each key or to draw beside the menu. Many tests fill the screen with a pattern
 * first and compare it afterwards, since a menu must put back what it covered.
 */
#include "kit/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "runtime/heap.h"
#include "runtime/system.h"
#include "tests/kit/kit_fixture.h"
#include "tests/kit/screens_seen.h"

namespace lb::kit {
namespace {

// The attributes all differ, so the colour of a cell tells which part of the menu drew it.
constexpr MenuColorSet kColors{0x1F, 0x1E, 0x17, 0x70, 0x1B, 0x0C, 0x19, 0x08};

// One menu line. hot is the position of the hot letter in text, counted from 1: in "modify/view
// deFault path" it is 15, the capital F.
struct ItemRow {
  const char* text;
  int hot;
  MenuKey key;
  const char* help;
};
// The keys 1, 3, 4, 33 and 34 differ from the row numbers after the first item, so a menu that
// returned the row instead of the key would be noticed. The third item has no help text on
// purpose.
const ItemRow kItems[] = {
    {"Add subpath", 1, 1, "  Add help."},       {"Delete subpath", 1, 3, "  Delete help."},
    {"modify/view deFault path", 15, 4, ""},    {"make a directory", 16, 33, "  Make a <DIR>"},
    {"0 EXIT (or <ESC> key)", 1, 34, "  Quit"},
};

using testing::screens_seen;
using testing::SnapshotThenReadKey;

class MenuTest : public testing::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    screens_seen.clear();
  }
  // Builds in the order the kit expects: begin, frame, settings of that frame, items, close. The
  // highlight is set last, when the items are known. A width of 0 leaves the frame to size itself.
  void Build(MenuHandle& m, bool effects = false, int width = 28) {
    BeginMenuTree(m);
    AddSubmenuFrame(m, 5, 3, ScreenRows, Orientation::Vertical, kDoubleFrame, kColors, "");
    if (effects) SetSubmenuEffects(m, true, true, false);
    if (width) FixSubmenuWidth(m, width);
    int row = 1;
    for (const auto& i : kItems) AddKeyedMenuItem(m, i.text, row++, i.hot, i.key, i.help);
    CloseSubmenuLevel(m);
    HighlightFirstItems(m);
    SetMenuExplodeStepDelay(m, 5);
  }
  // Runs the menu on the keys, then takes it off the screen.
  MenuKey Run(MenuHandle& m, std::string_view script, std::uint8_t& last) {
    // The script is loaded before the frames are drawn, and the menu's answer is kept while the
    // frames are taken off. After Esc the tests look at MenuLastCommand and last, not at the
    // returned key.
    Keys(script);
    ReopenMenuFrames(m);
    const MenuKey k = RunMenu(m, last);
    CloseMenuFrames(m, false);
    return k;
  }
};

TEST_F(MenuTest, EscLeavesWithEightAndPutsTheScreenBack) {
  FillPattern();
  const auto before = Screen();
  MenuHandle m;
  Build(m);
  std::uint8_t last = 0;
  // Set to a value that neither a choice nor Esc leaves behind, so the 8 below must come from this
  // run.
  MenuLastCommand = 0;
  Run(m, "Down Esc", last);
  EXPECT_EQ(MenuLastCommand, 8);
  EXPECT_EQ(last, 0x1B);
  EXPECT_EQ(Screen(), before);
  DisposeMenu(m);
  EXPECT_FALSE(m);
}

// Ctrl-Break also reports 0x1B as the last character, so a caller need not tell the two apart.
TEST_F(MenuTest, CtrlBreakLeavesLikeEsc) {
  BreakCheckFlag = false;
  MenuHandle m;
  Build(m);
  std::uint8_t last = 0;
  Run(m, "Ctrl-Break", last);
  EXPECT_EQ(MenuLastCommand, 8);
  EXPECT_EQ(last, 0x1B);
}

TEST_F(MenuTest, ItemsAreChosenByHotLetterInEitherCaseOrByArrowsAndEnter) {
  struct Case {
    const char* keys;
    MenuKey key;
    std::uint8_t last;
  };
  // last gives the character as typed, so "d" and "D" choose the same item but report differently.
  // The arrows wrap: Up from the first item reaches the last, whose key is 34. "Y" picks "make a
  // directory" by its final letter.
  const Case cases[] = {
      {"\"d\"", 3, 'd'},
      {"\"D\"", 3, 'D'},
      {"\"Y\"", 33, 'Y'},
      {"\"f\"", 4, 'f'},
      {"\"0\"", 34, '0'},
      {"Enter", 1, 0x0D},
      {"Down Down Enter", 4, 0x0D},
      {"Up Enter", 34, 0x0D},
      {"End Home Down Enter", 3, 0x0D},
      {"\"q\" \"x\" Down Enter", 3, 0x0D},  // letters no item carries do nothing
  };
  for (const auto& c : cases) {
    MenuHandle m;
    Build(m);
    std::uint8_t last = 0;
    MenuLastCommand = 0;
    EXPECT_EQ(Run(m, c.keys, last), c.key) << c.keys;
    EXPECT_EQ(MenuLastCommand, 9) << c.keys;
    EXPECT_EQ(last, c.last) << c.keys;
    EXPECT_EQ(KeysLeft(), 0u) << c.keys;
  }
}

TEST_F(MenuTest, DisabledItemsAreSkippedDrawnDisabledAndCannotBeChosen) {
  MenuHandle m;
  Build(m);
  // Disabling goes by item key, not by row: key 3 is the second item.
  DisableItemByKey(m, 3);
  DisableItemByKey(m, 99);  // no such item: nothing changes
  MenuKeyReader = &SnapshotThenReadKey;
  std::uint8_t last = 0;
  // Its hot letter does nothing; the cursor steps over it.
  EXPECT_EQ(Run(m, "\"d\" Down Enter", last), 4);
  EXPECT_EQ(MenuLastCommand, 9);
  ASSERT_FALSE(screens_seen.empty());
  // The reader takes its picture before it reads, so the front one shows the menu as first drawn,
  // with the highlight still on the first item.
  const auto& screen = screens_seen.front();
  auto at = [&screen](int row, int col) { return screen.At(row, col); };
  // Row 3 + item row; text from column 7 (frame at 5, one blank).
  EXPECT_EQ(at(4, 7), (Cell{'A', 0x70}));    // highlighted
  EXPECT_EQ(at(5, 7), (Cell{'D', 0x19}));    // disabled, hot letter not marked
  EXPECT_EQ(at(6, 7), (Cell{'m', 0x17}));    // plain item
  EXPECT_EQ(at(6, 21), (Cell{'F', 0x1B}));   // its hot letter
  EXPECT_EQ(at(3, 5), (Cell{0xC9, 0x1F}));   // frame
  EXPECT_EQ(at(8, 32), (Cell{0xBA, 0x1F}));  // width 28 from column 5
  EXPECT_EQ(at(9, 5), (Cell{0xC8, 0x1F}));   // five items: bottom on row 3 + 6
}

// Build has already highlighted the first item, so disabling it must move the highlight. Enter
// then gives 3, the key of the second item.
TEST_F(MenuTest, AHighlightedItemThatIsDisabledGivesTheHighlightToTheFirstEnabledOne) {
  MenuHandle m;
  Build(m);
  DisableItemByKey(m, 1);
  std::uint8_t last = 0;
  EXPECT_EQ(Run(m, "Enter", last), 3);
}

TEST_F(MenuTest, AMenuWithEveryItemDisabledTakesOnlyEsc) {
  MenuHandle m;
  Build(m);
  for (const auto& i : kItems) DisableItemByKey(m, i.key);
  std::uint8_t last = 0;
  // Enter, a letter and an arrow are all read without effect, and only Esc ends the run. KeysLeft
  // confirms that the menu did read them.
  Run(m, "Enter \"a\" Down Enter Esc", last);
  EXPECT_EQ(MenuLastCommand, 8);
  EXPECT_EQ(KeysLeft(), 0u);
}

TEST_F(MenuTest, TheHelpLineShowsForItemsWithHelpAndIsPutBack) {
  FillPattern();
  const auto before = Screen();
  MenuHandle m;
  Build(m);
  MenuKeyReader = &SnapshotThenReadKey;
  std::uint8_t last = 0;
  Run(m, "Down Down Esc", last);
  // Three keys make three pictures, each taken before its key: on the first, second and third
  // item.
  ASSERT_EQ(screens_seen.size(), 3u);
  auto help_row = [](const lb::testing::ScreenImage& s) { return s.Row(25); };
  EXPECT_EQ(help_row(screens_seen[0]).substr(0, 12), "  Add help. ");
  EXPECT_EQ(screens_seen[0].At(25, 1).attr, 0x0C);
  EXPECT_EQ(help_row(screens_seen[1]).substr(0, 15), "  Delete help. ");
  // An item without help text leaves the row as it was.
  EXPECT_EQ(help_row(screens_seen[2]), help_row(screens_seen[1]));
  EXPECT_EQ(Screen(), before);
}

// The menu draws with its own colours and position, but a program that writes to its window
// afterwards must find the attribute, window and cursor as it left them.
TEST_F(MenuTest, TheMenuLeavesTheCurrentWindowAndAttributeAlone) {
  WindowHandle w;
  ASSERT_TRUE(DefineTextWindow(w, 1, 1, 80, 24, true, true, true, 0x1F, 0x1F, 0x1F, "main"));
  ASSERT_TRUE(ShowTextWindow(*w));
  PlaceCursorInWindow(3, 4);
  MenuHandle m;
  Build(m);
  std::uint8_t last = 0;
  Run(m, "Down Enter", last);
  EXPECT_EQ(ActiveTextAttribute, 0x1F);
  EXPECT_EQ(WindowTopLeft().col, 1);
  EXPECT_EQ(CursorRowInWindow(), 3);
  EXPECT_EQ(CursorColInWindow(), 4);
  DestroyTextWindow(w);
}

TEST_F(MenuTest, KeysComeThroughTheReplaceableReader) {
  // Static so that the lambda can use it without a capture, which would stop it from converting to
  // a plain reader pointer. It is reset because a static keeps its value if the test is repeated
  // in one process.
  static int calls = 0;
  calls = 0;
  MenuKeyReader = [] {
    ++calls;
    return calls == 1 ? keys::Down : keys::Enter;
  };
  MenuHandle m;
  Build(m);
  std::uint8_t last = 0;
  // The script is empty, so a key read past the replaced reader would throw instead of giving an
  // answer.
  EXPECT_EQ(Run(m, "", last), 3);
  EXPECT_EQ(calls, 2);
}

TEST_F(MenuTest, ExplodeAndShadowDrawInStepsAndShadeTheCellsBesideAndBelow) {
  FillPattern();
  const auto before = Screen();
  MenuHandle m;
  Build(m, true);
  platform::clock::Pauses();
  const std::size_t pauses_before = platform::clock::Pauses().size();
  MenuKeyReader = &SnapshotThenReadKey;
  std::uint8_t last = 0;
  Run(m, "Esc", last);
  EXPECT_GT(platform::clock::Pauses().size(), pauses_before);
  // 5 is the step delay set in Build, so the pauses come from drawing the frame in steps.
  EXPECT_EQ(platform::clock::Pauses().back(), 5u);
  const auto& s = screens_seen.front();
  auto at = [&s](int row, int col) { return s.At(row, col); };
  // Frame columns 5..32, rows 3..9: the shadow covers columns 33-34 and row 10.
  EXPECT_EQ(at(5, 33).attr, 0x08);
  // The shadow changes only the attribute; the character underneath stays readable.
  EXPECT_EQ(at(5, 33).ch, before.At(5, 33).ch);
  EXPECT_EQ(at(10, 20).attr, 0x08);
  EXPECT_EQ(at(10, 6), before.At(10, 6));  // the shadow starts two columns in
  EXPECT_EQ(Screen(), before);
}

TEST_F(MenuTest, AnItemAsWideAsTheFrameShowsWholeAndItsHotLetterStaysOnIt) {
  MenuHandle m;
  BeginMenuTree(m);
  AddSubmenuFrame(m, 5, 3, ScreenRows, Orientation::Vertical, kDoubleFrame, kColors, "");
  // 28 columns less the two frame sides leave 26, the length of the longer text. There is no room
  // for the usual blank in front, so both items start in column 6 instead of 7.
  FixSubmenuWidth(m, 28);
  AddKeyedMenuItem(m, "Add subpath", 1, 1, 1, "");
  AddKeyedMenuItem(m, "5 view/print documentation", 2, 3, 32, "");  // 26 = the inside width
  CloseSubmenuLevel(m);
  HighlightFirstItems(m);
  ReopenMenuFrames(m);
  EXPECT_EQ(Text(5, 6, 26), "5 view/print documentation");
  EXPECT_EQ(Text(4, 6, 11), "Add subpath");  // the items keep one column
  // The hot letter is the third character of a text starting in column 6, hence column 8.
  EXPECT_EQ(CellAt(5, 8).attr, kColors[menu_color::HotLetter]);
  CloseMenuFrames(m, false);
}

TEST_F(MenuTest, WithoutAFixedSizeTheFrameFitsTheItemsAndTheHeader) {
  MenuHandle m;
  BeginMenuTree(m);
  AddSubmenuFrame(m, 24, 7, NoHelpRow, Orientation::Vertical, kDoubleFrame, kColors,
                  " Hit <ESC> to Exit ");
  AddKeyedMenuItem(m, "Help - display command syntax", 1, 1, 10, "");
  AddKeyedMenuItem(m, "Save", 3, 1, 7, "");
  CloseSubmenuLevel(m);
  // The longest item has 29 characters; a blank and a frame side on both ends make 33 columns, 24
  // to 56. The header is shorter and does not count. The last item stands on row 3, so with top
  // and bottom the frame takes five rows, 7 to 11.
  EXPECT_EQ(MenuFrameRect(*m), (Rect{24, 7, 56, 11}));
  BeginMenuTree(m);
  AddSubmenuFrame(m, 1, 2, 1, Orientation::Vertical, kDoubleFrame, kColors, "");
  FixSubmenuWidth(m, 23);
  FixSubmenuHeight(m, 23);
  CloseSubmenuLevel(m);
  // Fixed sizes include the frame and hold even without items: 23 columns from 1 end at 23, and 23
  // rows from 2 end at 24.
  EXPECT_EQ(MenuFrameRect(*m), (Rect{1, 2, 23, 24}));
}

TEST_F(MenuTest, AMenuThatCannotGetMemoryIgnoresLaterCallsAndAnswersAsEsc) {
  FillPattern();
  const auto before = Screen();
  // Taken before the menu is built, so Build runs through its calls with no memory to be had. None
  // of them may fail loudly; the caller just sees a menu that was left with Esc.
  lb::testing::HeapTaken full;
  MenuHandle m;
  Build(m);
  std::uint8_t last = 0;
  // Starts as 9, the value for a choice, so that a run which forgot to set it would be noticed.
  MenuLastCommand = 9;
  Run(m, "Enter", last);
  EXPECT_EQ(MenuLastCommand, 8);
  EXPECT_EQ(last, 0x1B);
  EXPECT_EQ(KeysLeft(), 1u);  // no key was read
  EXPECT_EQ(Screen(), before);
  DisposeMenu(m);
}

TEST_F(MenuTest, BuildingAgainIntoAHandleReleasesTheOldMenu) {
  const std::uint32_t free_before = runtime::TotalFreeHeap();
  MenuHandle m;
  Build(m);
  // Built a second time without disposing the first. If the old tree were not released, the free
  // heap would end up smaller than at the start.
  Build(m);
  DisposeMenu(m);
  EXPECT_EQ(runtime::TotalFreeHeap(), free_before);
}

TEST_F(MenuTest, AHaltInsideTheKeyReaderTakesTheMenuOffTheScreen) {
  FillPattern();
  const auto before = Screen();
  const int layers = LayerCount();
  // The return type has to be written out: a body that only throws would give a void lambda, which
  // does not convert to a key reader.
  MenuKeyReader = []() -> KeyWord { throw runtime::HaltSignal{}; };
  MenuHandle m;
  Build(m, true);
  ReopenMenuFrames(m);
  std::uint8_t last = 0;
  // CloseMenuFrames is not called in this test. RunMenu itself must remove the frame, its shadow
  // and its screen layer while the exception passes through.
  EXPECT_THROW(RunMenu(m, last), runtime::HaltSignal);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(LayerCount(), layers);
  DisposeMenu(m);
}

// A reader in the manner of the programs' own: it opens a window beside the menu on its first
// call, and shows the time while no key is waiting.
WindowHandle values;
// Counts turns of the waiting loop, to show that the reader did get to draw while no key was
// there.
int clock_passes = 0;
KeyWord ValuesAndClockReader() {
  if (!values) {
    // The frame glyphs are shared by windows defined later, so the old set is put back once this
    // window is shown.
    const FrameGlyphSet kept = WindowFrameGlyphs;
    SetFrameGlyphs({0xCD, 0xCD, 0xCD, 0xCD, 0xCD, ' '});
    DefineTextWindow(values, 34, 2, 80, 24, true, true, true, 0x1F, 0x1F, 0x1F, " Values ");
    ShowTextWindow(values);
    SetFrameGlyphs(kept);
    BlankWindow();
    ConsoleWrite("value 1");
  }
  while (!KeyIsWaiting()) {
    // Needed for the loop to end: a scripted key arrives only while the program idles.
    platform::keyboard::Idle();
    ++clock_passes;
    PutTextAt(" 08:00 ", ScreenRows - 1, 37, 0x1F);
  }
  return WaitKeyWord();
}

TEST_F(MenuTest, AReaderMayOpenAWindowBesideTheMenuAndDrawWhileItWaits) {
  FillPattern();
  const auto before = Screen();
  clock_passes = 0;
  MenuKeyReader = &ValuesAndClockReader;
  MenuHandle m;
  BeginMenuTree(m);
  AddSubmenuFrame(m, 1, 2, 1, Orientation::Vertical, kDoubleFrame, kColors, " Hit <ESC> to Exit ");
  FixSubmenuWidth(m, 23);
  FixSubmenuHeight(m, ScreenRows - 2);
  for (int n = 1; n <= 7; ++n) {
    // Three blanks and "Select Path " take 15 characters, so the digit is the 16th and serves as
    // the hot letter. Item n stands on row 3n - 1 inside the frame: the fifth on 14, which is
    // screen row 16 with the frame's top on row 2.
    AddKeyedMenuItem(m, "   Select Path " + std::to_string(n) + " \x1A", 3 * n - 1, 16, n, "");
  }
  CloseSubmenuLevel(m);
  HighlightFirstItems(m);
  Keys("Down \"5\"");
  std::uint8_t last = 0;
  EXPECT_EQ(RunMenu(m, last), 5);
  EXPECT_EQ(MenuLastCommand, 9);
  // The loop turns at least once for each of the two keys.
  EXPECT_GE(clock_passes, 2);
  EXPECT_EQ(Text(24, 37, 7), " 08:00 ");
  EXPECT_EQ(Text(3, 35, 7), "value 1");
  EXPECT_EQ(Text(4, 1, 20), std::string(1, char(0xBA)) + "    Select Path 1 \x1A");
  // Items stand on rows 2 + 3n - 1 from row 4; help row 1 is left alone (no help texts).
  EXPECT_EQ(CharAt(16, 18), '5');
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(CellAt(1, c), before.At(1, c));
  CloseMenuFrames(m, false);  // the window opened above the menu stays whole
  EXPECT_EQ(Text(3, 35, 7), "value 1");
  EXPECT_EQ(CharAt(4, 1), before.At(4, 1).ch);
  // The window covered its own part of the screen, so the full comparison holds only after it is
  // gone too. Destroying it also empties the handle that the reader tests to decide whether to
  // open the window.
  DestroyTextWindow(values);
  EXPECT_EQ(Screen(), before);
  DisposeMenu(m);
}

}  // namespace
}  // namespace lb::kit
