// The end-of-run message with its one-call settings, proper case, the three-bell alarm and
// the report of pending I/O, DOS and window errors.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace lb::common {

using CharSet = std::bitset<256>;

// Every code but the letters, the digits, the apostrophe and the double quote.
CharSet DefaultWordDelims();

inline bool ClearScreenOnExit = true;
inline std::uint8_t ExitTrimMode = 0;  // 0 both ends, 1 leading only, 2 trailing only
inline bool BeepOnError = true;
inline bool ExtraLineOnExit = true;
inline bool NoHaltOnce = false;
inline bool QuotedProperCase = false;
inline CharSet WordDelims = DefaultWordDelims();

void SetClearScreenOnExit(bool flag);
void SetExitTrimMode(std::uint8_t mode);
void SetExtraLineOnExit(bool flag);
void SetNoHaltOnce(bool flag);
void SetQuotedProperCase(bool flag);
// Mode 0 adds the characters to WordDelims, mode 1 removes them.
void AdjustWordDelims(std::uint8_t mode, const CharSet& chars);

std::string ProperCase(std::string_view s);

// Writes the closing line "ERROR: " + code + " " + text (or its stand-ins) and ends the run
// with `code` (written as an unsigned 16-bit number).
[[noreturn]] void TerminateWithMessage(std::string_view msg, int code);
void SoundAlarm();

void DoNothing();
void NoAction();
void WriteBlankLines(std::uint8_t n);

// Pending error codes, 0 = none.
inline std::uint16_t PendingIoError = 0;
inline std::uint16_t PendingDosError = 0;
inline std::uint16_t PendingWindowError = 0;

std::string IoErrorText(std::uint16_t code);
std::string DosErrorText(std::uint16_t code);
std::string WindowErrorText(std::int16_t code);

void CollectErrors();
void ErrorStateStart();
void ReportErrorCode(std::uint16_t code, std::string_view text);
void ReportPendingErrors();

}  // namespace lb::common
