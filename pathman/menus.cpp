/*
 * Builds the main and batch menus from two constant tables, disables the items that make no sense
 * at the moment, and returns the chosen item's id. One handle serves both menus: RunMainMenu
 * builds a fresh tree in each cycle and disposes of it before returning, so disabled items never
 * carry over. BatchEditMode selects the table, and the tests for disabling compare ActivePath with
 * the saved, original and default paths. The key readers that show the clock are here too.
 */
#include "pathman/menus.h"

#include <span>
#include <string>

#include "common/configfile.h"
#include "common/dirspec.h"
#include "common/exitframe.h"
#include "common/progdir.h"
#include "common/scramble.h"
#include "common/tempshell.h"
#include "kit/filelookup.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "pathman/pathmodel.h"
#include "pathman/pathstore.h"

namespace lb::pathman {

namespace {

// The module's own names for its state.
kit::MenuHandle& MainMenuHandle = menus_state.MainMenuHandle;

struct MenuRow {
  std::string_view text;
  int hot_pos;  // 1-based position of the hot letter in text
  MenuItemId id;
  std::string_view help;
};

// Positions must be counted again when a text changes: the F of "modify/view deFault path" is
// character 15, and the y of "make a directory" is character 16. No two rows of one menu share a
// hot letter.
constexpr MenuRow kMainMenu[] = {
    {"Add subpath", 1, item::AddSubPath, "  Modify the current Path by adding a <DIR>."},
    {"Delete subpath", 1, item::DeleteSubPath, "  Modify the current Path by Removing a <DIR>."},
    {"modify/view deFault path", 15, item::EditDefaultPath,
     "  Change/View TrailMap (TM) Default Operating System search Path."},
    {"Modify/view select paths", 1, item::EditSelectPaths,
     "  Change/View Selectable Path(s) in TrailMap (TM) Records."},
    {"restore default Path", 17, item::RestoreDefaultPath,
     "  Restore Path to TrailMap (TM) Default Path."},
    {"Remove selectable paths", 1, item::RemoveSelectPaths,
     "  Delete Selectable Operating System Path from TrailMap (TM) Records."},
    {"restore Selectable path", 9, item::ActivateSelectPath,
     "  Select (Activate) from the pre-defined Paths in TrailMap (TM)."},
    {"View current path", 1, item::ViewCurrentPath,
     "  Display the current Operating System search Path."},
    {"make a directory", 16, item::MakeDirectory, "  Make a <DIR>"},
    {"Edit batfile path", 1, item::EditBatchFile,
     "  Edit Search Path statements within existing batch file"},
    {"2 operating system shell", 1, item::DosShell, "  Operating System Shell."},
    {"3 TrailMap (TM) set-up", 1, item::Setup, "  Set-up TrailMap (TM) options."},
    {"5 view/print documentation", 1, item::Documentation, "  View or Print program documentation"},
    {"0 EXIT (or <ESC> key)", 1, item::Exit, "  Quit and leave the TrailMap (TM) utility"},
};

constexpr MenuRow kBatchMenu[] = {
    {"Add subpath", 1, item::AddSubPath, "  Modify the Batfile Path by adding a <DIR>."},
    {"Delete subpath", 1, item::DeleteSubPath, "  Modify the Batfile Path by Removing a <DIR>."},
    {"restore default Path", 17, item::RestoreDefaultPath,
     "  Modify Batfile Path to TrailMap (TM) Default Path."},
    {"restore Selectable path", 9, item::ActivateSelectPath,
     "  Modify Batfile Path to a Selectable Path from TrailMap (TM)."},
    {"Use current Path", 1, item::UseCurrentPath, "  Modify Batfile Path to Active Search Path."},
    {"Original Batfile Path", 1, item::OriginalBatchPath,
     "  Restore Batfile Path to Original state."},
    {"View current path", 1, item::ViewCurrentPath,
     "  Display the Batfile Path as currently defined."},
    {"make a directory", 16, item::MakeDirectory, "  Make a <DIR>"},
};

constexpr int kMenuColumn = 5;
constexpr int kMenuRow = 3;
// The longest item text in either table, "5 view/print documentation", has 26 characters.
constexpr int kMenuWidth = 28;
constexpr unsigned kExplodeStepMs = 5;

// Rows are numbered from 1 in table order, so moving a line in a table moves the item on screen.
// Errors are not tested here; RunMainMenu looks at the handle's failed flag once all steps are
// done.
void BuildMenu(kit::MenuHandle& m, std::span<const MenuRow> rows) {
  kit::BeginMenuTree(m);
  kit::AddSubmenuFrame(m, kMenuColumn, kMenuRow, kit::ScreenRows, kit::Orientation::Vertical,
                       kit::kDoubleFrame, kit::MenuColors, "");
  kit::SetSubmenuEffects(m, true, true, false);
  kit::FixSubmenuWidth(m, kMenuWidth);
  int row = 1;
  for (const MenuRow& r : rows) kit::AddKeyedMenuItem(m, r.text, row++, r.hot_pos, r.id, r.help);
  kit::CloseSubmenuLevel(m);
  kit::HighlightFirstItems(m);
  kit::SetMenuExplodeStepDelay(m, kExplodeStepMs);
}

// First cycle of the run: the path store is read before the rules that need it.
void LoadPathStoreOnce() {
  // The menu must be built before this call, because the last step reopens the frames of
  // MainMenuHandle. Once the store is loaded, later cycles return at once.
  if (PathStoreLoaded) return;
  PrepareStoreRead();
  LoadPathStore();
  kit::ReopenMenuFrames(MainMenuHandle);
}

bool AllSelectPathsBlank() {
  for (int i = 1; i <= 7; ++i) {
    // The stored text is unscrambled before it is stripped, as blanks can only be recognised in
    // the plain form. One path with text in it ends the search.
    if (!kit::StripBoth(common::UnscrambleText(SelectPath[i])).empty()) return false;
  }
  return true;
}

// Runs after the store is loaded, since it reads the default and select paths. Some ids, such as
// DosShell, are not in the batch menu, so DisableItemByKey may be asked for a key the current menu
// does not hold.
void DisableInapplicableItems() {
  kit::MenuHandle& m = MainMenuHandle;
  const std::string_view active = ActivePath;
  if (BatchEditMode && active == SavedPath.str()) kit::DisableItemByKey(m, item::UseCurrentPath);
  if (BatchEditMode && active == BatchOriginalPath.str()) {
    kit::DisableItemByKey(m, item::OriginalBatchPath);
  }
  if (active.empty() || active == kNoPath) kit::DisableItemByKey(m, item::DeleteSubPath);
  // The texts are compared exactly as they stand, so a difference in case or spacing keeps the
  // item available.
  if (active == common::UnscrambleText(DefaultPath)) {
    kit::DisableItemByKey(m, item::RestoreDefaultPath);
  }
  if (AllSelectPathsBlank()) {
    kit::DisableItemByKey(m, item::RemoveSelectPaths);
    // With no select path stored, activation is still offered while the active path has text, and
    // goes only when both are blank.
    if (kit::StripBoth(active).empty()) kit::DisableItemByKey(m, item::ActivateSelectPath);
  }
  if (common::ShellDisabled) kit::DisableItemByKey(m, item::DosShell);
  // Two separate reasons disable the item: the file is looked up afresh in each cycle, while
  // DocViewerUsable remembers a failed launch.
  if (!kit::PlainFileExists(kDocViewerFile)) kit::DisableItemByKey(m, item::Documentation);
  if (!DocViewerUsable) kit::DisableItemByKey(m, item::Documentation);
}

}  // namespace

void BuildMainMenu(kit::MenuHandle& m) {
  BuildMenu(m, kMainMenu);
}

void BuildBatchMenu(kit::MenuHandle& m) {
  BuildMenu(m, kBatchMenu);
}

// The batch marker goes with the clock only during a batch edit and while HideBatchMarker is off;
// otherwise an empty text is passed.
kit::KeyWord ShowStatusClock() {
  return common::ShowStatusClock(BatchEditMode && !HideBatchMarker ? kBatchMarker : "");
}

kit::KeyWord ReadKeyWithClock() {
  // StartPathProgram must have set StatusClockReader before the first key is read through here.
  return StatusClockReader();
}

MenuItemId RunMainMenu() {
  if (BatchEditMode) {
    BuildBatchMenu(MainMenuHandle);
  } else {
    BuildMainMenu(MainMenuHandle);
  }
  // The order counts: loading needs the built menu, disabling needs the loaded store, and the
  // frames are reopened after that, so that they show the disabled items.
  LoadPathStoreOnce();
  DisableInapplicableItems();
  kit::ReopenMenuFrames(MainMenuHandle);
  if (MainMenuHandle->failed) {
    // No memory for the menu: the run ends as on any window failure, except that a batch
    // edit is let finish first (as after Esc) so the batch file is written whole.
    kit::DisposeMenu(MainMenuHandle);
    if (!BatchEditMode) common::ErrorExit(common::ExitKind::NoMemory);
    // MenuEscaped makes RunMenuCycles skip the dispatch and end its loop, so the 0 returned below
    // is never taken for an item.
    kit::MenuLastCommand = kit::cmd::MenuEscaped;
    return 0;
  }
  std::uint8_t last_key = 0;
  const MenuItemId key = kit::RunMenu(MainMenuHandle, last_key);
  // The frames are closed while the handle is still valid; the chosen id is already held in key.
  kit::CloseMenuFrames(MainMenuHandle, false);
  // The menu is not used again; the next cycle builds a new one.
  kit::DisposeMenu(MainMenuHandle);
  return key;
}

}  // namespace lb::pathman
