// PageKick's start order. PageKick has no frame: the screen unit leaves DOS break checking as
// it is, and the printer support opens LPT1.
#pragma once

#include "common/program.h"
#include "common/startup.h"

namespace lb::driveutil::pagekick {

inline constexpr common::StartSection kPageKickStartOrder[] = {
    common::section::KitScreenKeepingBreak,
    common::section::Printer,
};

extern const common::ProgramDescriptor PageKickProgram;

}  // namespace lb::driveutil::pagekick
