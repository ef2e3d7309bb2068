// The kit's mouse unit: finds the mouse driver, keeps the pointer on the text screen, and
// resets the driver when the program ends.
#pragma once

#include "kit/module_state.h"
#include "runtime/system.h"

namespace lb::kit {

// The unit's state with its start values.
struct MouseUnitState {
  bool MousePresent = false;
  runtime::ExitProcedure SavedExit = nullptr;  // the chain after the unit's reset at the end
};
inline ModuleState<MouseUnitState> mouse_unit;

inline bool& MousePresent = mouse_unit.MousePresent;

// Start section: detects the driver, confines the pointer to the text screen and puts the
// reset at the end of the run into the exit chain.
void StartMouseUnit();
// The reset the exit chain runs (also for tests).
void ResetMouse();

}  // namespace lb::kit
