// The path line editor that the default-path and select-path screens share: the layout around
// the edit line, F2 (take the current PATH) and F3 (an empty path) with their key hints, the
// active path shown under the editor, and the passes of editing, validation (as PATH itself is
// cleaned) and confirmation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "kit/module_state.h"
#include "kit/types.h"

namespace lb::pathman {

// The module's state with its start values; `path_edit_state = PathEditState{}` puts them back.
struct PathEditState {
  // Window row and column of the edit line.
  std::uint8_t PathEditRow = 0;
  std::uint8_t PathEditColumn = 0;
  // The text that left the editor equals the stored value, both trimmed and upper-cased.
  bool EditUnchanged = false;
};
inline kit::ModuleState<PathEditState> path_edit_state;

// The edit commands F2 and F3 end the edit with.
inline constexpr kit::Command kTakeActivePath = 22, kTakeEmptyPath = 23;

// What one editor edits: the stored path and what becomes of it.
struct StoredPathEdit {
  std::string window_title;
  std::function<std::string()> title_line;  // above the edit line
  std::function<std::string()> stored;      // the stored value, as the passes compare it
  std::function<void()> store;              // EditPath accepted: kept and the store saved
  std::function<std::string()> activation;  // what "Make this your Active Path." makes PATH
};

// Refreshes ActivePath from the master environment and binds F2 (when PATH is neither empty
// nor `path`), F3 (when PATH is not empty) and Alt-Esc's key word (abandon) for an edit of
// `path`.
void SetPathEditKeys(std::string_view path);
// Once per menu cycle: the key-hint line, the " Current Path " heading and the active path
// under the editor.
void ShowEditKeyHints();
// Blanks the message line and the question line.
void ClearPromptLines();
// The screen: WorkWindow with the title, the editor's settings, widths other than 80 and 132
// refused with the width box, then edit passes from EditPath until the user leaves or
// accepts; the window is removed on every way out.
void RunPathEditor(const StoredPathEdit& edit);

}  // namespace lb::pathman
