/*
 * Gathers FOLDBACK's names, hooks, start order and main block into the one constant descriptor
 * that main hands to RunProgram, through which the frame calls back into this program.
 */
#include "dirstack/foldback_program.h"

#include "common/mouse_aware.h"
#include "dirstack/display_detect.h"
#include "dirstack/mainblock.h"
#include "dirstack/promptmode.h"
#include "dirstack/results.h"
#include "dirstack/stackfile.h"

namespace lb::dirstack {

namespace {

// Built at compile time: ten sections, the detection and five more make up the 16 entries, so a
// section added to the list changes the array's size in the header too.
constexpr auto kStartOrder = FoldbackStartOrder(&DetectDisplay);

}  // namespace

// Both closing hooks share one function, as it destroys the message, result and title windows
// together.
const common::ProgramDescriptor FoldbackProgram{
    .ExeName = "FOLDBACK.EXE",
    .ProgName = "FOLDBACK",
    .DataName = "FOLDBACK.DAT",
    .Title = " Lanternbrook FoldBack (TM) Directory Return ",
    .StartOrder = kStartOrder,
    .Hooks =
        {
            .CloseMainWindows = &CloseMainWindows,
            .CloseAllWindows = &CloseMainWindows,
            .OnProgramExit = &OnProgramExit,
            .ShortPause = &common::EmptyHook,
            .OnExitSuccess = &OnExitSuccess,
            .OnExitFileLost = &OnExitFileLost,
            .OnExitDirInvalid = &OnExitDirInvalid,
            .OnExitFileCorrupt = &OnExitFileCorrupt,
            .OnExitNothingToDo = &OnExitNothingToDo,
            .OnExitRange = &OnExitRange,
            .OpenMainWindow = &common::mouse_aware::OpenMainWindow,
        },
    .MainBlock = &DirReturnMain,
};

}  // namespace lb::dirstack
