// TRAILMAP's two menus: the main menu and the batch menu shown while a batch file's PATH is
// edited. Each cycle builds a new menu, disables the items that cannot apply to the current
// state, runs it and takes it off the screen.
#pragma once

#include "common/frame_windows.h"
#include "kit/keys.h"
#include "kit/menu.h"
#include "kit/module_state.h"
#include "kit/types.h"
#include "pathman/pathstore.h"

namespace lb::pathman {

// The key a menu item carries; the same number is the same operation in both menus.
using MenuItemId = kit::MenuKey;

namespace item {
inline constexpr MenuItemId AddSubPath = 1;
inline constexpr MenuItemId EditSelectPaths = 2;
inline constexpr MenuItemId DeleteSubPath = 3;
inline constexpr MenuItemId EditDefaultPath = 4;
inline constexpr MenuItemId RemoveSelectPaths = 17;
inline constexpr MenuItemId RestoreDefaultPath = 18;
inline constexpr MenuItemId ActivateSelectPath = 19;
inline constexpr MenuItemId ViewCurrentPath = 20;
inline constexpr MenuItemId DosShell = 28;
inline constexpr MenuItemId Setup = 29;
inline constexpr MenuItemId Documentation = 32;
inline constexpr MenuItemId MakeDirectory = 33;
inline constexpr MenuItemId Exit = 34;
inline constexpr MenuItemId EditBatchFile = 36;
inline constexpr MenuItemId OriginalBatchPath = 98;
inline constexpr MenuItemId UseCurrentPath = 99;
}  // namespace item

inline constexpr std::string_view kBatchMarker = " EDITTING BATFILE PATH ";

// TRAILMAP's key reader of the entry screens, pick lists and line editor: the status clock,
// with the batch marker while a batch file's PATH is edited.
kit::KeyWord ShowStatusClock();

// The module's state with its start values; `menus_state = MenusState{}` puts them back.
struct MenusState {
  // The status clock the path screens and the select menu read keys with: TRAILMAP's own;
  // TMX puts its version here.
  kit::KeyReader StatusClockReader = &ShowStatusClock;
  // The item chosen in the last cycle; written by the cycle loop, read by the dispatcher.
  MenuItemId MenuChoice = 0;
  kit::MenuHandle MainMenuHandle;
  // Batch-file editing in progress (the batch menu is built), and the flag that keeps the
  // status clock from writing the batch marker while the lists that cover it are open.
  bool BatchEditMode = false;
  bool HideBatchMarker = false;
  // Cleared when a start of the documentation program failed.
  bool DocViewerUsable = true;
  // While a batch file's PATH is edited: the PATH active when editing began and the path
  // found in the batch file.
  PathText SavedPath;
  PathText BatchOriginalPath;
};
inline kit::ModuleState<MenusState> menus_state;

inline kit::KeyReader& StatusClockReader = menus_state.StatusClockReader;
inline MenuItemId& MenuChoice = menus_state.MenuChoice;
inline bool& BatchEditMode = menus_state.BatchEditMode;
inline bool& HideBatchMarker = menus_state.HideBatchMarker;
inline bool& DocViewerUsable = menus_state.DocViewerUsable;
inline PathText& SavedPath = menus_state.SavedPath;
inline PathText& BatchOriginalPath = menus_state.BatchOriginalPath;

// Keeps the status clock from writing the batch marker while a list that covers it is open
// (the delete pick list, the select menu).
struct BatchMarkerHidden {
  BatchMarkerHidden() { HideBatchMarker = true; }
  ~BatchMarkerHidden() { HideBatchMarker = false; }
  BatchMarkerHidden(const BatchMarkerHidden&) = delete;
  BatchMarkerHidden& operator=(const BatchMarkerHidden&) = delete;
};

inline constexpr std::string_view kDocViewerFile = "LEAFVIEW.EXE";

void BuildMainMenu(kit::MenuHandle& m);
void BuildBatchMenu(kit::MenuHandle& m);
// Loads the path store on the first cycle, disables what cannot apply, runs the menu of the
// current mode and returns the key RunMenu returned (the chosen item's when
// MenuLastCommand is cmd::MenuChosen). The menu is off the screen afterwards.
MenuItemId RunMainMenu();

// The key word of the status clock, for the screens that wait for a key.
kit::KeyWord ReadKeyWithClock();

}  // namespace lb::pathman
