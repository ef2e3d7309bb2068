#include "kit/runerror.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/io.h"
#include "runtime/system.h"

namespace lb::kit {
namespace {

struct Seen {
  std::uint16_t code;
  platform::FarPtr address;
};
std::vector<Seen> g_seen;

bool RecordAndGoOn() {
  g_seen.push_back({runtime::ProgramExitCode, runtime::RunErrorAddress});
  return true;
}
bool RecordAndStop() {
  g_seen.push_back({runtime::ProgramExitCode, runtime::RunErrorAddress});
  return false;
}
// A hook whose own work fails with a run-time error (its log file can't be written, say).
bool FailInside() {
  g_seen.push_back({runtime::ProgramExitCode, runtime::RunErrorAddress});
  runtime::RaiseRunError(101);
  return true;
}

class KitRunErrorInterception : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen.clear();
    runtime::ProgramExitCode = 0;
    runtime::RunErrorAddress = {};
    runtime::IoChecking = false;
  }
  void TearDown() override {
    SetRunErrorHandler(false, nullptr);
    runtime::IoChecking = false;
    runtime::TakeIoResult();
  }
};

TEST_F(KitRunErrorInterception, TheHookReplacesTheFailingOperationAndTheProgramGoesOn) {
  SetRunErrorHandler(true, &RecordAndGoOn);
  const long q = runtime::CheckedDiv(7, 0);
  EXPECT_EQ(q, 0);  // the division has no further effect
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].code, runtime::rte::kDivisionByZero);
  EXPECT_FALSE(g_seen[0].address.IsNil());

  // A checked I/O failure reaches the hook with its I/O code, and the next one does too.
  runtime::IoChecking = true;
  runtime::SetIoResult(2);
  runtime::SetIoResult(152);
  ASSERT_EQ(g_seen.size(), 3u);
  EXPECT_EQ(g_seen[1].code, 2);
  EXPECT_EQ(g_seen[2].code, 152);
}

TEST_F(KitRunErrorInterception, TheSamePlaceGivesTheSameAddress) {
  SetRunErrorHandler(true, &RecordAndGoOn);
  for (int i = 0; i < 2; ++i) runtime::CheckedDiv(1, 0);
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].address, g_seen[1].address);
}

TEST_F(KitRunErrorInterception, AnErrorInsideTheHookIsNotInterceptedAgain) {
  SetRunErrorHandler(true, &FailInside);
  EXPECT_THROW(runtime::CheckedDiv(1, 0), runtime::HaltSignal);
  ASSERT_EQ(g_seen.size(), 1u);  // the hook ran once, for the first error only
  EXPECT_EQ(runtime::ProgramExitCode, 101);
  // After the halt the interception still works for a new error.
  g_seen.clear();
  SetRunErrorHandler(true, &RecordAndGoOn);
  runtime::CheckedDiv(1, 0);
  EXPECT_EQ(g_seen.size(), 1u);
}

TEST_F(KitRunErrorInterception, WithoutAHandlerOrWhenTheHookSaysNoTheProgramHalts) {
  EXPECT_THROW(runtime::CheckedDiv(1, 0), runtime::HaltSignal);
  SetRunErrorHandler(true, &RecordAndStop);
  EXPECT_THROW(runtime::CheckedDiv(1, 0), runtime::HaltSignal);
  EXPECT_EQ(g_seen.size(), 1u);
  SetRunErrorHandler(false, &RecordAndGoOn);
  EXPECT_THROW(runtime::CheckedDiv(1, 0), runtime::HaltSignal);
  EXPECT_EQ(g_seen.size(), 1u);
}

}  // namespace
}  // namespace lb::kit
