// The delete-sub-path pick list: the entries of the current path in one, two or three columns
// by their width; Enter removes the highlighted entry, F2 the current directory, F3 the whole
// path, Esc nothing. The changed path is cleaned and written as PATH.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/module_state.h"
#include "kit/types.h"

namespace lb::pathman {

// The module's state with its start values; `delete_screen_state = DeleteScreenState{}` puts
// them back.
struct DeleteScreenState {
  // The pick list's choice, kept so the next call starts on the last picked entry.
  std::uint16_t PickedSubPathIndex = 0;
};
inline kit::ModuleState<DeleteScreenState> delete_screen_state;

// The pick commands F2 and F3 end the list with.
inline constexpr kit::Command kRemoveCurrentDir = 16, kRemoveWholePath = 17;

// Menu item "Delete subpath".
void DeleteSubPathScreen();
// " " + SubPathTable[index] + " ".
std::string SubPathItemText(std::uint16_t index);
// Removes `entry` (NewSubPath holds at most 62 of its characters) from ActivePath and cleans
// and writes the path. Nothing for an empty entry or path; an entry not on the path ends the
// run as fatal.
void RemoveSubPath(std::string_view entry);

}  // namespace lb::pathman
