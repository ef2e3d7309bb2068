// Pieces of TRAILMAP's path screens that the scenario runs cannot look at: the add screen's
// preview once a sub-path was accepted (seen under the advice box that follows), its failure
// box when Enter cannot be bound, its error hook's ends, the entry removal, the select-path
// accessors, and the status clock hook the screens read keys through (which TMX replaces).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/exitframe.h"
#include "common/frame_windows.h"
#include "kit/keys.h"
#include "kit/strings.h"
#include "pathman/addscreen.h"
#include "pathman/pathmodel.h"
#include "pathman/pathscreen.h"
#include "pathman/selectpaths.h"
#include "pathman/viewscreen.h"
#include "tests/pathman/menu_fixture.h"

namespace lb::pathman::testing {
namespace {

class PathScreens : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    seen_under_box.reset();
  }
  void TearDown() override {
    kit::FreeEntryScreen(add_screen_state.AddPathScreen);
    MenuTest::TearDown();
  }
  void MakeDirs(std::initializer_list<std::string_view> dos_paths) const {
    for (std::string_view p : dos_paths) std::filesystem::create_directories(HostPath(p));
  }
  // The screen as it was when a message box opened over it.
  static inline std::optional<lb::testing::ScreenImage> seen_under_box;
  static void OpenMainWindowSeeing(std::string_view title) {
    if (!seen_under_box) seen_under_box = Screen();
    common::OpenMainWindow(title);
  }
};

// 70 characters, so that C:\UTIL behind it takes the preview onto a second row.
constexpr const char* kSeventy =
    "C:\\LB;C:\\DIRAAAA1;C:\\DIRAAAA2;C:\\DIRAAAA3;C:\\DIRAAAA4;C:\\DIRAAAA5;C:\\X";

TEST_F(PathScreens, TheAcceptedSubPathIsPreviewedWithItsCountsBeforeAnythingIsWritten) {
  MakeDirs({"C:\\UTIL", "C:\\DIRAAAA1", "C:\\DIRAAAA2", "C:\\DIRAAAA3", "C:\\DIRAAAA4",
            "C:\\DIRAAAA5", "C:\\X"});
  ActivePath = kSeventy;
  DeferEnvWrite = true;
  NormalizePath();
  ASSERT_EQ(PathLength, 70);
  common::WorkWindowHeight = 23;
  common::Hooks.OpenMainWindow = &OpenMainWindowSeeing;
  common::EnvFreeBytes = 7;  // not more than the 7 characters of C:\UTIL: no room
  const std::string before = MasterPath();
  Keys(R"("c:\\util\\" Enter "x")");
  AddSubPathScreen();
  EXPECT_EQ(KeysLeft(), 0u);
  ASSERT_TRUE(seen_under_box.has_value());
  const lb::testing::ScreenImage& s = *seen_under_box;
  // Counters for the joined path: 8 sub-paths, 78 characters, the longest 11.
  EXPECT_EQ(s.Text(11, 16, 53), " SubPaths   8   Path Length   78  Largest SubPath  11");
  // The joined path on two rows, the "+" in the right margin above them.
  const std::string joined = std::string(kSeventy) + ";C:\\UTIL";
  EXPECT_EQ(s.Text(16, 4, 75), joined.substr(0, 75));
  EXPECT_EQ(s.Text(17, 4, 3), joined.substr(75));
  EXPECT_EQ(s.At(15, 78).ch, '+');
  EXPECT_EQ(s.At(15, 78).attr, 0x97);
  // The box said why, and PATH stayed.
  EXPECT_EQ(MasterPath(), before);
  EXPECT_EQ(NewSubPath.str(), "C:\\UTIL");
}

TEST_F(PathScreens, WithoutRoomToBindEnterTheAddScreenSaysSoAndChangesNothing) {
  // Enter unbound and the table full: the screen cannot bind its finishing key.
  ASSERT_TRUE(kit::BindEntryKey(kit::keys::Enter, kit::cmd::None));
  for (kit::KeyWord k = 0x1E00; kit::KeyTableFreeRoom(kit::KeyUnit::Entry) > 0; k += 0x100)
    ASSERT_TRUE(kit::BindEntryKey(k, 50));
  NormalizePath();
  const auto before = Screen();
  Keys(R"("x")");
  AddSubPathScreen();
  EXPECT_EQ(KeysLeft(), 0u);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(ActivePath.str(), "C:\\LB");
  kit::ResetKeyTables();
}

TEST_F(PathScreens, TheFailureBoxOfTheEditCommands) {
  ASSERT_TRUE(kit::BindEntryKey(kit::keys::Enter, kit::cmd::None));
  for (kit::KeyWord k = 0x1E00; kit::KeyTableFreeRoom(kit::KeyUnit::Entry) > 0; k += 0x100)
    ASSERT_TRUE(kit::BindEntryKey(k, 50));
  NormalizePath();
  EXPECT_THROW(AddSubPathScreen(), platform::keyboard::ScriptExhausted);
  bool shown = false;
  for (int row = 1; row <= 25; ++row)
    shown = shown || Row(row).find("Fatal error altering edit commands. Selection aborted!") !=
                         std::string::npos;
  EXPECT_TRUE(shown);
  EXPECT_NE(Row(21).find(" Strike any key "), std::string::npos) << Row(21);
  kit::ResetKeyTables();
  common::CloseAllWindowsBody();
}

