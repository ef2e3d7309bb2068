#include "runtime/printer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/machine.h"
#include "runtime/io.h"
#include "runtime/system.h"
#include "tests/platform/dos_fixture.h"

namespace lb::runtime {
namespace {

class PrinterTest : public platform::testing::DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    IoChecking = false;
    (void)TakeIoResult();
    RunErrorHook = nullptr;
  }
  void TearDown() override {
    (void)TakeIoResult();
    DosTest::TearDown();
  }
  std::filesystem::path PrinterOut() const {
    return Folder() / platform::machine().config.lpt1_file;
  }
};

TEST_F(PrinterTest, EachWriteReachesThePrinterAtOnceAndNothingElse) {
  PrinterUnitStart();
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_FALSE(std::filesystem::exists(PrinterOut()));  // the start sends nothing
  Write(PrinterFile(), "\x0C");
  EXPECT_EQ(HostText(PrinterOut()), "\x0C");
  Close(PrinterFile());
  EXPECT_EQ(HostText(PrinterOut()), "\x0C");
  EXPECT_EQ(TakeIoResult(), 0);
}

TEST_F(PrinterTest, PrinterFaultsBecomeCriticalErrorNumbers) {
  struct Case {
    platform::PrinterState state;
    std::uint16_t code;
  } cases[] = {{platform::PrinterState::OffLine, 152},
               {platform::PrinterState::OutOfPaper, 159},
               {platform::PrinterState::NotConnected, 160}};
  for (const auto& c : cases) {
    platform::machine().config.lpt1 = c.state;
    PrinterUnitStart();
    EXPECT_EQ(TakeIoResult(), 0);  // the open succeeds whatever the state
    Write(PrinterFile(), "\x0C");
    EXPECT_THROW(StopOnIoError(), HaltSignal);
    EXPECT_EQ(ProgramExitCode, c.code);
    Close(PrinterFile());
  }
  EXPECT_FALSE(std::filesystem::exists(PrinterOut()));
}

}  // namespace
}  // namespace lb::runtime
