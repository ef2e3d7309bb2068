// The three screens of the seven select paths, each through the select menu (Select Path 1 to
// 7, with the list of their values beside it): the editor, the removal and the activation of
// the chosen select path; and TRAILMAP's menu key reader, which opens that list on the select
// menu's first key wait.
#pragma once

#include "kit/menu.h"
#include "kit/module_state.h"
#include "kit/types.h"
#include "kit/window.h"

namespace lb::pathman {

// The module's state with its start values; `select_paths_state = SelectPathsState{}` puts
// them back.
struct SelectPathsState {
  kit::MenuHandle SelectMenu;
  kit::WindowHandle ValuesWindow;
  // The value list is still to be opened in the current run of the select menu.
  bool ValuesWindowPending = true;
  // One-shot: the next select menu disables the items whose select path is empty.
  bool SkipEmptySelects = false;
};
inline kit::ModuleState<SelectPathsState> select_paths_state;

// Menu item "Modify/view select paths"; also TMX's select-path maintenance.
void EditSelectPathScreen();
// Menu item "Remove selectable paths".
void RemoveSelectPathScreen();
// Menu item "restore Selectable path".
void ActivateSelectPathScreen();

// The menu key reader: the status clock, after opening the value list when the select menu
// waits for its first key.
kit::KeyWord SelectMenuIdleHook();

void BuildSelectMenu(kit::MenuHandle& m);
// Builds, runs and removes the select menu (with the value list); returns the key RunMenu
// returned, 0 without a run (after a width box, or without memory for the menu).
kit::MenuKey RunSelectMenu();
// NewSubPath emptied, then MenuChoice := RunSelectMenu.
void ChooseSelectPath();
// The value list " Current Values " beside the select menu.
void ShowCurrentValues();
void ShowSelectValues();

// SelectPath[MenuChoice] for MenuChoice 1 to 7; otherwise MenuChoice := 8 (Store: nothing).
void LoadSelectPathForEdit();   // EditPath := the value
void LoadSelectPathOriginal();  // SavedPath := the value
void StoreSelectPath();         // the value := EditPath, upper-cased, trimmed, scrambled
void ClearSelectPath();         // the value := a scrambled blank, which reads as empty

}  // namespace lb::pathman
