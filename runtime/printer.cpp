/*
 * Opens one shared text file on the printer device and adjusts its device word.
 */
#include "runtime/printer.h"

#include "platform/dos_files.h"

namespace lb::runtime {

namespace {
TextFile g_printer;
constexpr std::uint16_t kRawMode = 0x20;
}  // namespace

TextFile& PrinterFile() {
  return g_printer;
}

void PrinterUnitStart() {
  Assign(g_printer, "LPT1");
  Rewrite(g_printer);
  if (g_printer.mode != TextFile::Mode::Output) return;
  std::uint16_t info = 0;
  if (platform::dos::GetDeviceInfo(g_printer.handle, info) == 0) {
    // Only the low byte goes back: 0x80C0 is sent as 0x00E0.
    platform::dos::SetDeviceInfo(g_printer.handle, std::uint16_t((info | kRawMode) & 0x00FF));
  }
}

}  // namespace lb::runtime
