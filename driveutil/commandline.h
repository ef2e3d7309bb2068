// The command line echoed by the usage screens of SLOTSPY and NAMEPEEK.
#pragma once

#include <string>

namespace lb::driveutil {

// The running program's file name, then each non-empty argument as typed after one blank;
// cut at 255 characters.
std::string JoinCommandLine();

}  // namespace lb::driveutil
