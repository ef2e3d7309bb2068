#include "runtime/io.h"

#include <gtest/gtest.h>

#include "runtime/system.h"

namespace lb::runtime {
namespace {

class IoResultTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    IoChecking = false;
    TakeIoResult();
    RunErrorHook = nullptr;
    ProgramExitCode = 0;
    RunErrorAddress = {};
  }
};

TEST_F(IoResultTest, FirstFailureStaysPendingUntilTaken) {
  SetIoResult(2);
  SetIoResult(5);
  EXPECT_TRUE(IoPending());
  EXPECT_TRUE(IoBlocked(std::source_location::current()));
  EXPECT_EQ(TakeIoResult(), 2);
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_FALSE(IoBlocked(std::source_location::current()));
}

TEST_F(IoResultTest, CodesAreStoredAsTheRunTimeNumbersThem) {
  struct Case {
    std::uint16_t dos, stored;
  } cases[] = {{2, 2},    {3, 3},    {5, 5},    {18, 18},   {19, 150},  {21, 152},
               {28, 159}, {29, 160}, {31, 162}, {100, 100}, {101, 101}, {152, 152}};
  for (const auto& c : cases) {
    SetIoResult(c.dos);
    EXPECT_EQ(TakeIoResult(), c.stored) << c.dos;
  }
  SetIoResult(0);
  EXPECT_FALSE(IoPending());
}

TEST_F(IoResultTest, CheckedFailureIsARunTimeErrorAndLeavesNothingPending) {
  IoChecking = true;
  EXPECT_THROW(SetIoResult(21), HaltSignal);
  EXPECT_EQ(ProgramExitCode, 152);
  EXPECT_FALSE(RunErrorAddress.IsNil());
  EXPECT_FALSE(IoPending());
}

TEST_F(IoResultTest, CheckedFailureWithHookGoesOn) {
  IoChecking = true;
  RunErrorHook = [] { return true; };
  SetIoResult(3);
  EXPECT_EQ(ProgramExitCode, 3);
  EXPECT_FALSE(IoPending());
}

TEST_F(IoResultTest, StopOnIoErrorRaisesThePendingResult) {
  StopOnIoError();
  EXPECT_EQ(ProgramExitCode, 0);
  SetIoResult(28);
  EXPECT_THROW(StopOnIoError(), HaltSignal);
  EXPECT_EQ(ProgramExitCode, 159);
  EXPECT_FALSE(IoPending());
}

TEST_F(IoResultTest, SwitchingCheckingOnRaisesAResultLeftPending) {
  SetIoResult(2);
  IoChecking = true;
  RunErrorHook = [] { return true; };
  EXPECT_TRUE(IoBlocked(std::source_location::current()));
  EXPECT_EQ(ProgramExitCode, 2);
  EXPECT_FALSE(IoPending());
}

}  // namespace
}  // namespace lb::runtime
