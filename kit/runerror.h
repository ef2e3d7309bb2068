// The kit's run-time error interception: the program's hook is called in place of the
// operation that failed with a run-time error, with ProgramExitCode and RunErrorAddress set;
// when it returns true the program goes on after that operation. A run-time error raised
// while the hook runs is not intercepted again and ends the program.
#pragma once

namespace lb::kit {

using RunErrorHandler = bool (*)();

// On: `hook` handles the run-time errors from now on. Off (or a null hook): none are
// intercepted.
void SetRunErrorHandler(bool enable, RunErrorHandler hook);

}  // namespace lb::kit
