#include "pathman/dispatch.h"

#include <filesystem>
#include <string>

#include "common/color_schemes.h"
#include "common/frame_windows.h"
#include "tests/pathman/menu_fixture.h"

namespace lb::pathman::testing {
namespace {

class Dispatch : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    WriteDosFile("C:\\LEAFVIEW.EXE", "MZ");
    common::AccentColors = {0x1E, 0x1C, 0x1A};
  }
  // One menu cycle as the interactive loop runs it.
  void Cycle(std::string_view keys) {
    Keys(keys);
    MenuChoice = RunMainMenu();
    if (kit::MenuLastCommand != 8) DispatchMenuChoice();
  }
};

struct ReachCase {
  const char* keys;
  MenuItemId item;  // MenuChoice after the screen
  kit::Command last_command;
};

// Each item is chosen by its hot key and dispatched; its screen, left at once (Esc, or no to
// its question), takes nothing from the screen and does not end the cycle loop. The select
// screens leave with the item picked in the main menu (MenuChoice is theirs afterwards).
TEST_F(Dispatch, EveryItemIsChosenByItsKeyAndKeepsTheLoopGoing) {
  StatusClockReader = &kit::WaitKeyWord;  // no clock drawn on the screen compared
  // On the backdrop, as in the program: the batch edit shades its marker's place again.
  common::OpenBackdropWindow();
  kit::ActiveTextAttribute = 0x07;
  common::PaintBackdrop();
  const ReachCase cases[] = {
      {R"("a" Esc)", item::AddSubPath, 9},
      {R"("d" Esc)", item::DeleteSubPath, 9},
      {R"("f" Esc)", item::EditDefaultPath, 9},
      {R"("m" Esc)", 0, 9},
      {R"("p" "n")", item::RestoreDefaultPath, 9},
      {R"("r" Esc)", 0, 9},
      {R"("s" Esc)", 0, 9},
      {R"("v" "x")", item::ViewCurrentPath, 9},
      // No interpreter on this machine: the shell is aborted, the start of the documentation
      // program fails; each waits for a key.
      {R"("2" "x")", item::DosShell, 9},
      {R"("5" "x" "x")", item::Documentation, 9},
      // The batch-menu loop ends as escaped; that must not end the main loop too.
      {R"("e" Esc)", item::EditBatchFile, 0},
  };
  for (const ReachCase& c : cases) {
    SCOPED_TRACE(c.keys);
    const auto before = Screen();
    const std::string path = MasterPath();
    Cycle(c.keys);
    EXPECT_EQ(MenuChoice, c.item);
    EXPECT_EQ(MasterPath(), path);
    EXPECT_EQ(kit::MenuLastCommand, c.last_command);
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(KeysLeft(), 0u);
  }
  EXPECT_FALSE(HideBatchMarker);
}

TEST_F(Dispatch, ExitItemAndEscEndTheCycleLoop) {
  Cycle(R"("0")");
  EXPECT_EQ(MenuChoice, item::Exit);
  EXPECT_EQ(kit::MenuLastCommand, 8);
  const auto before = Screen();
  Cycle("Down Esc");
  EXPECT_EQ(kit::MenuLastCommand, 8);
  EXPECT_EQ(Screen(), before);
}

// The failure box itself is tested with the boxes; a prompt left with Esc shows none.
TEST_F(Dispatch, MakeDirectoryItemReachesItsCommandAndAnAbandonedOneShowsNoBox) {
  const auto before = Screen();
  Cycle(R"("y" Esc)");
  EXPECT_EQ(MenuChoice, item::MakeDirectory);
  EXPECT_TRUE(common::RestoreDirAfterMake);
  EXPECT_TRUE(common::MakeDirAbandoned);
  EXPECT_EQ(kit::MenuLastCommand, 9);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(KeysLeft(), 0u);
}

TEST_F(Dispatch, SetupFromTheMenuWritesTheSectionAndReturns) {
  VerifyFloppies = false;
  FullProgramOnError = true;
  Cycle(R"("3Y" Enter Enter)");
  EXPECT_TRUE(SetupFromMenu);
  EXPECT_TRUE(VerifyFloppies);
  EXPECT_EQ(kit::MenuLastCommand, 9);
  EXPECT_TRUE(std::filesystem::exists(HostPath("C:\\LB\\LBCFG.DAT")));
}

struct BatchPathCase {
  const char* name;
  MenuItemId id;
};

TEST_F(Dispatch, BatchItemsPutTheirPathUnderEditCleaned) {
  std::filesystem::create_directories(HostPath("C:\\DOS"));
  BatchEditMode = true;
  const BatchPathCase cases[] = {{"original batch path", 98}, {"path active before", 99}};
  for (const BatchPathCase& c : cases) {
    SCOPED_TRACE(c.name);
    BatchOriginalPath = c.id == 98 ? "c:\\dos;C:\\DOS\\;C:\\NOWHERE" : "C:\\LB";
    SavedPath = c.id == 99 ? "C:\\LB;c:\\dos" : "C:\\LB";
    ActivePath = "C:\\LB";
    kit::MenuLastCommand = 9;
    MenuChoice = c.id;
    DispatchMenuChoice();
    const std::string want = c.id == 98 ? "C:\\DOS" : "C:\\LB;C:\\DOS";
    EXPECT_EQ(ActivePath.str(), want);
    EXPECT_EQ(MasterPath(), want);
    EXPECT_EQ(kit::MenuLastCommand, 0);
  }
}

}  // namespace
}  // namespace lb::pathman::testing
