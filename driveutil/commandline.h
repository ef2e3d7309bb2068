// The command line as the usage screens of SLOTSPY and NAMEPEEK echo it and say what was wrong
// with it.
#pragma once

#include <string>

namespace lb::driveutil {

// The running program's file name, then each non-empty argument as typed after one blank;
// cut at 255 characters.
std::string JoinCommandLine();

// The line after the invocation: the bad first parameter as typed, else the bad second one,
// else too many parameters (more than two), else that none could be used. Without
// parameters and `quiet_without_parameters` it writes nothing. True when it wrote the last.
bool WriteParameterError(bool first_bad, bool second_bad, bool quiet_without_parameters);

}  // namespace lb::driveutil
