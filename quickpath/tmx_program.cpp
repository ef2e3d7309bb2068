#include "quickpath/tmx_program.h"

#include "common/mouse_aware.h"
#include "pathman/pathstore.h"
#include "pathman/trailmap_program.h"
#include "quickpath/mainblock.h"

namespace lb::quickpath {

const common::ProgramDescriptor TmxProgram{
    .ExeName = "TMX.EXE",
    .ProgName = "TRAILMAP",
    .DataName = "TRAILMAP.DAT",
    .Title = " Lanternbrook TMX (TM) Quick Path Command ",
    .StartOrder = pathman::kTrailmapStartOrder,
    .Hooks = {.OnErrorExitEntry = &pathman::OnErrorExitEntry,
              .OnProgramExit = &pathman::OnProgramExit,
              .OpenMainWindow = &common::mouse_aware::OpenMainWindow},
    .MainBlock = &QuickCommandMain,
};

}  // namespace lb::quickpath
