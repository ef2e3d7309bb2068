// LBERRORS.LOG, the closing rule and the hook that reports intercepted run-time errors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/module_state.h"
#include "runtime/textfile.h"

namespace lb::common {

inline constexpr std::string_view kErrorLogName = "LBERRORS.LOG";
inline constexpr std::string_view kErrorLogRule = "***********************************************";

// Where a program's start of the error log and its run-time error hook differ from the frame's.
struct ErrorLogForm {
  // The start saves the start-up attribute, for a program whose screen unit leaves it.
  bool TakesStartupAttribute = false;
  // The start leaves a pending exit code and error address as they are.
  bool KeepsPendingError = false;
  // The hook's entry is two lines, the first line's program and time, then a blank and the
  // run-time line, written with I/O checking on (a failure to write it ends the run); the
  // run-time line is shown unless HideRuntimeLine. Otherwise LogError's four lines.
  bool ShortEntry = false;
};

// The module's state with its start values; `error_log_state = ErrorLogState{}` puts them back.
struct ErrorLogState {
  // When true, LogError does not show the run-time line on the screen.
  bool HideRuntimeLine = false;
  // The form the start of the log was given; the hook logs in it.
  ErrorLogForm Form;
};
inline kit::ModuleState<ErrorLogState> error_log_state;

inline bool& HideRuntimeLine = error_log_state.HideRuntimeLine;

// The short text of a log code (line 3 when the caller gives none).
std::string LogCodeText(std::uint16_t code, bool exit_code_was_pending);
// Line 1: the running program's path, today's date and the time.
std::string ErrorLogLine1();
// Line 2: "ERROR: " + ProgramExitCode as 4 hex digits + " " + RunErrorAddress.
std::string ErrorLogLine2();

// Binds `log` to ErrorLogDir + LBERRORS.LOG and opens it for appending when the file is
// there, else creates it.
void OpenErrorLog(runtime::TextFile& log);
// Appends one four-line entry; clears the pending exit code and error address.
void LogError(std::uint16_t code, std::string_view msg);
// Reports and logs an intercepted run-time error in the start's form, waits for a key, and
// lets the run go on.
bool RuntimeErrorHook();
void DrawSeparatorLine();
// The start section: break checking off, the hook installed, a CR; in the frame's form.
void ErrorLogStart();
// The start section in a program's own form.
void StartErrorLog(const ErrorLogForm& form);

}  // namespace lb::common
