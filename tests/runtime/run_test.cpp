// The run-time on a started program: arguments from the PSP and environment, the heap in the
// program's block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/dos_process.h"
#include "platform/machine.h"
#include "runtime/args.h"
#include "runtime/heap.h"
#include "runtime/system.h"
#include "tests/support/temp_machine.h"

namespace lb::runtime {
namespace {

using lb::testing::TempMachine;

std::vector<std::string> AllArguments() {
  std::vector<std::string> args;
  for (int i = 0; i <= CommandLineArgumentCount() + 1; ++i) args.push_back(CommandLineArgument(i));
  return args;
}

TEST(RunArgsTest, ArgumentsComeFromTheTailAndArgumentZeroIsTheProgramPath) {
  struct Case {
    std::string tail;
    std::vector<std::string> args;  // 0 to count + 1
  } cases[] = {
      {"", {"C:\\LB\\TEST.EXE", ""}},
      {"+ C:\\UTIL", {"C:\\LB\\TEST.EXE", "+", "C:\\UTIL", ""}},
      {"  A:  ''\t", {"C:\\LB\\TEST.EXE", "A:", "''", ""}},
  };
  for (const auto& c : cases) {
    TempMachine m({}, c.tail);
    EXPECT_EQ(AllArguments(), c.args) << c.tail;
    EXPECT_EQ(CommandLineArgument(-1), "");
  }
}

TEST(RunArgsTest, ArgumentZeroIsEmptyBeforeDos3) {
  struct Case {
    std::uint8_t major;
    std::string arg0;
  } cases[] = {{2, ""}, {3, "C:\\LB\\TEST.EXE"}, {6, "C:\\LB\\TEST.EXE"}};
  for (const auto& c : cases) {
    TempMachine m([&](platform::MachineConfig& cfg) { cfg.dos_major = c.major; }, "X");
    EXPECT_EQ(CommandLineArgument(0), c.arg0) << int(c.major);
    EXPECT_EQ(CommandLineArgument(1), "X");
  }
}

TEST(RunArgsTest, ArgumentZeroFollowsAnEmptyEnvironment) {
  TempMachine m({}, "");
  // The environment reduced to nothing but the empty string, the count and the path.
  platform::Segment env = platform::dos::CurrentRun().env;
  const char block[] = "\0\x01\0C:\\X.EXE";
  platform::mem().Write(platform::Memory::Lin(env, 0), block, sizeof block);
  EXPECT_EQ(CommandLineArgument(0), "C:\\X.EXE");
}

TEST(RunHeapTest, HeapIsTheProgramBlockAboveThePsp) {
  TempMachine m;
  StartRunTime();
  const platform::dos::RunInfo& run = platform::dos::CurrentRun();
  EXPECT_EQ(TotalFreeHeap(), std::uint32_t(run.heap_paras) * 16);
  platform::FarPtr p = GetMem(100);
  EXPECT_EQ(p, (platform::FarPtr{run.heap_start, 0}));
  std::memcpy(HostPointer(p), "HEAP", 4);
  EXPECT_EQ(platform::mem().ReadAsciiz(p.ToLinear(), 4), "HEAP");
  EXPECT_GT(p.seg, run.psp);
  EXPECT_LE(HeapEnd(), run.block + run.block_paras);
}

TEST(RunHeapTest, HeapLimitMakesMemoryShort) {
  for (std::uint32_t limit : {6400u, 65536u}) {
    TempMachine m([&](platform::MachineConfig& cfg) { cfg.heap_limit = limit; });
    StartRunTime();
    EXPECT_EQ(TotalFreeHeap(), limit);
    EXPECT_EQ(LargestFreeBlock(), limit);
    EXPECT_TRUE(TryGetMem(limit + 1).IsNil());
  }
}

}  // namespace
}  // namespace lb::runtime
