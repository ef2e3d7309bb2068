// The temporary command shell of TRAILMAP's menu: the command interpreter that COMSPEC names
// runs as a child, with a prompt of its own in a copy of the program's environment.
#pragma once

#include <string_view>

namespace lb::common {

// The module's state with its start values; `temp_shell_state = TempShellState{}` puts them back.
struct TempShellState {
  // Set by the main block when the free heap is too small for a shell; the shell is refused.
  bool ShellDisabled = false;
};
inline TempShellState temp_shell_state;

inline bool& ShellDisabled = temp_shell_state.ShellDisabled;

// An interactive command interpreter with PROMPT=prompt in a copy of the own environment:
// 0, a DOS exec error, or a negative failure code.
int RunPromptedShell(std::string_view prompt);

// The menu's shell. Not built yet: it runs nothing.
void RunDosShell();

}  // namespace lb::common
