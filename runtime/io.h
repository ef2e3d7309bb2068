// The I/O result: unchecked, a failed operation leaves its code pending (and later file
// operations do nothing until it is taken); checked, the failure is a run-time error.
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
// when unchecked, a run-time error when checked.
void SetIoResult(std::uint16_t code,
                 const std::source_location& where = std::source_location::current());

}  // namespace lb::runtime
