/*
 * Writes DOS environment blocks into the simulated machine's memory and checks how they are found,
 * read, changed, copied and listed. A block is a run of zero-terminated strings closed by an empty
 * one, and an EnvBlock names it by segment and size, with Segment 0 meaning that there is none.
 * Most tests get a block with known contents from Master, call one operation and compare the whole
 * block byte for byte, so stray bytes behind the strings count as well. The search tests instead
 * alter the interrupt vector, memory control blocks (MCBs) and program segment prefixes (PSPs)
 * that the lookups follow.
 */
#include "common/masterenv.h"

#include "platform/dos_process.h"
#include "platform/guest.h"
#include "runtime/heap.h"
#include "tests/common/frame_fixture.h"
#include "tests/support/env_layout.h"

namespace lb::common::testing {
namespace {

using platform::mem;

// Master starts a new machine, so blocks, screen contents and settings from before the call are
// gone afterwards.
class MasterEnv : public FrameTest {
 protected:
  // The master environment of a machine with a block of `size` bytes holding exactly the
  // given strings, and `tail` bytes of 0xEE behind the final empty string.
  EnvBlock Master(std::uint16_t size, const std::vector<std::string>& strings,
                  std::size_t tail = 0) {
    StartMachine([size](platform::MachineConfig& c) { c.env_size = size; });
    EnvBlock env;
    FindMasterEnvironment(env);
    EXPECT_NE(env.Segment, 0);
    EXPECT_EQ(env.Size, size);
    std::string bytes;
    // {"X=1"} becomes five bytes: three characters, the string's zero and the zero of the final
    // empty string.
    for (const std::string& s : strings) bytes += s + '\0';
    bytes += '\0';
    bytes += std::string(tail, '\xEE');
    // Clears what the machine start put into the block, so that the bytes behind the tail are
    // known zeros.
    mem().Fill(Base(env), env.Size, 0);
    // The strings, the final zero and the tail together must fit in env.Size, because the write
    // goes by the length of bytes.
    mem().Write(Base(env), bytes.data(), bytes.size());
    return env;
  }
  static platform::Linear Base(const EnvBlock& env) {
    return platform::Memory::Lin(env.Segment, 0);
  }
  static std::string Bytes(const EnvBlock& env) {
    std::string s(env.Size, '\0');
    mem().Read(Base(env), s.data(), s.size());
    return s;
  }
};

TEST_F(MasterEnv, RoomRuleOnA160ByteBlock) {
  EnvBlock env = Master(160, {"PATH=C:\\DOS", "X=1"});
  // PATH takes 11 + 1 bytes and X takes 3 + 1, which makes 16 without the final empty string. Free
  // is 160 - 16 - 1 = 143.
  EXPECT_EQ(EnvironmentUsedBytes({env.Segment, 0}), 16);
  EXPECT_EQ(EnvironmentFreeBytes(env), 143);

  std::string before = Bytes(env);
  // The new string is 2 + 145 = 147 characters long. The 3 on the right is the length of the old
  // "X=1", whose room is given up by the change.
  EXPECT_FALSE(SetEnvVariable(env, "X", std::string(145, 'v')));  // 16 + 147 >= 160 + 3
  EXPECT_EQ(Bytes(env), before);

  EXPECT_TRUE(SetEnvVariable(env, "X", std::string(144, 'v')));
  std::string after = Bytes(env);
  EXPECT_EQ(after,
            lb::testing::EnvironmentLayout({"PATH=C:\\DOS", "X=" + std::string(144, 'v')}, 160));
  // X fills bytes 12 to 157, byte 158 ends it and byte 159 is the final empty string, so the block
  // is full to the last byte.
  EXPECT_EQ(after[157], 'v');
  EXPECT_EQ(after[158], '\0');
  EXPECT_EQ(after[159], '\0');
  EXPECT_EQ(EnvironmentFreeBytes(env), 0);
}

TEST_F(MasterEnv, NewVariableNeedsRoomForItsZero) {
  // Used 16: a new string of n characters fits while 16 + n + 1 < 160.
  EnvBlock env = Master(160, {"PATH=C:\\DOS", "X=1"});
  std::string before = Bytes(env);
  EXPECT_FALSE(SetEnvVariable(env, "NEW", std::string(139, 'n')));  // 16 + 143 + 1 = 160
  EXPECT_EQ(Bytes(env), before);
  // One character less gives 16 + 142 + 1 = 159, which leaves the last byte for the final empty
  // string.
  EXPECT_TRUE(SetEnvVariable(env, "NEW", std::string(138, 'n')));
  EXPECT_EQ(Bytes(env), lb::testing::EnvironmentLayout(
                            {"PATH=C:\\DOS", "X=1", "NEW=" + std::string(138, 'n')}, 160));
}

TEST_F(MasterEnv, ChangedVariableMovesToTheEnd) {
  EnvBlock env = Master(256, {"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\DOS", "PROMPT=$p$g"});
  // The lower-case name must hit the existing PATH. The old string is taken out, the ones behind
  // it move down and the new one is appended.
  EXPECT_TRUE(SetEnvVariable(env, "path", "C:\\UTIL"));
  EXPECT_EQ(Bytes(env), lb::testing::EnvironmentLayout(
                            {"COMSPEC=C:\\COMMAND.COM", "PROMPT=$p$g", "PATH=C:\\UTIL"}, 256));
  EXPECT_TRUE(SetEnvVariable(env, "PROMPT=", ""));  // its "=" is not doubled
  EXPECT_EQ(Bytes(env),
            lb::testing::EnvironmentLayout({"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\UTIL"}, 256));
}

TEST_F(MasterEnv, RemovingAnAbsentVariableZeroFillsTheRest) {
  // Behind the strings: a program path as DOS 3 leaves it.
  EnvBlock env = Master(160, {"PATH=C:\\DOS"}, 20);
  // Removing a name that is not there still counts as success. The rewrite clears the block from
  // byte 13 on, so whatever stood behind the strings is lost.
  EXPECT_TRUE(SetEnvVariable(env, "NOPE", ""));
  EXPECT_EQ(Bytes(env), lb::testing::EnvironmentLayout({"PATH=C:\\DOS"}, 160));
}

TEST_F(MasterEnv, RefusesWithoutBlockOrName) {
  EnvBlock none;
  EXPECT_FALSE(SetEnvVariable(none, "X", "1"));
  EnvBlock env = Master(160, {"X=1"});
  std::string before = Bytes(env);
  EXPECT_FALSE(SetEnvVariable(env, "", "1"));
  EXPECT_EQ(Bytes(env), before);
  // Without a block both counts are 0, so callers need no test of their own before asking.
  EXPECT_EQ(EnvironmentFreeBytes(none), 0);
  EXPECT_EQ(EnvironmentUsedBytes({}), 0);
}

TEST_F(MasterEnv, NamesAreUpperCasedTheBlockIsNot) {
  EnvBlock env = Master(256, {"lower=1", "PATH=C:\\DOS;c:\\util", "PATHX=2"});
  std::string name = "path";
  // "lower=1" and its zero take bytes 0 to 7, so PATH starts at 8. The name is changed in place to
  // upper case with "=" added, which keeps PATH from matching PATHX.
  EXPECT_EQ(FindEnvVariable(env, name), 8);
  EXPECT_EQ(name, "PATH=");
  name = "lower";
  // The name becomes "LOWER=" while the block keeps its lower case, so such a variable cannot be
  // found; 0xFFFF stands for not found.
  EXPECT_EQ(FindEnvVariable(env, name), 0xFFFF);
  EXPECT_EQ(GetEnvVariable(env, "Path"), "C:\\DOS;c:\\util");
  EXPECT_EQ(GetEnvVariable(env, "PATHX="), "2");
  EXPECT_EQ(GetEnvVariable(env, "PAT"), "");
  EXPECT_EQ(GetEnvVariable(env, ""), "");
  EXPECT_EQ(GetEnvVariable(EnvBlock{}, "PATH"), "");
}

TEST_F(MasterEnv, LongValueIsCutAt255) {
  EnvBlock env = Master(512, {"LONG=" + std::string(300, 'l')});
  EXPECT_EQ(GetEnvVariable(env, "LONG"), std::string(255, 'l'));
}

TEST_F(MasterEnv, NotFoundWhenTheVectorPointsNowhere) {
  mem().SetWord(platform::kIvtSeg, platform::VectorSegmentOffset(0x2E), 0x9000);
  mem().SetByte(platform::Memory::Lin(0x8FFF, 0), 'Z');
  // The fields start out non-zero so that the checks below show a failed search clearing them.
  EnvBlock env{1, 2, {3, 4}};
  FindMasterEnvironment(env);
  EXPECT_EQ(env.Segment, 0);
  EXPECT_EQ(env.Size, 0);
  EXPECT_TRUE(env.Memory.IsNil());
}

TEST_F(MasterEnv, EarlyDosLayoutTakesTheBlockAfterTheInterpreter) {
  EnvBlock found;
  FindMasterEnvironment(found);
  std::uint16_t owner = mem().Word(platform::kIvtSeg, platform::VectorSegmentOffset(0x2E));
  // An MCB sits one paragraph below its block. The next MCB is therefore at owner + size: an
  // interpreter at 0x1000 with 0x50 paragraphs has it at 0x1050, with the data from 0x1051.
  auto& own = mem().At<platform::Mcb>(std::uint16_t(owner - 1));
  auto& psp = mem().At<platform::Psp>(owner);
  std::uint16_t next = std::uint16_t(owner + own.size_paras);
  psp.env_seg = 0;
  // The fallback can give the same block only if the environment directly follows the interpreter,
  // so the comparison depends on this machine's layout.
  if (std::uint16_t(next + 1) == found.Segment) {
    EnvBlock env;
    FindMasterEnvironment(env);
    EXPECT_EQ(env.Segment, found.Segment);
    EXPECT_EQ(env.Size, found.Size);
  }
  // The block after it must belong to the interpreter.
  mem().At<platform::Mcb>(next).owner_psp = std::uint16_t(owner + 1);
  EnvBlock env;
  FindMasterEnvironment(env);
  EXPECT_EQ(env.Segment, 0);
}

TEST_F(MasterEnv, OwnEnvironmentAndProgramPath) {
  EnvBlock own;
  FindOwnEnvironment(own);
  ASSERT_NE(own.Segment, 0);
  EXPECT_EQ(own.Segment,
            std::uint16_t(mem().At<platform::Psp>(platform::dos::CurrentPsp()).env_seg));
  EXPECT_EQ(GetProgramPath(), platform::dos::CurrentRun().dos_path);

  // An MCB owned by someone else is no own environment.
  auto& mcb = mem().At<platform::Mcb>(std::uint16_t(own.Segment - 1));
  // The owner in the MCB no longer matches the running program. The program path is lost along
  // with the environment, as it is looked up through it.
  mcb.owner_psp = std::uint16_t(mcb.owner_psp + 1);
  EnvBlock other;
  FindOwnEnvironment(other);
  EXPECT_EQ(other.Segment, 0);
  EXPECT_EQ(GetProgramPath(), "");
}

TEST_F(MasterEnv, AllocatedBlockHasItsOwnMcb) {
  std::uint32_t free_before = runtime::TotalFreeHeap();
  EnvBlock env;
  AllocEnvironment(env, 100);
  ASSERT_NE(env.Segment, 0);
  EXPECT_EQ(env.Size, 100);
  // The MCB needs a whole paragraph in front of the data. With a heap pointer at offset 0 it takes
  // that very paragraph; otherwise it starts at the next one, which puts the data one segment
  // further on.
  EXPECT_EQ(env.Segment, env.Memory.seg + (env.Memory.off == 0 ? 1 : 2));
  const auto& mcb = mem().At<platform::Mcb>(std::uint16_t(env.Segment - 1));
  EXPECT_EQ(mcb.signature, 'M');
  EXPECT_EQ(std::uint16_t(mcb.owner_psp), platform::dos::CurrentPsp());
  // 100 bytes need 7 paragraphs, since 6 hold just 96.
  EXPECT_EQ(std::uint16_t(mcb.size_paras), 7);
  EXPECT_EQ(Bytes(env), std::string(100, '\0'));
  EXPECT_LT(runtime::TotalFreeHeap(), free_before);

  // Copied from a bigger block, cut to fit and ended with zeros.
  EnvBlock master = Master(160, {"A=" + std::string(120, 'a')});
  EnvBlock small;
  // Master has started a new machine, so this block comes from a fresh heap and env above no
  // longer stands for anything.
  AllocEnvironment(small, 64);
  CopyEnvironment(master, small);
  // "A=" and 61 characters fill bytes 0 to 62, and byte 63 is the zero.
  EXPECT_EQ(Bytes(small), "A=" + std::string(61, 'a') + '\0');
  FreeEnvironment(small);
  EXPECT_EQ(small.Segment, 0);
}

TEST_F(MasterEnv, AllocationNeedsSizePlus31Bytes) {
  StartMachine([](platform::MachineConfig& c) { c.heap_limit = 4096; });
  std::uint32_t largest = runtime::LargestFreeBlock();
  // These bounds keep the subtractions below from wrapping and the casts to 16 bits from losing
  // anything.
  ASSERT_GT(largest, 31u);
  ASSERT_LT(largest, 0xFFFFu);
  EnvBlock env;
  // The 31 extra bytes are 16 for the MCB and up to 15 to reach a paragraph boundary. This request
  // needs largest + 1 bytes, and the one below exactly largest.
  AllocEnvironment(env, std::uint16_t(largest - 30));
  EXPECT_EQ(env.Segment, 0);
  std::uint32_t free_before = runtime::TotalFreeHeap();
  AllocEnvironment(env, std::uint16_t(largest - 31));
  ASSERT_NE(env.Segment, 0);
  FreeEnvironment(env);
  EXPECT_EQ(runtime::TotalFreeHeap(), free_before);
}

TEST_F(MasterEnv, ProgramPathGoesBehindTheStrings) {
  EnvBlock env;
  AllocEnvironment(env, 32);
  ASSERT_NE(env.Segment, 0);
  ASSERT_TRUE(SetEnvVariable(env, "A", "1"));               // used 4
  // The last 4 covers the final empty string, the two-byte count and the path's own zero. The
  // 11-character path needs 11 + 4 + 4 = 19 bytes and fits.
  EXPECT_FALSE(PutProgramPath(env, std::string(25, 'p')));  // 32 < 25 + 4 + 4
  EXPECT_TRUE(PutProgramPath(env, "c:\\lb\\x.exe"));
  std::string b = Bytes(env);
  EXPECT_EQ(b.substr(0, 5), std::string("A=1\0\0", 5));
  // The word 1 between the strings and the path is the count DOS puts there; the path follows at
  // byte 7 in upper case.
  EXPECT_EQ(b.substr(5, 2), std::string("\1\0", 2));
  EXPECT_EQ(b.substr(7, 12), std::string("C:\\LB\\X.EXE\0", 12));
  FreeEnvironment(env);
}

TEST_F(MasterEnv, ActivateReplacesTheOwnEnvironmentWord) {
  auto& psp = mem().At<platform::Psp>(platform::dos::CurrentPsp());
  std::uint16_t own = psp.env_seg;
  ActivateEnvironment(EnvBlock{});
  EXPECT_EQ(std::uint16_t(psp.env_seg), own);
  ActivateEnvironment(EnvBlock{0x1234, 16, {}});
  EXPECT_EQ(std::uint16_t(psp.env_seg), 0x1234);
  // 0x1234 is no real environment, so the word is put back before anything else follows it.
  psp.env_seg = own;
}

TEST_F(MasterEnv, ListingWritesAnEmptyLineThenEachString) {
  EnvBlock env = Master(160, {"PATH=C:\\DOS", "X=1"});
  ClearScreen();
  // Leaves the cursor at the end of the text, so the listing's leading line end is used up by this
  // row and PATH lands on the next.
  kit::ConsoleWrite("header");
  PrintEnvironment(env);
  std::vector<std::string> lines = ScreenLines();
  EXPECT_EQ(lines[0], "header");
  EXPECT_EQ(lines[1], "PATH=C:\\DOS");
  EXPECT_EQ(lines[2], "X=1");
  EXPECT_EQ(lines[3], "");
}

// The XE listing: the header centred in the right column's width (79), the strings, and the
// row the cursor ends on blanked, which keeps the last listed string whole.
TEST_F(MasterEnv, XeListingKeepsTheLastString) {
  // The listing takes its block from this global. It is set before the screen and the colour are
  // prepared because Master restarts the machine.
  MasterEnvBlock = Master(160, {"PATH=C:\\DOS", "X=1"});
  ClearScreen();
  kit::ActiveTextAttribute = 0x1E;
  // PutCell counts from 0, so these cells are row 4, columns 1, 74 and 75 in the checks below; the
  // blanking must stop just before the last one.
  platform::video::PutCell(3, 0, kit::Cell{'o', 0x07});  // left on the row the cursor ends on
  platform::video::PutCell(3, 73, kit::Cell{'l', 0x07});
  platform::video::PutCell(3, 74, kit::Cell{'d', 0x07});
  ShowMasterEnvironment();
  std::string header = "Master environment 160 bytes with 143 bytes free";
  std::vector<std::string> lines = ScreenLines();
  EXPECT_EQ(lines[0], std::string((79 - header.size()) / 2, ' ') + header);
  EXPECT_EQ(lines[1], "PATH=C:\\DOS");
  EXPECT_EQ(lines[2], "X=1");
  EXPECT_EQ(platform::video::CursorRow(), 3);
  // 74 blanks from column 1: the last cell stays.
  EXPECT_EQ(Row(4).substr(0, 75), std::string(74, ' ') + "d");
  EXPECT_EQ(CellAt(4, 1).attr, 0x1E);
  EXPECT_EQ(CellAt(4, 75).attr, 0x07);
}

}  // namespace
}  // namespace lb::common::testing

namespace lb::common::testing {
namespace {

class MasterEnvVector : public FrameTest {};

TEST_F(MasterEnvVector, VectorAtTheTopOfMemoryFindsNothing) {
  // The MCB is looked for one paragraph below the segment. The first two values lie at the very
  // end of the first megabyte, and 0x0001 puts the MCB at address 0, among the interrupt vectors.
  const std::uint16_t segments[] = {0xFFFF, 0xFFF8, 0x0001};
  for (std::uint16_t seg : segments) {
    mem().SetWord(platform::kIvtSeg, platform::VectorSegmentOffset(0x2E), seg);
    EnvBlock env;
    FindMasterEnvironment(env);
    EXPECT_EQ(env.Segment, 0) << seg;
  }
}

}  // namespace
}  // namespace lb::common::testing
