// The pending I/O, DOS and window errors: collected from the run-time, the kit and the DOS
// layer, and reported as closing lines.
#pragma once

#include <cstdint>
#include <string_view>

#include "kit/module_state.h"

namespace lb::common {

// The pending codes (0 = none) with their start values; `pending_errors_state =
// PendingErrorsState{}` puts them back.
struct PendingErrorsState {
  std::uint16_t PendingIoError = 0;
  std::uint16_t PendingDosError = 0;
  std::uint16_t PendingWindowError = 0;
};
inline kit::ModuleState<PendingErrorsState> pending_errors_state;

void CollectErrors();
void ErrorStateStart();
void ReportErrorCode(std::uint16_t code, std::string_view text);
void ReportPendingErrors();

}  // namespace lb::common
