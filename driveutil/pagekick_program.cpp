#include "driveutil/pagekick_program.h"

#include "driveutil/pagekick.h"

namespace lb::driveutil {

const common::ProgramDescriptor PageKickProgram{
    .ExeName = "PAGEKICK.EXE",
    .ProgName = "PAGEKICK",
    .StartOrder = kPageKickStartOrder,
    .MainBlock = &EjectPrinterPage,
};

}  // namespace lb::driveutil
