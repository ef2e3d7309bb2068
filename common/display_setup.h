// Display set-up: adapter detection, the MONITOR and TERMMODE variables, the screen-width check
// and the colour scheme the programs draw with.
#pragma once

namespace lb::common {

// Monochrome colours whatever the adapter: from MONITOR, or a program's own option.
inline bool ForceMonoColors = false;

}  // namespace lb::common
