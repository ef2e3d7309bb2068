// NAMEPEEK's versions of the frame's pieces: its exit table (the frame's kinds, nothing
// logged), its error-log start in its own form (the start-up attribute taken there, the
// hook's short entry in LBERRORS.LOG of the current directory), and its environment listing.
#pragma once

#include "common/exitframe.h"
#include "common/masterenv.h"

namespace lb::driveutil::namepeek {

extern const common::ExitTable NamepeekExitTable;

// Start section: the frame's, in NAMEPEEK's form.
void ErrorLogStart();
// The frame's listing, then "Bytes free: " and the block's free bytes.
void PrintEnvironment(const common::EnvBlock& env);

}  // namespace lb::driveutil::namepeek