TEST_F(PathScreens, TheEntryScreensOwnErrorsEndTheRun) {
  NormalizePath();
  common::OpenWorkWindow("");
  kit::EntryScreen screen;
  Keys(R"("x" "x" "x")");
  EXPECT_EQ(Halted([&] { ReportEntryError(screen, 3, "Insufficient memory"); }),
            common::ExitCodeTable(common::ExitKind::NoMemory).ErrorLevel);
  ResetFrame();
  common::OpenWorkWindow("");
  EXPECT_EQ(Halted([&] { ReportEntryError(screen, 1, "Too many edit fields."); }),
            common::ExitCodeTable(common::ExitKind::Fatal).ErrorLevel);
  ResetFrame();
  common::OpenWorkWindow("");
  // A field's error returns to editing, the message gone.
  ReportEntryError(screen, 9, "Invalid Drive and/or Directory Character(s) Specified.");
  EXPECT_EQ(KeysLeft(), 0u);
  EXPECT_FALSE(OnScreen("Invalid Drive and/or Directory Character(s) Specified."));
  common::CloseAllWindowsBody();
}

TEST_F(PathScreens, AnEntryIsRemovedWithOneSeparatorAndNothingElse) {
  struct Case {
    std::string path, entry, after;
    bool found;
  };
  const Case cases[] = {
      {"C:\\A;C:\\DOSX;C:\\DOS", "C:\\DOS", "C:\\A;C:\\DOSX", true},
      {"C:\\A;C:\\DOSX;C:\\DOS", "C:\\DOSX", "C:\\A;C:\\DOS", true},
      {"C:\\A;C:\\DOSX;C:\\DOS", "C:\\A", "C:\\DOSX;C:\\DOS", true},
      {"C:\\DOS", "C:\\DOS", "No Path", true},
      {"C:\\A;C:\\DOS;C:\\DOS", "C:\\DOS", "C:\\A;C:\\DOS", true},  // the first of two
      {"C:\\A;C:\\DOSX", "C:\\DO", "C:\\A;C:\\DOSX", false},
      {"C:\\A;C:\\DOSX", "c:\\a", "C:\\A;C:\\DOSX", false},  // byte for byte
      {"No Path", "No Path", "No Path", false},
      {"", "C:\\A", "", false},
  };
  for (const Case& c : cases) {
    std::string path = c.path;
    EXPECT_EQ(RemovePathEntry(path, c.entry), c.found) << c.path << " - " << c.entry;
    EXPECT_EQ(path, c.after) << c.path << " - " << c.entry;
  }
}

TEST_F(PathScreens, SelectPathAccessorsWorkOnTheChosenOneOnly) {
  SelectPath[3] = "C:\\DOS";
  MenuChoice = 3;
  LoadSelectPathForEdit();
  EXPECT_EQ(EditPath.str(), "C:\\DOS");
  EditPath = " c:\\util ";
  StoreSelectPath();
  EXPECT_EQ(common::UnscrambleText(SelectPath[3]), "C:\\UTIL");
  EXPECT_NE(SelectPath[3].str(), "C:\\UTIL");  // held scrambled
  LoadSelectPathOriginal();
  EXPECT_EQ(SavedPath.str(), "C:\\UTIL");
  ClearSelectPath();
  EXPECT_EQ(kit::StripBoth(common::UnscrambleText(SelectPath[3])), "");
  for (MenuItemId other : {0, 8, 9}) {
    MenuChoice = other;
    EditPath = "KEPT";
    LoadSelectPathForEdit();
    EXPECT_EQ(MenuChoice, 8);
    EXPECT_EQ(EditPath.str(), "KEPT");
    MenuChoice = other;
    StoreSelectPath();
    EXPECT_EQ(MenuChoice, other);
    ClearSelectPath();
    EXPECT_EQ(MenuChoice, 8);
  }
}

// TMX puts its own status clock in: the screens and the select menu read keys through it.
inline int clock_reads = 0;
kit::KeyWord CountingClock() {
  ++clock_reads;
  return kit::WaitKeyWord();
}

TEST_F(PathScreens, ScreensReadKeysThroughTheProgramsStatusClock) {
  clock_reads = 0;
  StatusClockReader = &CountingClock;
  NormalizePath();
  Keys(R"("x")");
  ViewCurrentPath();
  EXPECT_EQ(clock_reads, 1);
  kit::MenuKeyReader = &SelectMenuIdleHook;
  Keys("Esc");
  EXPECT_EQ(RunSelectMenu(), 1);
  EXPECT_EQ(clock_reads, 2);
  EXPECT_FALSE(HideBatchMarker);
  EXPECT_TRUE(select_paths_state.ValuesWindowPending);
}

}  // namespace
}  // namespace lb::pathman::testing
