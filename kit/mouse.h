// The kit's mouse unit: finds the mouse driver, keeps the pointer on the text screen, and
// resets the driver when the program ends.
#pragma once

namespace lb::kit {

inline bool MousePresent = false;

// Start section: detects the driver, confines the pointer to the text screen and puts the
// reset at the end of the run into the exit chain.
void StartMouseUnit();
// The reset the exit chain runs (also for tests).
void ResetMouse();

}  // namespace lb::kit
