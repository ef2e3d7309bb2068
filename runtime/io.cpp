/*
 * Keeps one pending code that the file operations share: SetIoResult stores or raises it,
 * IoBlocked holds later operations back, and TakeIoResult hands it out and clears it.
 */
#include "runtime/io.h"

#include "platform/dos_error.h"
#include "runtime/system.h"

namespace lb::runtime {

namespace {
std::uint16_t g_io_result = 0;
}

std::uint16_t TakeIoResult() {
  std::uint16_t r = g_io_result;
  g_io_result = 0;
  return r;
}

bool IoPending() {
  return g_io_result != 0;
}

void SetIoResult(std::uint16_t code, const std::source_location& where) {
  if (code == 0) return;
  code = platform::dos::CriticalToIoResult(code);
  if (IoChecking) {
    // Cleared before the raise, since a hook may let the program go on with nothing left pending.
    g_io_result = 0;
    RaiseRunError(code, where);
    return;
  }
  if (g_io_result == 0) g_io_result = code;
}

void StopOnIoError(const std::source_location& where) {
  if (g_io_result == 0) return;
  RaiseRunError(TakeIoResult(), where);
}

bool IoBlocked(const std::source_location& where) {
  if (g_io_result == 0) return false;
  if (IoChecking) StopOnIoError(where);
  return true;
}

}  // namespace lb::runtime
