/*
 * Exercises the exit chain, the program halt and run-time error reporting, which work together
 * through global cells for the chain's head, the exit code, the error address and the hook. An
 * error fills the code and address and asks the hook, which either lets the program go on or
 * leaves it to unwind with HaltSignal. The report line is then built from the same cells. They
 * outlive a test, so the fixture resets them before and after each one.
 */
#include "runtime/system.h"

#include <gtest/gtest.h>

#include <string>

namespace lb::runtime {
namespace {

// Exit procedures append a letter here, so one comparison shows which of them ran and in what
// order.
std::string g_calls;

void ResetSystem() {
  ExitChain = nullptr;
  ProgramExitCode = 0;
  RunErrorAddress = {};
  RunErrorHook = nullptr;
  g_calls.clear();
}

class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSystem(); }
  void TearDown() override { ResetSystem(); }
};

// Exit procedures installed the way units install them: each saves the head it found and
// puts it back when it runs.
ExitProcedure g_saved_unit, g_saved_program;
void UnitExit() {
  g_calls += "U";
  ExitChain = g_saved_unit;
}
void ProgramExit() {
  g_calls += "P";
  ExitChain = g_saved_program;
}
// Puts no head back, so the chain ends after it and ExitChain is left null.
void LastExit() {
  g_calls += "L";
}

// Builds the chain ProgramExit, UnitExit, LastExit. Each head is saved before it is replaced; in
// the other order a procedure would save itself and the older ones would be lost.
void InstallThree() {
  ExitChain = LastExit;
  g_saved_unit = ExitChain;
  ExitChain = UnitExit;
  g_saved_program = ExitChain;
  ExitChain = ProgramExit;
}

TEST_F(SystemTest, ExitChainRunsNewestFirstThroughTheSavedHeads) {
  InstallThree();
  RunExitChain();
  EXPECT_EQ(g_calls, "PUL");
  EXPECT_EQ(ExitChain, nullptr);
}

TEST_F(SystemTest, AProcedureThatDoesNotPutTheHeadBackEndsTheChain) {
  ExitChain = LastExit;
  ExitChain = [] { g_calls += "X"; };  // forgets the previous head
  RunExitChain();
  EXPECT_EQ(g_calls, "X");
}

ExitProcedure g_saved_halting;
void HaltingExit() {
  g_calls += "H";
  // The head goes back before the halt, because EndProgram unwinds out of this function and
  // LastExit would otherwise drop off the chain.
  ExitChain = g_saved_halting;
  EndProgram(7);
  // Here to show that nothing after the halt runs.
  g_calls += "never";  // NOLINT(clang-diagnostic-unreachable-code)
}

TEST_F(SystemTest, HaltInsideAnExitProcedureEndsOnlyThatProcedure) {
  ExitChain = LastExit;
  g_saved_halting = ExitChain;
  ExitChain = HaltingExit;
  RunExitChain();
  EXPECT_EQ(g_calls, "HL");
  EXPECT_EQ(ProgramExitCode, 7);
}

TEST_F(SystemTest, EndProgramSetsTheCodeAndUnwinds) {
  EXPECT_THROW(EndProgram(300), HaltSignal);
  // The code is kept whole, not cut to a byte. A plain halt leaves the address nil, and a nil
  // address gives an empty report.
  EXPECT_EQ(ProgramExitCode, 300);
  EXPECT_TRUE(RunErrorAddress.IsNil());
  EXPECT_EQ(RunErrorReport(), "");
}

TEST_F(SystemTest, ErrorAddressIsStablePerPlaceAndDiffersBetweenPlaces) {
  auto here = [] { return std::source_location::current(); };
  std::source_location a = here();
  // This is a different line from the call inside the lambda, so a and b name two places.
  std::source_location b = std::source_location::current();
  EXPECT_EQ(ErrorAddressAt(a), ErrorAddressAt(a));
  EXPECT_NE(ErrorAddressAt(a), ErrorAddressAt(b));
  for (auto loc : {a, b}) {
    platform::FarPtr p = ErrorAddressAt(loc);
    EXPECT_GE(p.seg, 0x1000);
    EXPECT_LE(p.seg, 0x8FFF);
  }
}

