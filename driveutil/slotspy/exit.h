// SLOTSPY's end of run: the rows of the drive results (in extended mode the tested drive's
// capacity as the ErrorLevel), the usage screen with its parameter-error lines, its error exit
// and the exit table the frame ends its runs with.
#pragma once

#include <cstdint>

#include "common/exitframe.h"

namespace lb::driveutil::slotspy {

// The frame's table with the drive results; the halts (Success, UsageShown, NothingToDo) put
// the start-up attribute back first.
extern const common::ExitTable SlotspyExitTable;

// The nominal size of a measured capacity, by each drive's own rows; other values stay.
std::int32_t CapacityRounding(char drive, std::int32_t measured_kb);

// The normal cursor, then ErrorExit with RunState's kind.
[[noreturn]] void SelectDriveResultKind();
// The usage lines, the invocation and error line unless help was asked for, then the end.
[[noreturn]] void ShowDriveUsage();
// The frame's error exit, with the drive-result kinds' texts and ErrorLevels for the mode.
[[noreturn]] void ErrorExit(common::ExitKind kind);

}  // namespace lb::driveutil::slotspy
