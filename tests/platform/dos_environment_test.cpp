// The environment walker and the master-environment finder that every layer uses.
#include "platform/dos_environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos_process.h"
#include "platform/guest.h"
#include "platform/machine.h"
#include "tests/support/temp_machine.h"

namespace lb::platform::dos {
namespace {

using lb::testing::TempMachine;
using namespace std::string_literals;

class Environment : public ::testing::Test {
 protected:
  // The master environment holding exactly `bytes` (the rest of its block zero).
  EnvView Master(const std::string& bytes) {
    EnvView env = MasterEnvironment();
    EXPECT_FALSE(env.IsNone());
    mem().Fill(env.Base(), env.size, 0);
    mem().Write(env.Base(), bytes.data(), bytes.size());
    return env;
  }
  static std::string Bytes(const EnvView& env) {
    std::string s(env.size, '\0');
    mem().Read(env.Base(), s.data(), s.size());
    return s;
  }
  static Mcb& McbOf(Segment seg) { return mem().At<Mcb>(Segment(seg - 1)); }

  TempMachine tm_{[](MachineConfig& c) { c.env_size = 64; }};
};

TEST_F(Environment, WalkFindAndValueCompareAsStored) {
  EnvView env = Master("lower=1\0PATH=C:\\DOS\0PATHX=2\0\0"s);
  EXPECT_EQ(env.size, 64u);
  EXPECT_EQ(env.Used(), 28u);
  EXPECT_EQ(env.Free(), 35u);
  EXPECT_EQ(env.Strings(), (std::vector<std::string>{"lower=1", "PATH=C:\\DOS", "PATHX=2"}));
  EXPECT_EQ(env.Find("PATH="), 8u);
  EXPECT_EQ(env.Find("LOWER="), std::nullopt);
  EXPECT_EQ(env.Value("PATHX"), "2");
  EXPECT_EQ(env.Value("PAT"), std::nullopt);
}

// Strings that never reach their empty string: the walk stops at the block's end, the block
// counts as full and nothing more is put in.
TEST_F(Environment, ADamagedBlockReadsAsFull) {
  EnvView env = Master(std::string(64, 'x'));
  EXPECT_EQ(env.Used(), 64u);
  EXPECT_EQ(env.Free(), 0u);
  EXPECT_EQ(env.Strings(), (std::vector<std::string>{std::string(64, 'x')}));
  std::string before = Bytes(env);
  EXPECT_FALSE(env.Set("A=", "1"));
  EXPECT_EQ(Bytes(env), before);
  EXPECT_EQ(env.ProgramPath(128), "");
  EXPECT_FALSE(env.PutProgramPath("C:\\X.EXE"));
}

TEST_F(Environment, SetAndRemoveInPlace) {
  EnvView env = Master("A=1\0B=2\0\0\1\0C:\\OLD.EXE\0"s);
  EXPECT_EQ(env.ProgramPath(128), "C:\\OLD.EXE");
  ASSERT_TRUE(env.Set("A=", ""));  // an empty value is stored, not removed
  std::string expect = "B=2\0A=\0"s;
  EXPECT_EQ(Bytes(env), expect + std::string(64 - expect.size(), '\0'));

  // The strings, the new one's zero and the final empty string must fit: 64 bytes.
  std::string before = Bytes(env);
  EXPECT_FALSE(env.Set("B=", std::string(58, 'b')));
  EXPECT_EQ(Bytes(env), before);
  ASSERT_TRUE(env.Set("B=", std::string(57, 'b')));
  EXPECT_EQ(Bytes(env), "A=\0B="s + std::string(57, 'b') + "\0\0"s);

  EXPECT_FALSE(env.Remove("C="));
  EXPECT_TRUE(env.Remove("B="));
  EXPECT_EQ(Bytes(env), "A=\0"s + std::string(61, '\0'));
}

TEST_F(Environment, ProgramPathNeedsACountAndRoom) {
  EnvView env = Master("A=1\0\0"s);
  EXPECT_EQ(env.ProgramPath(128), "");                     // count word 0: no path follows
  EXPECT_FALSE(env.PutProgramPath(std::string(57, 'p')));  // 4 + 57 + 4 > 64
  ASSERT_TRUE(env.PutProgramPath(std::string(56, 'p')));
  EXPECT_EQ(Bytes(env), "A=1\0\0\1\0"s + std::string(56, 'p') + '\0');
  EXPECT_EQ(env.ProgramPath(128), std::string(56, 'p'));
  EXPECT_EQ(env.ProgramPath(10), std::string(10, 'p'));
}

// The master environment as the programs and lbdos both find it: the interpreter's own MCB
// must be an "M" block it owns; the environment's MCB gives only the size, capped at what DOS
// builds.
TEST_F(Environment, MasterFoundThroughTheInterpreterBlock) {
  EnvView env = MasterEnvironment();
  ASSERT_FALSE(env.IsNone());
  EXPECT_EQ(env.start.seg, Segment(mem().At<Psp>(kInterpreterPsp).env_seg));
  EXPECT_EQ(InterpreterEnvironment(kInterpreterPsp).start, env.start);

  Mcb& block = McbOf(env.start.seg);
  const Mcb saved = block;
  block.signature = 'Z';
  block.size_paras = 0x0900;
  EXPECT_EQ(MasterEnvironment().start, env.start);
  EXPECT_EQ(MasterEnvironment().size, kEnvironmentMax);
  block = saved;

  McbOf(kInterpreterPsp).owner_psp = std::uint16_t(kInterpreterPsp + 1);
  EXPECT_TRUE(MasterEnvironment().IsNone());
  McbOf(kInterpreterPsp).owner_psp = kInterpreterPsp;
  McbOf(kInterpreterPsp).signature = 'Z';
  EXPECT_TRUE(MasterEnvironment().IsNone());
  McbOf(kInterpreterPsp).signature = 'M';
  mem().SetWord(kIvtSeg, VectorSegmentOffset(0x2E), 0);
  EXPECT_TRUE(MasterEnvironment().IsNone());
}

TEST_F(Environment, BlockAtASegmentTakesItsSizeFromItsMcb) {
  Segment own = mem().At<Psp>(CurrentPsp()).env_seg;
  EXPECT_EQ(EnvironmentAt(own).size, std::uint32_t(McbOf(own).size_paras) * 16);
  const char signature = McbOf(own).signature;
  McbOf(own).signature = 0;
  EXPECT_EQ(EnvironmentAt(own).size, kEnvironmentMax);
  McbOf(own).signature = signature;
  EXPECT_TRUE(EnvironmentAt(0).IsNone());
}

}  // namespace
}  // namespace lb::platform::dos
