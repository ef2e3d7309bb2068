/*
 * Checks the path manager's main menu and its batch-edit variant by running a cycle on scripted
 * keys and reading the screens it showed. A test sets the globals the menu's rules look at, runs
 * the menu, then compares the snapshot taken at each key request with the item tables below. The
 * returned ID names the item, while kit::MenuLastCommand tells a choice (9) from an escape (8), so
 * many tests look at both. The tables are in display order, and a row's index gives its screen
 * row. Globals must be set before the cycle, because the menu draws its disabled items before it
 * asks for the first key.
 */
#include "pathman/menus.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/dos_drives.h"
#include "runtime/heap.h"
#include "tests/pathman/menu_fixture.h"

namespace lb::pathman::testing {
namespace {

// One expected menu line. hot_pos counts from 1 within text, so the F of "modify/view deFault
// path" is 15 and stands in column 5 + 15 = 20 of the main menu.
struct ItemRow {
  std::string text;
  int hot_pos;
  MenuItemId id;
  std::string help;
};

// The order here is the order on screen, not that of the IDs: index 3 is drawn on row 7 and has ID
// 2. Moving a row shifts the cells the tests read for it.
const std::vector<ItemRow> kMainItems = {
    {"Add subpath", 1, 1, "  Modify the current Path by adding a <DIR>."},
    {"Delete subpath", 1, 3, "  Modify the current Path by Removing a <DIR>."},
    {"modify/view deFault path", 15, 4,
     "  Change/View TrailMap (TM) Default Operating System search Path."},
    {"Modify/view select paths", 1, 2,
     "  Change/View Selectable Path(s) in TrailMap (TM) Records."},
    {"restore default Path", 17, 18, "  Restore Path to TrailMap (TM) Default Path."},
    {"Remove selectable paths", 1, 17,
     "  Delete Selectable Operating System Path from TrailMap (TM) Records."},
    {"restore Selectable path", 9, 19,
     "  Select (Activate) from the pre-defined Paths in TrailMap (TM)."},
    {"View current path", 1, 20, "  Display the current Operating System search Path."},
    {"make a directory", 16, 33, "  Make a <DIR>"},
    {"Edit batfile path", 1, 36, "  Edit Search Path statements within existing batch file"},
    {"2 operating system shell", 1, 28, "  Operating System Shell."},
    {"3 TrailMap (TM) set-up", 1, 29, "  Set-up TrailMap (TM) options."},
    {"5 view/print documentation", 1, 32, "  View or Print program documentation"},
    {"0 EXIT (or <ESC> key)", 1, 34, "  Quit and leave the TrailMap (TM) utility"},
};

// The texts are held without the blank that the batch menu draws before them;
// BatchMenuDrawsItsItems adds it.
const std::vector<ItemRow> kBatchItems = {
    {"Add subpath", 1, 1, "  Modify the Batfile Path by adding a <DIR>."},
    {"Delete subpath", 1, 3, "  Modify the Batfile Path by Removing a <DIR>."},
    {"restore default Path", 17, 18, "  Modify Batfile Path to TrailMap (TM) Default Path."},
    {"restore Selectable path", 9, 19,
     "  Modify Batfile Path to a Selectable Path from TrailMap (TM)."},
    {"Use current Path", 1, 99, "  Modify Batfile Path to Active Search Path."},
    {"Original Batfile Path", 1, 98, "  Restore Batfile Path to Original state."},
    {"View current path", 1, 20, "  Display the Batfile Path as currently defined."},
    {"make a directory", 16, 33, "  Make a <DIR>"},
};

// The menu's frame: top-left corner at column 5, row 3, 28 columns wide; items from row 4,
// their text after one blank from column 7.
constexpr int kLeft = 5, kTop = 3, kRight = 32;

// Runs the menu alone: a chosen ID is returned and compared, but its command is not dispatched.
class Menus : public MenuTest {
 protected:
  // With this file in the current directory the documentation item (32) is enabled. Tests that
  // compare the whole menu need it, or that item would be drawn disabled.
  void PutDocViewer() { WriteDosFile("C:\\LEAFVIEW.EXE", "MZ"); }

  // Runs one menu cycle on the keys.
  MenuItemId Cycle(std::string_view keys) {
    // The keys are queued first because RunMainMenu returns only when the menu has ended, so the
    // script must hold the key that ends it.
    Keys(keys);
    return RunMainMenu();
  }

