// The steps SLOTSPY's and NAMEPEEK's main blocks begin with.
#pragma once

namespace lb::driveutil {

// The program's exit handler at the head of the exit chain, the run-time line hidden, break
// checking off, the video state read again, the master environment found (none: EnvReadFailed),
// and the program's identity set.
void StartMainBlock();

}  // namespace lb::driveutil
