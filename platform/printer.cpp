#include "platform/printer.h"

#include <cstdio>

#include "platform/machine.h"

namespace lb::platform::printer {

// Failing states and what DOS reports for a write (critical-error code in brackets):
//   OffLine       not ready (2)      -> 21
//   OutOfPaper    out of paper (9)   -> 28
//   NotConnected  write fault (0Ah)  -> 29: the printer never answers the strobe
dos::ErrorCode WriteByte(std::uint8_t b) {
  const MachineConfig& c = machine().config;
  switch (c.lpt1) {
    case PrinterState::OffLine:
      return dos::err::kNotReady;
    case PrinterState::OutOfPaper:
      return dos::err::kOutOfPaper;
    case PrinterState::NotConnected:
      return dos::err::kWriteFault;
    case PrinterState::Ready:
      break;
  }
  auto path = machine().folder / c.lpt1_file;
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) return dos::err::kWriteFault;
  bool ok = std::fputc(b, f) != EOF;
  ok = std::fclose(f) == 0 && ok;
  return ok ? dos::err::kNone : dos::err::kWriteFault;
}

// INT 17h status: 80h not busy, 40h acknowledge, 20h out of paper, 10h selected,
// 08h I/O error, 01h time-out.
std::uint8_t Status() {
  switch (machine().config.lpt1) {
    case PrinterState::Ready:
      return 0x90;
    case PrinterState::OffLine:
      return 0x08;
    case PrinterState::OutOfPaper:
      return 0x38;
    case PrinterState::NotConnected:
      return 0x09;
  }
  return 0x09;
}

}  // namespace lb::platform::printer
