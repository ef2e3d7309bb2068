/*
 * Describes the program to the shared frame in one constant, from its names and start order to its
 * exits, hooks and main block.
 */
#include "driveutil/slotspy_program.h"

#include "common/exitframe.h"
#include "common/mouse_aware.h"
#include "driveutil/diskette_test.h"
#include "driveutil/slotspy_exit.h"

namespace lb::driveutil {

// The extern declaration in the header gives this const object external linkage, so other source
// files can use it.
const common::ProgramDescriptor SlotspyProgram{
    .ExeName = "SLOTSPY.EXE",
    .ProgName = "SLOTSPY",
    .DataName = "",
    .Title = " Lanternbrook SlotSpy (TM) Diskette Test ",
    .StartOrder = kSlotspyStartOrder,
    .Exits = &slotspy::SlotspyExitTable,
    .Hooks = {.OnProgramExit = &common::ShowThankYou,
              .ShortPause = &common::EmptyHook,
              .OpenMainWindow = &common::mouse_aware::OpenMainWindow},
    .MainBlock = &slotspy::CheckDisketteDrives,
};

}  // namespace lb::driveutil
