// SLOTSPY's end of run: its result kinds 24 to 27 (in extended mode the tested drive's
// capacity as the ErrorLevel), the usage screen with its parameter-error lines, its error exit
// and the exit table the frame ends its runs with.
#pragma once

#include <cstdint>

#include "common/exitframe.h"

namespace lb::driveutil::slotspy {

// The frame's table with the drive-result kinds; kinds 0, 15 and 17 put the start-up
// attribute back before the halt.
extern const common::ExitTable SlotspyExitTable;

// The nominal size of a measured capacity, by each drive's own rows; other values stay.
std::int32_t CapacityRounding(char drive, std::int32_t measured_kb);

// RunState to its kind (3, 15, 24 to 27, else 28), then ErrorExit; neither returns.
[[noreturn]] void SelectDriveResultKind();
// The usage lines, the invocation and error line unless help was asked for, then the end.
[[noreturn]] void ShowDriveUsage();
// The frame's error exit, with the drive-result kinds' texts and ErrorLevels for the mode.
[[noreturn]] void ErrorExit(common::ExitKind kind);

}  // namespace lb::driveutil::slotspy
