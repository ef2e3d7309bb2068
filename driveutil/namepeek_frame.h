// NAMEPEEK's versions of the frame's pieces: its exit table (kinds 21 and 22 for the
// comparison, 27 the fatal kind, nothing logged), its error-log start and run-time error hook
// with a two-line entry in LBERRORS.LOG of the current directory, and its environment listing.
#pragma once

#include "common/exitframe.h"
#include "common/masterenv.h"

namespace lb::driveutil::namepeek {

inline constexpr common::ExitKind kLabelsUnequal = common::ExitKind{21};
inline constexpr common::ExitKind kLabelsMatch = common::ExitKind{22};
inline constexpr common::ExitKind kNamepeekFatal = common::ExitKind{27};

extern const common::ExitTable NamepeekExitTable;

// Start section: break checking off, the start-up attribute taken, the hook installed, a CR.
void ErrorLogStart();
// Reports and logs an intercepted run-time error, waits for a key, and lets the run go on.
bool RuntimeErrorHook();
// The frame's listing, then "Bytes free: " and the block's free bytes.
void PrintEnvironment(const common::EnvBlock& env);

}  // namespace lb::driveutil::namepeek
