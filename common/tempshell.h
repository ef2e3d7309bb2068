// The temporary command shell of TRAILMAP's menu: the command interpreter that COMSPEC names
// runs as a child, with a prompt of its own in a copy of the program's environment.
#pragma once

#include <string_view>

namespace lb::common {

// Set by the main block when the free heap is too small for a shell; the shell is refused.
inline bool ShellDisabled = false;

// An interactive command interpreter with PROMPT=prompt in a copy of the own environment:
// 0, a DOS exec error, or a negative failure code.
int RunPromptedShell(std::string_view prompt);

// The menu's shell. Not built yet: it runs nothing.
void RunDosShell();

}  // namespace lb::common
