/*
 * Binds the main block and the path store's two exit hooks into the constant descriptor that main
 * passes to RunProgram to start the program.
 */
#include "pathman/trailmap_program.h"

#include "pathman/mainblock.h"
#include "pathman/pathstore.h"

namespace lb::pathman {

const common::ProgramDescriptor TrailmapProgram{
    .ExeName = "TRAILMAP.EXE",
    .ProgName = "TRAILMAP",
    .DataName = "TRAILMAP.DAT",
    .Title = " Lanternbrook TrailMap (TM) Path Manager ",
    .StartOrder = kTrailmapStartOrder,
    .Hooks = {.OnErrorExitEntry = &OnErrorExitEntry, .OnProgramExit = &OnProgramExit},
    .MainBlock = &TrailmapMainBlock,
};

}  // namespace lb::pathman