  // The IDs drawn in the disabled colour on a screen the menu showed.
  static std::set<MenuItemId> DisabledOn(const lb::testing::ScreenImage& screen,
                                         const std::vector<ItemRow>& items) {
    std::set<MenuItemId> ids;
    for (std::size_t i = 0; i < items.size(); ++i) {
      // One cell is enough, since a disabled item has its whole row in the disabled colour, hot
      // letter included. Column 7 is the second letter of a main menu item and the first of a
      // batch item.
      if (screen.At(kTop + 1 + int(i), kLeft + 2).attr == kDisabledColor) {
        ids.insert(items[i].id);
      }
    }
    return ids;
  }
};

TEST_F(Menus, MainMenuDrawsEveryItemInItsFrameWithHelpAndShadow) {
  PutDocViewer();
  FillPattern();
  // Copied before the menu opens and compared after it closes, so a covered cell that is not put
  // back fails the test.
  const auto before = Screen();
  // Esc still returns the highlighted item's ID, here 1 for the first item; only the last command,
  // 8, shows that nothing was chosen.
  EXPECT_EQ(Cycle("Esc"), 1);
  ASSERT_EQ(screens_seen.size(), 1u);
  const auto& s = screens_seen[0];
  // Two edges around 14 items: 3 + 14 + 1 puts the bottom edge on row 18.
  const int bottom = kTop + int(kMainItems.size()) + 1;

  EXPECT_EQ(s.At(kTop, kLeft).ch, 0xC9);
  EXPECT_EQ(s.At(kTop, kRight).ch, 0xBB);
  EXPECT_EQ(s.At(bottom, kLeft).ch, 0xC8);
  EXPECT_EQ(s.At(bottom, kRight).ch, 0xBC);
  EXPECT_EQ(s.At(kTop, kLeft + 1).ch, 0xCD);
  EXPECT_EQ(s.At(kTop + 1, kLeft).ch, 0xBA);
  EXPECT_EQ(s.At(kTop, kLeft).attr, 0x1A);
  // No header: the top edge is all horizontal lines.
  EXPECT_EQ(s.Text(kTop, kLeft + 1, 26), std::string(26, char(0xCD)));
  // The shadow right of and below the frame.
  EXPECT_EQ(s.At(kTop + 1, kRight + 1).attr, 0x08);
  EXPECT_EQ(s.At(bottom + 1, kLeft + 2).attr, 0x08);

  for (std::size_t i = 0; i < kMainItems.size(); ++i) {
    const ItemRow& item = kMainItems[i];
    SCOPED_TRACE(item.text);
    const int row = kTop + 1 + int(i);
    // "5 view/print documentation" fills the inside, so every item starts at the frame.
    std::string line = item.text;
    line.resize(26, ' ');
    EXPECT_EQ(s.Text(row, kLeft + 1, 26), line);
    // The first item is highlighted when the menu opens, and the highlight covers its hot letter
    // too, hence the exception for i == 0 below.
    const kit::Attr normal = i == 0 ? kLitColor : kItemColor;
    const int hot_col = kLeft + item.hot_pos;
    for (int col = kLeft + 1; col < kRight; ++col) {
      const kit::Attr want = i != 0 && col == hot_col ? kHotColor : normal;
      EXPECT_EQ(s.At(row, col).attr, want) << "column " << col;
    }
  }
  std::string help = kMainItems[0].help;
  // Padding to 80 also requires the rest of the help row to be blank.
  help.resize(80, ' ');
  EXPECT_EQ(s.Text(25, 1, 80), help);
  EXPECT_EQ(s.At(25, 1).attr, kHelpColor);

  EXPECT_EQ(kit::MenuLastCommand, 8);
  EXPECT_EQ(Screen(), before);
  EXPECT_FALSE(menus_state.MainMenuHandle);
}

TEST_F(Menus, HelpLineStandsOnTheLastRowOfATallScreen) {
  StartMachine([](platform::MachineConfig& c) { c.video.rows = 43; });
  // The reset follows the restart because it looks up the master environment on the machine now
  // running.
  ResetPathManager();
  PutDocViewer();
  Cycle("Esc");
  ASSERT_EQ(screens_seen.size(), 1u);
  const auto& s = screens_seen[0];
  EXPECT_EQ(s.Text(43, 1, int(kMainItems[0].help.size())), kMainItems[0].help);
  EXPECT_EQ(s.At(43, 1).attr, kHelpColor);
  // Row 25 must stay free of the help text, which a menu fixed to 25 rows would put there.
  EXPECT_NE(s.Text(25, 1, int(kMainItems[0].help.size())), kMainItems[0].help);
  // The frame stays where it is on 25 rows and grows only with the items.
  EXPECT_EQ(s.At(kTop, kLeft).ch, 0xC9);
  EXPECT_EQ(s.At(kTop + int(kMainItems.size()) + 1, kLeft).ch, 0xC8);
}

TEST_F(Menus, HelpLineFollowsTheHighlight) {
  PutDocViewer();
  Cycle("Down Down Esc");
  // One screen for each key asked for: before the first Down, after it, and after the second.
  // Index 2 is therefore the third item highlighted.
  ASSERT_EQ(screens_seen.size(), 3u);
  EXPECT_EQ(screens_seen[2].Text(25, 1, int(kMainItems[2].help.size())), kMainItems[2].help);
  EXPECT_EQ(screens_seen[2].At(kTop + 3, kLeft + 2).attr, kLitColor);
  // Column 10 lies past the first item's hot letter in column 6, so the plain item colour is
  // expected once the highlight has moved on.
  EXPECT_EQ(screens_seen[2].At(kTop + 1, kLeft + 5).attr, kItemColor);
}

struct HotKeyCase {
  const char* keys;
  MenuItemId id;
};

TEST_F(Menus, EveryHotLetterChoosesItsItemInEitherCase) {
  PutDocViewer();
  const HotKeyCase cases[] = {
      {R"("a")", 1},
      {R"("D")", 3},
      {R"("f")", 4},
      {R"("F")", 4},
      {R"("m")", 2},
      {R"("p")", 18},
      {R"("R")", 17},
      {R"("s")", 19},
      {R"("v")", 20},
      {R"("y")", 33},
      {R"("Y")", 33},
      {R"("e")", 36},
      {R"("2")", 28},
      {R"("3")", 29},
      {R"("5")", 32},
      {R"("0")", 34},
      {"Down Down Down Enter", 2},
  };
  for (const HotKeyCase& c : cases) {
    SCOPED_TRACE(c.keys);
    // Cleared so that the 9 left by the case before cannot satisfy the check.
    kit::MenuLastCommand = 0;
    EXPECT_EQ(Cycle(c.keys), c.id);
    EXPECT_EQ(kit::MenuLastCommand, 9);
    // A hot key chooses at once, without Enter, and no key may be left over.
    EXPECT_EQ(KeysLeft(), 0u);
  }
}

TEST_F(Menus, DisabledItemIsSkippedDrawnDisabledAndDeafToItsHotLetter) {
  PutDocViewer();
  ActivePath = "";  // nothing to delete
  // Delete subpath, the second item, is disabled, so one Down goes from the first item to the
  // third, ID 4.
  EXPECT_EQ(Cycle("Down Enter"), 4);
  ASSERT_FALSE(screens_seen.empty());
  for (int col = kLeft + 1; col < kRight; ++col) {
    EXPECT_EQ(screens_seen[0].At(kTop + 2, col).attr, kDisabledColor) << col;
  }
  // The letter is ignored and the menu waits on until Esc. Had it chosen the item, the last
  // command would be 9.
  Cycle(R"("d" Esc)");
  EXPECT_EQ(kit::MenuLastCommand, 8);
}

// setup changes the common starting state, and disabled is the exact set expected, so an item
// disabled without cause fails as well.
struct RuleCase {
  const char* name;
  bool batch;
  std::function<void()> setup;
  std::set<MenuItemId> disabled;
};

TEST_F(Menus, DisablingRules) {
  // Leaves three forms of blank among the select paths: empty, a scrambled blank, and plain
  // spaces. The rules must treat them alike.
  auto blank_selects = [] {
    for (auto& p : SelectPath) p = "";
    SelectPath[3] = common::ScrambleText(" ");  // a cleared select path reads as empty
    SelectPath[5] = "   ";
  };
  const RuleCase cases[] = {
      {"everything applies", false, [] {}, {}},
      {"no documentation program here",
       false,
       [this] { std::filesystem::remove(HostPath("C:\\LEAFVIEW.EXE")); },
       {32}},
      {"documentation program only along PATH",
       false,
       [this] {
         // PATH is C:\LB, so the program could be found along it, yet the item stays disabled:
         // only the current directory counts.
         std::filesystem::remove(HostPath("C:\\LEAFVIEW.EXE"));
         WriteDosFile("C:\\LB\\LEAFVIEW.EXE", "MZ");
       },
       {32}},
      {"documentation start failed", false, [] { DocViewerUsable = false; }, {32}},
      {"shell disabled", false, [] { common::ShellDisabled = true; }, {28}},
      {"PATH is the default path", false, [] { DefaultPath = "C:\\LB"; }, {18}},
      {"PATH is the scrambled default path",
       false,
       [] { DefaultPath = common::ScrambleText("C:\\LB"); },
       {18}},
      {"PATH differs from the default only in case", false, [] { DefaultPath = "c:\\lb"; }, {}},
      {"empty PATH", false, [] { ActivePath = ""; }, {3}},
      {"No Path", false, [] { ActivePath = "No Path"; }, {3}},
      {"select paths blank, PATH set", false, [&] { blank_selects(); }, {17}},
      {"select paths blank, PATH empty",
       false,
       [&] {
         // Restoring a select path (19) goes only when PATH is empty as well; the blank select
         // paths alone disable just their removal (17), and the empty PATH disables deletion (3).
         blank_selects();
         ActivePath = "";
       },
       {3, 17, 19}},
      {"one scrambled select path",
       false,
       [&] {
         // A single usable select path, wherever it stands, keeps 17 and 19 enabled even though
         // PATH is empty.
         blank_selects();
         SelectPath[7] = common::ScrambleText("C:\\DOS");
         ActivePath = "";
       },
       {3}},
      {"batch: PATH is the one active before", true, [] { SavedPath = ActivePath; }, {99}},
      {"batch: PATH is the batch file's", true, [] { BatchOriginalPath = ActivePath; }, {98}},
      {"batch: no shell, documentation or remove items to disable",
       true,
       [&] {
         common::ShellDisabled = true;
         DocViewerUsable = false;
         blank_selects();
       },
       {}},
      {"batch: select paths blank, PATH empty",
       true,
       [&] {
         blank_selects();
         ActivePath = "";
       },
       {3, 19}},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the changes of the case before and empties screens_seen, on which the count of one
    // screen below depends.
    ResetPathManager();
    PutDocViewer();
    // Both values differ from the active PATH, C:\LB; an equal one would disable item 99 or 98 in
    // the batch cases.
    SavedPath = "C:\\SAVED";
    BatchOriginalPath = "C:\\ORIGINAL";
    BatchEditMode = c.batch;
    // Runs after the common values are set, so that a case can override any of them.
    c.setup();
    Cycle("Esc");
    ASSERT_EQ(screens_seen.size(), 1u);
    EXPECT_EQ(DisabledOn(screens_seen[0], c.batch ? kBatchItems : kMainItems), c.disabled);
  }
}

TEST_F(Menus, BatchMenuDrawsItsItems) {
  BatchEditMode = true;
  SavedPath = "C:\\SAVED";
  BatchOriginalPath = "C:\\ORIGINAL";
  EXPECT_EQ(Cycle("Esc"), 1);
  ASSERT_EQ(screens_seen.size(), 1u);
  const auto& s = screens_seen[0];
  for (std::size_t i = 0; i < kBatchItems.size(); ++i) {
    std::string line = " " + kBatchItems[i].text;
    line.resize(26, ' ');
    EXPECT_EQ(s.Text(kTop + 1 + int(i), kLeft + 1, 26), line);
  }
  EXPECT_EQ(s.At(kTop + int(kBatchItems.size()) + 1, kLeft).ch, 0xC8);
  EXPECT_EQ(s.Text(25, 1, int(kBatchItems[0].help.size())), kBatchItems[0].help);
  // These cycles add to screens_seen, which s refers into, so s is not to be read after them.
  EXPECT_EQ(Cycle(R"("u")"), 99);
  EXPECT_EQ(Cycle(R"("O")"), 98);
}

TEST_F(Menus, DocumentationItemFollowsTheFileFromCycleToCycle) {
  PutDocViewer();
  Cycle("Esc");
  // The file is looked for again in each cycle, so its removal shows the next time the menu is
  // drawn.
  std::filesystem::remove(HostPath("C:\\LEAFVIEW.EXE"));
  Cycle("Esc");
  ASSERT_EQ(screens_seen.size(), 2u);
  EXPECT_EQ(DisabledOn(screens_seen[0], kMainItems), std::set<MenuItemId>{});
  EXPECT_EQ(DisabledOn(screens_seen[1], kMainItems), std::set<MenuItemId>{32});
}

TEST_F(Menus, DocumentationItemFollowsTheCurrentDirectory) {
  WriteDosFile("C:\\DOCS\\LEAFVIEW.EXE", "MZ");
  // The file serves only to create the directory, which holds no documentation program.
  WriteDosFile("C:\\OTHER\\README", "");
  ASSERT_EQ(platform::dos::ChangeDirectory("C:\\DOCS"), 0);
  Cycle("Esc");
  ASSERT_EQ(platform::dos::ChangeDirectory("C:\\OTHER"), 0);
  Cycle("Esc");
  ASSERT_EQ(screens_seen.size(), 2u);
  EXPECT_EQ(DisabledOn(screens_seen[0], kMainItems), std::set<MenuItemId>{});
  EXPECT_EQ(DisabledOn(screens_seen[1], kMainItems), std::set<MenuItemId>{32});
}

TEST_F(Menus, FirstCycleLoadsThePathStoreBeforeTheRules) {
  PutDocViewer();
  PathStoreLoaded = false;
  // Emptied so that the values checked afterwards can only have come from the store file.
  DefaultPath = "";
  for (auto& p : SelectPath) p = "";
  std::string store;
  // The store holds seven select paths, one to a line, then the default path on the eighth.
  for (int i = 1; i <= 7; ++i) store += "No Path\r\n";
  store += "c:\\lb\r\n";
  WriteDosFile("C:\\LB\\TRAILMAP.DAT", store);
  Cycle("Esc");
  EXPECT_TRUE(PathStoreLoaded);
  // The stored lower-case path is held in upper case; otherwise it would not equal PATH, as that
  // comparison heeds case, and item 18 would stay enabled.
  EXPECT_EQ(DefaultPath.str(), "C:\\LB");
  ASSERT_FALSE(screens_seen.empty());
  // PATH is the stored default, and no select path is stored.
  EXPECT_EQ(DisabledOn(screens_seen.back(), kMainItems), (std::set<MenuItemId>{17, 18}));
}

TEST_F(Menus, MenuWithoutMemoryEndsTheRunOutsideBatchEditing) {
  PutDocViewer();
  lb::testing::HeapTaken full;
  BatchEditMode = true;
  // Cleared so that the 8 below must come from the failed menu. No keys are queued, as the menu
  // never gets to ask for one.
  kit::MenuLastCommand = 0;
  EXPECT_EQ(Cycle(""), 0);
  EXPECT_EQ(kit::MenuLastCommand, 8);  // the batch edit finishes as after Esc
  EXPECT_FALSE(menus_state.MainMenuHandle);

  BatchEditMode = false;
  // Outside batch editing there is no caller's loop to fall back to: the run halts with exit code
  // 20.
  EXPECT_EQ(Halted([&] { Cycle(""); }), 20);
}

// TRAILMAP's key reader shows the batch marker only while a batch PATH is edited and no list
// covers it.
TEST_F(Menus, StatusClockShowsTheBatchMarkerOnlyWhileTheBatchPathIsEdited) {
  struct Case {
    bool batch, hidden, shown;
  };
  for (Case c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
    SCOPED_TRACE(std::to_string(c.batch) + std::to_string(c.hidden));
    // Wipes the marker's place, so that row 1 shows only what this case drew.
    ClearScreen();
    BatchEditMode = c.batch;
    HideBatchMarker = c.hidden;
    Keys(R"("y")");
    // The key passes through unchanged: scan code 15h in the high byte, the letter y (79h) in the
    // low one.
    EXPECT_EQ(ShowStatusClock(), 0x1579);
    // With a window 80 columns wide the marker takes columns 56 to 78 of the top row.
    EXPECT_EQ(Text(1, kit::WindowBottomRight().col - 24, 23) == kBatchMarker, c.shown) << Row(1);
  }
}

}  // namespace
}  // namespace lb::pathman::testing
