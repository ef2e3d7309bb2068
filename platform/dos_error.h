// DOS error codes as interrupt 21h returns them (AX with carry set).
#pragma once

#include <cstdint>

namespace lb::platform::dos {

using ErrorCode = std::uint16_t;

namespace err {
inline constexpr ErrorCode kNone = 0;
inline constexpr ErrorCode kInvalidFunction = 1;
inline constexpr ErrorCode kFileNotFound = 2;
inline constexpr ErrorCode kPathNotFound = 3;
inline constexpr ErrorCode kTooManyOpenFiles = 4;
inline constexpr ErrorCode kAccessDenied = 5;
inline constexpr ErrorCode kInvalidHandle = 6;
inline constexpr ErrorCode kMcbDestroyed = 7;
inline constexpr ErrorCode kInsufficientMemory = 8;
inline constexpr ErrorCode kInvalidBlock = 9;
inline constexpr ErrorCode kInvalidEnvironment = 10;
inline constexpr ErrorCode kInvalidFormat = 11;
inline constexpr ErrorCode kInvalidAccessCode = 12;
inline constexpr ErrorCode kInvalidData = 13;
inline constexpr ErrorCode kInvalidDrive = 15;
inline constexpr ErrorCode kCurrentDirectory = 16;
inline constexpr ErrorCode kNotSameDevice = 17;
inline constexpr ErrorCode kNoMoreFiles = 18;
// Critical errors surface as 19 + the critical-error code (0 write protect ... 0Ch general).
inline constexpr ErrorCode kCriticalBase = 19;
inline constexpr ErrorCode kWriteProtect = 19;
inline constexpr ErrorCode kUnknownUnit = 20;
inline constexpr ErrorCode kNotReady = 21;
inline constexpr ErrorCode kWriteFault = 29;
inline constexpr ErrorCode kReadFault = 30;
inline constexpr ErrorCode kGeneralFailure = 31;
inline constexpr ErrorCode kOutOfPaper = 28;
}  // namespace err

constexpr bool IsCritical(ErrorCode e) {
  return e >= err::kCriticalBase && e <= 31;
}
// The run-time's I/O result for a critical error: 150 + the critical-error code.
constexpr std::uint16_t CriticalToIoResult(ErrorCode e) {
  return IsCritical(e) ? std::uint16_t(150 + (e - err::kCriticalBase)) : e;
}
static_assert(CriticalToIoResult(err::kNotReady) == 152);
static_assert(CriticalToIoResult(err::kOutOfPaper) == 159);

}  // namespace lb::platform::dos
