// The dispatcher of TRAILMAP's menu cycle: runs the operation of the chosen item.
#pragma once

#include <string_view>

namespace lb::pathman {

// Runs the operation of MenuChoice; sets MenuLastCommand where an item ends the cycle loop
// (the exit item) or must not end the outer one (after batch-file editing and the batch
// path changes).
void DispatchMenuChoice();

// Flags of the make-directory command: change back to the start directory after success;
// the prompt was left with Esc (no failure box then).
inline bool RestoreDirAfterMake = false;
inline bool MakeDirAbandoned = false;

// Screens that are not built yet land in a placeholder that records its name here and does
// nothing else.
inline std::string_view LastUnbuiltScreen;

}  // namespace lb::pathman
