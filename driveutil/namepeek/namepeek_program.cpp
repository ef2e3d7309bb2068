#include "driveutil/namepeek/namepeek_program.h"

#include "common/exitframe.h"
#include "driveutil/namepeek/label_check.h"

namespace lb::driveutil::namepeek {

const common::ProgramDescriptor NamepeekProgram{
    .ExeName = "NAMEPEEK.EXE",
    .ProgName = "NAMEPEEK",
    .DataName = "",
    .Title = " Lanternbrook NamePeek (TM) Volume Label Check ",
    .StartOrder = kNamepeekStartOrder,
    .Exits = &NamepeekExitTable,
    .Hooks = {.CloseMainWindows = &common::EmptyHook,
              .CloseAllWindows = &common::EmptyHook,
              .OnProgramExit = &common::ShowThankYou,
              .ShortPause = &common::EmptyHook,
              .PrintEnvironment = &PrintEnvironment},
    .MainBlock = &CheckVolumeLabel,
};

}  // namespace lb::driveutil::namepeek
