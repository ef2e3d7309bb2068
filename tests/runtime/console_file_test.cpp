// The console as a text file: standard output to the screen, standard input from the keys.
#include <gtest/gtest.h>

#include <string>

#include "platform/keyboard.h"
#include "platform/keyscript.h"
#include "runtime/io.h"
#include "runtime/system.h"
#include "runtime/textfile.h"
#include "tests/support/temp_machine.h"

namespace lb::runtime {
namespace {

class ConsoleFileTest : public ::testing::Test {
 protected:
  void SetUp() override { StartRunTime(); }
  void TearDown() override { (void)TakeIoResult(); }
  static void Keys(std::string_view script) {
    std::vector<platform::keyboard::KeyWord> keys;
    for (const auto& item : platform::keyscript::Parse(script)) keys.push_back(item.key);
    platform::keyboard::SetScript(keys);
  }
  lb::testing::TempMachine m_;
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
