// The make-directory command of TRAILMAP's menu: asks for a drive and directory and creates
// every missing level of it, from the root down.
#pragma once

#include <string_view>

namespace lb::common {

// Change back to the start directory after a success (the menu sets it before each call);
// the prompt was left with Esc (the menu then shows no failure box).
inline bool RestoreDirAfterMake = false;
inline bool MakeDirAbandoned = false;

// True when the directory exists or was created; an empty path asks for it. Not built yet:
// it asks nothing, creates nothing and ends as a prompt left with Esc, so no failure is
// reported for a command that did not run.
bool MakeDirectoryPath(std::string_view path);

}  // namespace lb::common
