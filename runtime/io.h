// The I/O result: unchecked, a failed operation leaves its code pending (and later file
// operations do nothing until it is taken); checked, the failure is a run-time error.
// Console writes are not file operations in this sense: they still reach the screen while a
// result is pending.
#pragma once

#include <cstdint>
#include <source_location>

namespace lb::runtime {

inline bool IoChecking = false;

// Returns and clears the pending I/O result.
std::uint16_t TakeIoResult();
// True while a result is pending (operations then have no effect).
bool IoPending();
// Records a failure of the current operation (a DOS code, or 150+ for critical errors): pending
// when unchecked, a run-time error when checked. A DOS critical-error code (19-31) is stored
// as 150 + its critical-error number. The first pending code stays; 0 does nothing.
void SetIoResult(std::uint16_t code,
                 const std::source_location& where = std::source_location::current());

// The I/O check after an operation: a pending result becomes a run-time error of that number
// (and is cleared). Nothing happens when none is pending.
void StopOnIoError(const std::source_location& where = std::source_location::current());

// I/O checking set to `on` for the life of the object, then put back as it was.
class IoCheckingAs {
 public:
  explicit IoCheckingAs(bool on) : saved_(IoChecking) { IoChecking = on; }
  ~IoCheckingAs() { IoChecking = saved_; }
  IoCheckingAs(const IoCheckingAs&) = delete;
  IoCheckingAs& operator=(const IoCheckingAs&) = delete;

 private:
  bool saved_;
};

// For the file operations: true when the operation must do nothing because a result is
// pending. In checked mode the pending result is raised first (when the program's hook lets it
// go on, the operation still does nothing).
bool IoBlocked(const std::source_location& where);

}  // namespace lb::runtime
