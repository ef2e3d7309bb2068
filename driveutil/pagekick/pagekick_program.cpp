#include "driveutil/pagekick/pagekick_program.h"

#include "driveutil/pagekick/form_feed.h"

namespace lb::driveutil::pagekick {

const common::ProgramDescriptor PageKickProgram{
    .ExeName = "PAGEKICK.EXE",
    .ProgName = "PAGEKICK",
    .StartOrder = kPageKickStartOrder,
    .MainBlock = &EjectPrinterPage,
};

}  // namespace lb::driveutil::pagekick
