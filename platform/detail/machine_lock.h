// The lock that gives one process at a time a machine: a lock on the machine folder itself, so
// that no file in it can be removed or replaced to let a second run in.
#pragma once

#include <filesystem>
#include <string>

namespace lb::platform::detail {

// The variable that names, in a program started by a run that holds the machine, the
// descriptor that holds it (inherited across exec).
inline constexpr const char* kLockFdVariable = "LB_LOCK_FD";

// Takes the lock of `folder` for this process and returns the descriptor that holds it (closing
// it releases the lock). A descriptor named by kLockFdVariable is taken over when it is this
// folder's: the parent holds the lock through it, so there is no wait; anything else named
// there is ignored. Another process holding the folder is waited for; after a moment the wait
// says on stderr which process it is and since when. Throws MachineError.
int LockFolder(const std::filesystem::path& folder);

// True when another process holds `folder` now: a look, without waiting (false for a folder
// that can't be opened).
bool FolderHeld(const std::filesystem::path& folder);
// "process 1234 (trailmap +C:\UTIL) since 13:05:22": the holder, as the lock table names it.
std::string FolderHolder(const std::filesystem::path& folder);

}  // namespace lb::platform::detail
