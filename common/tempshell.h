// The temporary command shell of TRAILMAP's menu: the command interpreter that COMSPEC names
// runs as a child on a cleared screen, with a prompt of its own in a copy of the program's
// environment, until the user types EXIT.
#pragma once

#include <cstdint>
#include <string_view>

#include "kit/child.h"
#include "kit/module_state.h"
#include "kit/window.h"

namespace lb::common {

// How a shell attempt ended: one of these, or above Ran the DOS error of a failed exec.
enum class ShellOutcome : std::int16_t {
  Undetermined = -7,  // nothing ran yet, or the PROMPT did not fit into the copy
  NoMemory = -6,      // no memory for the copy, or the shell refused for memory
  NoEnvironment = -5,
  // The kit's failures to launch the child.
  ChildTooLittleMemory = kit::kChildTooLittleMemory,
  ChildNotReacquired = kit::kChildNotReacquired,
  ChildReleaseFailed = kit::kChildReleaseFailed,
  ChildNoRoomToSave = kit::kChildNoRoomToSave,
  Ran = 0,
};

// The module's state with its start values; `temp_shell_state = TempShellState{}` puts them back.
struct TempShellState {
  // Set by the main block when the free heap is too small for a shell; the shell is refused.
  bool ShellDisabled = false;
  // The last attempt: RunPromptedShell's outcome, or NoMemory when the shell was refused for
  // memory.
  ShellOutcome ShellResult = ShellOutcome::Undetermined;
  // The framed box of the two refusals, while one is shown.
  kit::WindowHandle ShellBoxWindow;
};
inline kit::ModuleState<TempShellState> temp_shell_state;

inline bool& ShellDisabled = temp_shell_state.ShellDisabled;

// An interactive command interpreter with PROMPT=prompt in a copy of the own environment.
ShellOutcome RunPromptedShell(std::string_view prompt);

// The menu's shell; the outcome is left in ShellResult. The screen, the cursor and the menus
// are as before afterwards; the child's changes of drive and directory stay.
void RunDosShell();
// The full-screen framed box " Operating System Shell " of the refusals, cleared.
void OpenShellWindow();
void ShowShellMemoryError();
void ShowShellDisabled();

}  // namespace lb::common
