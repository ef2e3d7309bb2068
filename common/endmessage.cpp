/*
 * Writes the last line of a run and ends it with the given code. The setters adjust how
 * TerminateWithMessage clears, trims and spaces its output, and that function puts those settings
 * and the beep back to their start values before it ends the program.
 */
#include "common/endmessage.h"

#include "common/propercase.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "kit/window.h"
#include "runtime/system.h"

namespace lb::common {

namespace {

// The module's own names for its state.
bool& ClearScreenOnExit = end_message_state.ClearScreenOnExit;
std::uint8_t& ExitTrimMode = end_message_state.ExitTrimMode;
bool& ExtraLineOnExit = end_message_state.ExtraLineOnExit;

constexpr std::size_t kMaxText = 255;

// Bytes up to 32 count as blank, control characters included; the unsigned comparison keeps bytes
// from 128 up.
std::string Trim(std::string_view s, std::uint8_t mode) {
  std::size_t first = 0, last = s.size();
  if (mode == 0 || mode == 1)
    while (first < last && std::uint8_t(s[first]) <= 32) ++first;
  if (mode == 0 || mode == 2)
    while (last > first && std::uint8_t(s[last - 1]) <= 32) --last;
  return std::string(s.substr(first, last - first));
}

bool EndsWithDots(const std::string& s) {
  return s.size() >= 3 && s.ends_with("...");
}

}  // namespace

void SetClearScreenOnExit(bool flag) {
  ClearScreenOnExit = flag;
}
void SetExitTrimMode(std::uint8_t mode) {
  // A mode above 2 is ignored and the former one stays.
  if (mode <= 2) ExitTrimMode = mode;
}
void SetExtraLineOnExit(bool flag) {
  ExtraLineOnExit = flag;
}
void SetNoHaltOnce(bool flag) {
  NoHaltOnce = flag;
}

void SoundAlarm() {
  kit::ConsoleWrite("\a");
  kit::PauseMs(50);
  kit::ConsoleWrite("\a");
  kit::PauseMs(75);
  kit::ConsoleWrite("\a");
}

void TerminateWithMessage(std::string_view msg, int code) {
  // The printed number and the exit code are both this 16-bit value, so -1 becomes 65535.
  auto level = std::uint16_t(code);
  if (ClearScreenOnExit) kit::BlankWindow();
  std::string text = Trim(msg.substr(0, kMaxText), ExitTrimMode);
  if (text.empty() && level == 0) {
    kit::ConsoleWriteLn("Normal End Of Execution");
  } else if (text.empty()) {
    if (BeepOnError) SoundAlarm();
    kit::ConsoleWriteLn("UNDETERMINED ERROR: " + std::to_string(level));
  } else {
    std::size_t at = kit::UpperString(text).find("ERROR ");
    // Only a word starting at index 0 to 3 is cut, so the line does not say ERROR twice: "Error
    // reading disk" becomes " reading disk", then gets its dots. When nothing is found the index
    // is npos, which fails the test.
    if (at < 4) text.erase(at, 5);
    // A text at the length limit takes only the dots that still fit.
    if ((text.empty() || text.back() != '!') && (ExitTrimMode == 0 || ExitTrimMode == 2)) {
      while (!EndsWithDots(text) && text.size() < kMaxText) text.push_back('.');
    }
    if (BeepOnError) SoundAlarm();
    kit::ConsoleWriteLn("ERROR: " + std::to_string(level) + " " + ProperCase(text));
  }
  // The settings are put back before EndProgram because control does not return from it.
  SetClearScreenOnExit(true);
  SetExitTrimMode(0);
  if (ExtraLineOnExit) kit::ConsoleWriteLn();
  SetExtraLineOnExit(true);
  BeepOnError = true;
  runtime::EndProgram(level);
}

void WriteBlankLines(std::uint8_t n) {
  for (std::uint8_t i = 0; i < n; ++i) kit::ConsoleWriteLn();
}

}  // namespace lb::common