TEST_F(SystemTest, ErrorAddressDependsOnTheSourcePlaceOnly) {
  platform::FarPtr p = ErrorAddressFor("common/errorlog.cpp", 120);
  EXPECT_EQ(ErrorAddressFor("/work/main/common/errorlog.cpp", 120), p);
  EXPECT_EQ(ErrorAddressFor("/home/x/clone/common/errorlog.cpp", 120), p);
  EXPECT_NE(ErrorAddressFor("kit/errorlog.cpp", 120), p);
  EXPECT_NE(ErrorAddressFor("common/errorlog.cpp", 121), p);
  // Pinned: the addresses end up in log files that tests compare.
  EXPECT_EQ(platform::FormatFarPtr(p), "2281:0787");
}

TEST_F(SystemTest, UninterceptedErrorHaltsAndReportsItsNumberAndAddress) {
  platform::FarPtr expected{};
  try {
    auto where = std::source_location::current();
    expected = ErrorAddressAt(where);
    RaiseRunError(rte::kDivisionByZero, where);
    FAIL() << "no halt";
  } catch (const HaltSignal&) {
  }
  EXPECT_EQ(ProgramExitCode, 200);
  EXPECT_EQ(RunErrorAddress, expected);
  EXPECT_EQ(RunErrorReport(), "Runtime error 200 at " + platform::FormatFarPtr(expected) + ".");
}

TEST_F(SystemTest, RunErrorLineFormat) {
  ProgramExitCode = 159;
  RunErrorAddress = {0x1A2B, 0x0040};
  EXPECT_EQ(RunErrorReport(), "Runtime error 159 at 1A2B:0040.");
}

int g_hook_calls = 0;

TEST_F(SystemTest, HookAnsweringTrueLetsTheProgramGoOnWithTheCellsSet) {
  g_hook_calls = 0;
  RunErrorHook = [] {
    ++g_hook_calls;
    EXPECT_TRUE(InsideRunErrorHook());
    return true;
  };
  // The hook let the program go on, so the division has to return something: 0 stands in for the
  // quotient.
  EXPECT_EQ(CheckedDiv(10, 0), 0);
  EXPECT_EQ(g_hook_calls, 1);
  EXPECT_EQ(ProgramExitCode, 200);
  EXPECT_FALSE(RunErrorAddress.IsNil());
  EXPECT_FALSE(InsideRunErrorHook());
  // Division truncates toward zero: -7 / 2 is -3, not -4.
  EXPECT_EQ(CheckedDiv(-7, 2), -3);
}

TEST_F(SystemTest, HookAnsweringFalseHalts) {
  RunErrorHook = [] { return false; };
  EXPECT_THROW(RaiseRunErrorAt(150, {0x2000, 0x10}), HaltSignal);
  EXPECT_EQ(RunErrorReport(), "Runtime error 150 at 2000:0010.");
}

TEST_F(SystemTest, ErrorInsideTheHookIsNotInterceptedAgainAndHalts) {
  g_hook_calls = 0;
  RunErrorHook = [] {
    ++g_hook_calls;
    // Raised while the hook runs, so it skips the hook, replaces 200 with 203 in the cells and
    // unwinds before the return below.
    RaiseRunErrorAt(203, {0x3000, 0x20});
    return true;
  };
  EXPECT_THROW(RaiseRunErrorAt(200, {0x2000, 0x10}), HaltSignal);
  EXPECT_EQ(g_hook_calls, 1);
  EXPECT_FALSE(InsideRunErrorHook());
  EXPECT_EQ(RunErrorReport(), "Runtime error 203 at 3000:0020.");
  // The hook is armed again afterwards.
  RunErrorHook = [] { return true; };
  RaiseRunErrorAt(200, {0x2000, 0x10});
}

TEST_F(SystemTest, ExitProcedureThatClearsTheAddressSuppressesTheLine) {
  ExitChain = [] { RunErrorAddress = {}; };
  EXPECT_THROW(RaiseRunErrorAt(200, {0x2000, 0x10}), HaltSignal);
  RunExitChain();
  EXPECT_EQ(RunErrorReport(), "");
  EXPECT_EQ(ProgramExitCode, 200);
}

}  // namespace
}  // namespace lb::runtime
