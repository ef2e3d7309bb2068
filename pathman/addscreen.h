// The add-sub-path screen: one entry field for a drive-and-directory specification (or F2 for
// the current directory), checked for form, existence and repetition, with the path's counters
// and a preview of the joined path; an accepted sub-path is appended and PATH written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/entry.h"
#include "kit/module_state.h"
#include "kit/types.h"

namespace lb::pathman {

// The module's state with its start values; `add_screen_state = AddScreenState{}` puts them
// back.
struct AddScreenState {
  // The entry screen, reused on every call.
  kit::EntryScreen AddPathScreen;
};
inline kit::ModuleState<AddScreenState> add_screen_state;

// The entry command F2 ends the screen with.
inline constexpr kit::Command kTakeCurrentDir = 35;

// Menu item "Add subpath".
void AddSubPathScreen();
// The validation of the sub-path field: form, then a trial join that must find the sub-path
// existing and new.
bool ValidateNewSubPath(const kit::EntryField& field, std::uint8_t& code, std::string& message);
// After the field was accepted: the counters, the preview and the "+" mark for the joined path.
void UpdateAddPreview(kit::EntryScreen& screen);
// The entry screen's error hook: the message above the field until a key; the kit's own
// set-up errors end the run.
void ReportEntryError(kit::EntryScreen& screen, std::uint8_t code, std::string_view message);

}  // namespace lb::pathman
