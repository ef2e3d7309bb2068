// Display set-up: adapter detection with the MONITOR and TERMMODE variables and the Hercules
// test, the display diagnostics, and the screen-width check with its error window.
#pragma once

#include <string>
#include <string_view>

#include "common/color_schemes.h"
#include "kit/module_state.h"
#include "kit/window.h"
#include "runtime/shortstring.h"

namespace lb::common {

// The module's state with its start values; `display_setup_state = DisplaySetupState{}` puts them
// back.
struct DisplaySetupState {
  // TERMMODE was set: the diagnostics are shown at start and again at the end of the run.
  bool DisplayDiagnostics = false;
  // The MONITOR value, trimmed and upper-cased; empty when absent.
  runtime::ShortString<255> MonitorSetting;
  kit::WindowHandle ProgramErrorWindow;
};
inline kit::ModuleState<DisplaySetupState> display_setup_state;

inline bool& DisplayDiagnostics = display_setup_state.DisplayDiagnostics;
inline runtime::ShortString<255>& MonitorSetting = display_setup_state.MonitorSetting;

// Start section of the display unit.
void DetectDisplay();
// The diagnostic lines through the standard output, then a wait for Enter.
void ShowDisplayDiagnostics();
// Start section of the screen-width unit: 80 to 132 columns, else the error window and exit
// code 32767.
void CheckScreenColumns();
// Full-screen framed error window; ends the program with 32767 when it cannot be made.
void OpenProgramErrorWindow();
void ShowUnsupportedWidth();

// Steps of the detection, shared with the programs that carry their own version of it.
// A master-environment variable, trimmed and upper-cased; empty without a master environment.
std::string ReadMasterSetting(std::string_view name);
// A Hercules card found: switched to text mode when it shows graphics, and taken as monochrome.
void RunHerculesTest();
// Applies the first of HERC, MONO, MCGA, CGA, EGA, VGA, PGC that MonitorSetting contains;
// `show_choice_lines` prints "Pos(HERC)" or "Pos(MONO)" for those two.
void ApplyMonitorChoice(bool show_choice_lines);

}  // namespace lb::common
