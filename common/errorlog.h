// LBERRORS.LOG, the closing rule and the hook that reports intercepted run-time errors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/textfile.h"

namespace lb::common {

inline constexpr std::string_view kErrorLogName = "LBERRORS.LOG";
inline constexpr std::string_view kErrorLogRule = "***********************************************";

// The module's state with its start values; `error_log_state = ErrorLogState{}` puts them back.
struct ErrorLogState {
  // When true, LogError does not show the run-time line on the screen.
  bool HideRuntimeLine = false;
};
inline ErrorLogState error_log_state;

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
bool RuntimeErrorHook();
void DrawSeparatorLine();
void ErrorLogStart();

}  // namespace lb::common
