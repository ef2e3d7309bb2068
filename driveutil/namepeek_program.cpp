#include "driveutil/namepeek_program.h"

#include "common/exitframe.h"
#include "driveutil/label_check.h"

namespace lb::driveutil {

const common::ProgramDescriptor NamepeekProgram{
    .ExeName = "NAMEPEEK.EXE",
    .ProgName = "NAMEPEEK",
    .DataName = "",
    .Title = " Lanternbrook NamePeek (TM) Volume Label Check ",
    .StartOrder = kNamepeekStartOrder,
    .Exits = &namepeek::NamepeekExitTable,
    .Hooks = {.CloseMainWindows = &common::EmptyHook,
              .CloseAllWindows = &common::EmptyHook,
              .OnProgramExit = &common::ShowThankYou,
              .ShortPause = &common::EmptyHook,
              .PrintEnvironment = &namepeek::PrintEnvironment},
    .MainBlock = &namepeek::CheckVolumeLabel,
};

}  // namespace lb::driveutil
