// The end-of-run message with its one-call settings, the three-bell alarm and blank lines.
#pragma once

#include <cstdint>
#include <string_view>

#include "kit/module_state.h"

namespace lb::common {

// The settings with their start values; `end_message_state = EndMessageState{}` puts them
// back.
struct EndMessageState {
  bool ClearScreenOnExit = true;
  std::uint8_t ExitTrimMode = 0;  // 0 both ends, 1 leading only, 2 trailing only
  bool BeepOnError = true;
  bool ExtraLineOnExit = true;
  bool NoHaltOnce = false;
};
inline kit::ModuleState<EndMessageState> end_message_state;

inline bool& BeepOnError = end_message_state.BeepOnError;
inline bool& NoHaltOnce = end_message_state.NoHaltOnce;

void SetClearScreenOnExit(bool flag);
void SetExitTrimMode(std::uint8_t mode);
void SetExtraLineOnExit(bool flag);
void SetNoHaltOnce(bool flag);

// Writes the closing line "ERROR: " + code + " " + text (or its stand-ins) and ends the run
// with `code` (written as an unsigned 16-bit number).
[[noreturn]] void TerminateWithMessage(std::string_view msg, int code);
void SoundAlarm();

void WriteBlankLines(std::uint8_t n);

}  // namespace lb::common
