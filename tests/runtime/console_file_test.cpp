// The console as a text file: standard output to the screen, standard input from the keys.
#include <gtest/gtest.h>

#include <string>

#include "runtime/io.h"
#include "runtime/system.h"
#include "runtime/textfile.h"
#include "tests/support/machine_test.h"

namespace lb::runtime {
namespace {

class ConsoleFileTest : public lb::testing::MachineTest {
 protected:
  void SetUp() override { StartTestMachine(); }
  void TearDown() override {
    (void)TakeIoResult();
    MachineTest::TearDown();
  }
};

TEST_F(ConsoleFileTest, OutputReachesTheScreenAlsoWhileAResultIsPending) {
  ::testing::internal::CaptureStdout();
  WriteLn("one");
  SetIoResult(2);
  Write("two");
  WriteLn(Output(), " halves");
  TextFile con;
  Assign(con, "");
  Rewrite(con);  // does nothing: the 2 is still pending
  EXPECT_EQ(TakeIoResult(), 2);
  Rewrite(con);
  WriteLn(con, "three");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "one\ntwo halves\nthree\n");
}

TEST_F(ConsoleFileTest, InputLinesComeFromTheKeys) {
  Keys(R"("abc" Enter "toolong" Enter)");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(ReadLn(), "abc");
  EXPECT_EQ(ReadLn(4), "tool");
  EXPECT_FALSE(Eof(Input()));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "abc\ntool\n");  // echoed
  EXPECT_THROW(ReadLn(), platform::keyboard::ScriptExhausted);
}

TEST_F(ConsoleFileTest, ClosedStandardOutputIsError103) {
  Close(Output());
  Write("lost");
  EXPECT_EQ(TakeIoResult(), rte::kFileNotOpen);
  InitStandardFiles();
  Write("");
  EXPECT_EQ(TakeIoResult(), 0);
}

}  // namespace
}  // namespace lb::runtime
