#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/machine.h"

namespace lb::platform::printer {

namespace {

using Clock = std::chrono::steady_clock;

// How long the printer is given to take a byte, as the BIOS gives it before it reports a
// time-out.
constexpr std::chrono::milliseconds kTimeout{1000};

// The byte handed to the host file behind LPT1 within the time-out. The file may be a named
// pipe or a device: one that nothing reads, or that takes nothing, is a printer that does not
// answer, and no run ever waits for it beyond the time-out.
bool Deliver(const std::filesystem::path& path, std::uint8_t b) {
  const Clock::time_point deadline = Clock::now() + kTimeout;
  constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC;
  int fd = -1;
  while ((fd = ::open(path.c_str(), kFlags, 0644)) < 0) {
    if (errno == EINTR) continue;
    // ENXIO: a named pipe with no reader yet; one may come within the time-out.
    if (errno != ENXIO || Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  bool ok = false;
  while (true) {
    const ssize_t n = ::write(fd, &b, 1);
    if (n == 1) {
      ok = true;
      break;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{fd, POLLOUT, 0};
    (void)::poll(&p, 1, int(left));
  }
  return ::close(fd) == 0 && ok;
}

}  // namespace

// Failing states and what DOS reports for a write (critical-error code in brackets):
//   OffLine       not ready (2)      -> 21
//   OutOfPaper    out of paper (9)   -> 28
//   NotConnected  write fault (0Ah)  -> 29: the printer never answers the strobe
// A ready printer whose file does not take the byte within the time-out fails as NotConnected.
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
  return Deliver(machine().folder / c.lpt1_file, b) ? dos::err::kNone : dos::err::kWriteFault;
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
