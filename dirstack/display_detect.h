// FOLDBACK's display detection, the display unit's start section: the frame's adapter choice
// with the Hercules test and MONITOR, and a short diagnostic before and after it when TERMMODE
// is set, which the end of the run does not repeat.
#pragma once

namespace lb::dirstack {

void DetectDisplay();
// The two diagnostic lines through the standard output, then a wait for Enter.
void ShowShortDiagnostic();

}  // namespace lb::dirstack
