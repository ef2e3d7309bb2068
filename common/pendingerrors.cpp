#include "common/pendingerrors.h"

#include "common/endmessage.h"
#include "common/errortexts.h"
#include "common/propercase.h"
#include "kit/screen.h"
#include "runtime/dos_unit.h"
#include "runtime/io.h"

namespace lb::common {

namespace {

// The module's own names for its state.
std::uint16_t& PendingIoError = pending_errors_state.PendingIoError;
std::uint16_t& PendingDosError = pending_errors_state.PendingDosError;
std::uint16_t& PendingWindowError = pending_errors_state.PendingWindowError;

}  // namespace

void CollectErrors() {
  PendingIoError = runtime::TakeIoResult();
  PendingWindowError = 0;  // no window operation of the kit leaves a failure code
  PendingDosError = runtime::LastDosError;
  runtime::LastDosError = 0;
}

void ErrorStateStart() {
  CollectErrors();
  PendingIoError = 0;
  PendingDosError = 0;
  PendingWindowError = 0;
}

void ReportErrorCode(std::uint16_t code, std::string_view text) {
  if (!NoHaltOnce) TerminateWithMessage(text, code);
  NoHaltOnce = false;
  kit::ConsoleWriteLn("ERROR: " + std::to_string(code) + " " + ProperCase(text));
}

void ReportPendingErrors() {
  SetQuotedProperCase(true);
  SetClearScreenOnExit(false);
  CollectErrors();
  int pending = (PendingIoError != 0) + (PendingDosError != 0) + (PendingWindowError != 0);
  if (pending >= 2) {
    constexpr std::string_view kMultiple = "Multiple Errors during program operation";
    if (NoHaltOnce) {
      kit::ConsoleWriteLn("ERROR: 65535 " + ProperCase(kMultiple));
    } else {
      TerminateWithMessage(kMultiple, -1);
    }
  }
  if (pending == 0) return;
  if (PendingIoError != 0) ReportErrorCode(PendingIoError, IoErrorText(PendingIoError));
  if (PendingDosError != 0) ReportErrorCode(PendingDosError, DosErrorText(PendingDosError));
  if (PendingWindowError != 0)
    ReportErrorCode(PendingWindowError, WindowErrorText(std::int16_t(PendingWindowError)));
}

}  // namespace lb::common
