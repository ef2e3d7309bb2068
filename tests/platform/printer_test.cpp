/*
 * Runs the emulated printer on temporary machines and checks return codes, status and output file
 * together. WriteByte and Status take no machine argument, so a TempMachine has to be alive before
 * they are called. One test goes through the configured states, the other follows bytes into the
 * file.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/machine.h"
#include "tests/support/temp_machine.h"

namespace lb::platform::printer {
namespace {

TEST(Printer, EachStateShouldAnswerAsDosAndTheBiosDo) {
  struct Case {
    PrinterState state;
    dos::ErrorCode error;     // DOS error of a write: 19 + the critical-error code
    std::uint16_t io_result;  // what the run-time makes of it: 150 + the code
    std::uint8_t status;      // INT 17h/02h
  };
  const Case cases[] = {
      {PrinterState::Ready, dos::err::kNone, 0, 0x90},
      {PrinterState::OffLine, dos::err::kNotReady, 152, 0x08},
      {PrinterState::OutOfPaper, dos::err::kOutOfPaper, 159, 0x38},
      {PrinterState::NotConnected, dos::err::kWriteFault, 160, 0x09},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.state));
    // The Ready case runs first and leaves a file behind, so the later checks that none exists
    // need a new machine for each case.
    lb::testing::TempMachine m([&](MachineConfig& cfg) { cfg.lpt1 = c.state; });
    EXPECT_EQ(WriteByte(0x0C), c.error);
    // For OffLine the critical-error code is 2: DOS error 19 + 2 = 21, I/O result 150 + 2 = 152.
    // Success stays 0.
    EXPECT_EQ(dos::CriticalToIoResult(c.error), c.io_result);
    EXPECT_EQ(Status(), c.status);
    auto out = machine().folder / machine().config.lpt1_file;
    // A failed write sends nothing.
    EXPECT_EQ(std::filesystem::exists(out), c.error == dos::err::kNone);
  }
}

TEST(Printer, BytesShouldReachTheFileAsTheyAreWritten) {
  lb::testing::TempMachine m([](MachineConfig& c) { c.lpt1_file = "printer.out"; });
  auto out = machine().folder / "printer.out";
  ASSERT_EQ(WriteByte('A'), dos::err::kNone);
  // Checked between writes, so a byte still held in a buffer would fail here.
  EXPECT_EQ(std::filesystem::file_size(out), 1u);
  ASSERT_EQ(WriteByte(0x0C), dos::err::kNone);
  ASSERT_EQ(WriteByte(0x00), dos::err::kNone);
  std::ifstream in(out, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  // The explicit length 3 keeps the trailing zero byte in the expected string.
  EXPECT_EQ(s.str(), std::string("A\x0C\0", 3));
}

}  // namespace
}  // namespace lb::platform::printer
