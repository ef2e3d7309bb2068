// The lock that gives one process at a time a machine: a lock on the machine folder itself, so
// that no file in it can be removed or replaced to let a second run in.
#pragma once

#include <filesystem>
#include <string>

namespace lb::platform::detail {

// The variables that tell a program started by a run that holds the machine which descriptor
// holds it (inherited across exec), and "T:P": the descriptor T of the hand-over's token (an
// event counter of 1, which the one run that takes the lock reads) and the holder's process
// id P.
inline constexpr const char* kLockFdVariable = "LB_LOCK_FD";
inline constexpr const char* kLockTokenVariable = "LB_LOCK_TOKEN";

// Takes the lock of `folder` for this process and returns the descriptor that holds it (closing
// it releases the lock). A lock handed over through the variables is taken when the descriptor
// is this folder's and holds its lock, the holder is this process's parent (or this process
// itself, before an exec) and the token is still there to take: there is no wait then. Anything
// else named there is let go, and the run waits as any other. Another process holding the
// folder is waited for; after a moment the wait says on stderr which process it is and since
// when. A folder that is not there is made. Throws MachineError.
// `handed` tells whether the lock was handed over.
int LockFolder(const std::filesystem::path& folder, bool& handed);

// True when another process holds `folder` now: a look, without waiting (false for a folder
// that can't be opened).
bool FolderHeld(const std::filesystem::path& folder);
// "process 1234 (trailmap +C:\UTIL) since 13:05:22": the holder, as the lock table names it.
std::string FolderHolder(const std::filesystem::path& folder);

}  // namespace lb::platform::detail
