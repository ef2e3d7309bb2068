// Whole runs through RunProgram on a machine in a temporary folder: the session, the exit
// chain, the run-time error line, and runs that the machine can't carry to their end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/keyboard.h"
#include "runtime/system.h"
#include "runtime/textfile.h"
#include "tests/support/host_run.h"

namespace lb::runtime {
namespace {

namespace fs = std::filesystem;

class ProgramTest : public lb::testing::HostRunTest {
 protected:
  void SetUp() override { UseMachineFor("C:\\LB\\RUNTEST.EXE"); }
  static Result Run(void (*main_block)()) {
    return Captured([main_block] {
      char arg0[] = "runtest";
      char* argv[] = {arg0, nullptr};
      return RunProgram(1, argv, "RUNTEST.EXE", main_block);
    });
  }
};

std::string g_trace;
ExitProcedure g_saved;

void TracingExit() {
  g_trace += "exit;";
  ExitChain = g_saved;
}

TEST_F(ProgramTest, EndProgramGivesTheLowByteAndRunsTheChain) {
  g_trace.clear();
  Result r = Run([] {
    g_saved = ExitChain;
    ExitChain = TracingExit;
    WriteLn("hello from the run");
    EndProgram(300);
  });
  EXPECT_EQ(r.status, 44);
  EXPECT_EQ(g_trace, "exit;");
  EXPECT_EQ(r.out, "hello from the run\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(ProgramTest, TheEndOfTheMainBlockIsHaltZero) {
  Result r = Run([] { ProgramExitCode = 9; });
  EXPECT_EQ(r.status, 0);
}

platform::FarPtr g_where;

TEST_F(ProgramTest, UninterceptedRunTimeErrorWritesItsLineAndEndsWithItsNumber) {
  Result r = Run([] {
    auto here = std::source_location::current();
    g_where = ErrorAddressAt(here);
    CheckedDiv(1, 0, here);
    WriteLn("not reached");
  });
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.out, "Runtime error 200 at " + platform::FormatFarPtr(g_where) + ".\n");
}

TEST_F(ProgramTest, AnExitProcedureThatClearsTheAddressSilencesTheLine) {
  Result r = Run([] {
    ExitChain = [] {
      RunErrorAddress = {};
      EndProgram(3);  // a halt in the chain ends this procedure only
    };
    RaiseRunErrorAt(203, {0x2000, 0});
  });
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "");
}

TEST_F(ProgramTest, UsedUpKeyScriptEndsTheRunWith124) {
  Result r = Run([] {
    WriteLn("waiting");
    platform::keyboard::ReadKey();
  });
  EXPECT_EQ(r.status, kStatusKeysUsedUp);
  EXPECT_EQ(r.err, "RUNTEST.EXE: the key script is used up while the program waits for a key\n");
  EXPECT_TRUE(fs::exists(folder_ / "memory.img"));  // the state was saved
}

// The end-of-run procedures run however the run ends, the key script used up included.
int g_ends = 0;

TEST_F(ProgramTest, EndOfRunProceduresRunAtEveryEnd) {
  AtEndOfRun([] { ++g_ends; });
  AtEndOfRun([] { g_ends += 10; });
  struct Case {
    const char* name;
    void (*main_block)();
  };
  const Case cases[] = {
      {"halt", [] { EndProgram(3); }},
      {"keys used up", [] { platform::keyboard::ReadKey(); }},
      {"host failure", [] { throw std::runtime_error("broken"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_ends = 0;
    (void)Run(c.main_block);
    EXPECT_EQ(g_ends, 11);
  }
}

TEST_F(ProgramTest, OtherFailuresAreReportedWith125) {
  Result r = Run([] { throw std::runtime_error("broken"); });
  EXPECT_EQ(r.status, kStatusHostFailure);
  EXPECT_EQ(r.err, "RUNTEST.EXE: internal error: broken\n");
}

TEST_F(ProgramTest, AMachineThatCantBeLoadedIsRefusedWith125) {
  fs::create_directories(folder_);
  std::ofstream(folder_ / "machine.cfg") << "no such setting here\n";
  g_trace.clear();
  Result r = Run([] { g_trace = "ran"; });
  EXPECT_EQ(r.status, kStatusHostFailure);
  EXPECT_EQ(g_trace, "");
  EXPECT_EQ(r.err.rfind("RUNTEST.EXE: ", 0), 0u) << r.err;
}

}  // namespace
}  // namespace lb::runtime
