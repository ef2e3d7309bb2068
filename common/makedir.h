// The make-directory command of TRAILMAP's menu: asks for a drive and directory and creates
// every missing level of it, from the root down.
#pragma once

#include <string_view>

namespace lb::common {

// The module's state with its start values; `make_dir_state = MakeDirState{}` puts them back.
struct MakeDirState {
  // Change back to the start directory after a success (the menu sets it before each call);
  // the prompt was left with Esc (the menu then shows no failure box).
  bool RestoreDirAfterMake = false;
  bool MakeDirAbandoned = false;
};
inline MakeDirState make_dir_state;

inline bool& RestoreDirAfterMake = make_dir_state.RestoreDirAfterMake;
inline bool& MakeDirAbandoned = make_dir_state.MakeDirAbandoned;

// True when the directory exists or was created; an empty path asks for it. Not built yet:
// it asks nothing, creates nothing and ends as a prompt left with Esc, so no failure is
// reported for a command that did not run.
bool MakeDirectoryPath(std::string_view path);

}  // namespace lb::common
