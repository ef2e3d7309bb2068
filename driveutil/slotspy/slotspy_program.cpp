/*
 * Describes the program to the shared frame in one constant, tying its names, start order, exit
 * table and hooks to CheckDisketteDrives as the main block.
 */
#include "driveutil/slotspy/slotspy_program.h"

#include "common/exitframe.h"
#include "common/mouse_aware.h"
#include "driveutil/slotspy/diskette_test.h"
#include "driveutil/slotspy/exit.h"

namespace lb::driveutil::slotspy {

// A namespace-scope const is private to its source file by default; the header's extern
// declaration is what lets main refer to it.
const common::ProgramDescriptor SlotspyProgram{
    .ExeName = "SLOTSPY.EXE",
    .ProgName = "SLOTSPY",
    .DataName = "",
    .Title = " Lanternbrook SlotSpy (TM) Diskette Test ",
    .StartOrder = kSlotspyStartOrder,
    .Exits = &SlotspyExitTable,
    .Hooks = {.OnProgramExit = &common::ShowThankYou,
              .ShortPause = &common::EmptyHook,
              .OpenMainWindow = &common::mouse_aware::OpenMainWindow},
    .MainBlock = &CheckDisketteDrives,
};

}  // namespace lb::driveutil::slotspy
