// lbdos boot and lbdos shell from outside: the machine started afresh with C:\AUTOEXEC.BAT,
// its PATH and PROMPT in the master environment afterwards, a PATH too long for it refused;
// shell -c giving the ErrorLevel; a machine without its interpreter, or with its memory
// damaged, told what to do.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/scenario/command_scenario.h"
#include "tests/scenario/trailmap_scenario.h"

namespace lb::scenario {
namespace {

class CommandBoot : public CommandMachine {};

TEST_F(CommandBoot, AutoexecSetsPathAndPromptInAFreshMachine) {
  WriteDosFile(
      "C:\\AUTOEXEC.BAT",
      "@ECHO OFF\r\nPROMPT [$P]\r\nPATH C:\\UTIL;C:\\LB\r\nSET BOOTED=yes\r\nECHO booted\r\n");
  ASSERT_EQ(m.Lbdos({"env", "set", "BEFORE", "gone"}).status, 0);
  ASSERT_EQ(m.Lbdos({"cd", "C:\\LB"}).status, 0);
  auto r = m.Lbdos({"boot"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"booted", "[C:\\]"}))
      << "AUTOEXEC.BAT, then the prompt until the input ends\n"
      << r.out;
  EXPECT_EQ(MasterPath(), "C:\\UTIL;C:\\LB");
  EXPECT_EQ(MasterValue("PROMPT"), "[$P]");
  EXPECT_EQ(MasterValue("BOOTED"), "yes");
  EXPECT_EQ(MasterValue("BEFORE"), std::nullopt) << "the memory was laid out anew";
  EXPECT_EQ(CurrentDir(), "C:\\");

  // The prompt after AUTOEXEC.BAT takes keys; the next shell keeps what boot left.
  auto keyed = m.Lbdos({"boot", "--keys", TypedLines({"CD LB", "SET BOOTED="})});
  EXPECT_TRUE(HasLinesInOrder(keyed.out, {"booted", "[C:\\]CD LB", "", "[C:\\LB]SET BOOTED="}))
      << keyed.out;
  EXPECT_EQ(MasterValue("BOOTED"), std::nullopt);
  auto shell = OneLine("CD");
  EXPECT_EQ(Lines(shell.out), (std::vector<std::string>{"C:\\LB"}));
}

TEST_F(CommandBoot, APathStatementTooLongForTheEnvironmentKeepsTheOldPath) {
  // 160 bytes hold COMSPEC, PROMPT and a PATH of 115 characters; a batch line has 127.
  ASSERT_EQ(m.Lbdos({"set", "envsize", "160"}).status, 0);
  std::string dirs;
  for (int i = 0; i < 8; ++i) dirs += "C:\\PROGRAMS\\S" + std::to_string(i) + ";";
  ASSERT_EQ(dirs.size(), 120u);
  WriteDosFile("C:\\AUTOEXEC.BAT", "PATH " + dirs + "\r\nPATH\r\n");
  auto r = m.Lbdos({"boot"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(HasLinesInOrder(r.out, {"C:\\>PATH " + dirs.substr(0, 71), dirs.substr(71)}))
      << "ECHO is on: the line is shown as the batch file has it\n"
      << r.out;
  EXPECT_TRUE(
      HasLinesInOrder(r.out, {"Out of environment space", "", "C:\\>PATH", "PATH=C:\\LB;C:\\DOS"}))
      << r.out;
  EXPECT_EQ(MasterPath(), "C:\\LB;C:\\DOS");
}

TEST_F(CommandBoot, ShellLineExitsWithTheErrorlevelAndTheEndOfInputLeavesThePrompt) {
  ASSERT_EQ(m.Lbdos({"install", BinPath("envtest").string(), "C:\\LB\\ENVTEST.EXE"}).status, 0);
  EXPECT_EQ(OneLine("ENVTEST").status, 44);
  WriteDosFile("C:\\LAST.BAT", "@ECHO OFF\r\nENVTEST\r\nECHO the ErrorLevel stays\r\n");
  auto batch = OneLine("LAST");
  EXPECT_EQ(batch.status, 44) << batch.out;
  EXPECT_TRUE(HasLine(batch.out, "the ErrorLevel stays")) << batch.out;
  EXPECT_EQ(OneLine("ECHO internal commands leave it").status, 0);

  // Without keys, a terminal or lines on standard input, the prompt ends at once.
  auto empty = m.Lbdos({"shell"});
  EXPECT_EQ(empty.status, 0) << empty.err;
  EXPECT_EQ(Lines(empty.out), (std::vector<std::string>{"C:\\>"}));
  EXPECT_EQ(m.Lbdos({"shell", "-c"}).status, 2);
  EXPECT_EQ(m.Lbdos({"shell", "PATH"}).status, 2);
}

TEST_F(CommandBoot, AMachineWithoutItsInterpreterOrWithItsMemoryDamagedSaysWhatToDo) {
  std::filesystem::remove(m.Drive('C') / "COMMAND.COM");
  for (const char* sub : {"shell", "boot"}) {
    auto r = m.Lbdos({sub});
    EXPECT_EQ(r.status, 1) << sub;
    EXPECT_EQ(r.err,
              "lbdos " + std::string(sub) +
                  ": C:\\COMMAND.COM is not on this machine (lbdos install puts it there)\n");
  }
  ASSERT_EQ(m.Lbdos({"install"}).status, 0);

  // The interpreter's MCB (paragraph 0800h) no longer says 'M'.
  {
    std::fstream img(m.folder() / "memory.img", std::ios::in | std::ios::out | std::ios::binary);
    img.seekp(0x8000);
    img.put('X');
  }
  auto damaged = OneLine("VER");
  EXPECT_NE(damaged.status, 0);
  EXPECT_TRUE(Contains(damaged.err, "lbdos boot lays the memory out anew")) << damaged.err;
  EXPECT_EQ(m.Lbdos({"boot"}).status, 0);
  EXPECT_TRUE(HasLine(OneLine("VER").out, "DOS Version 6.22"));
}

}  // namespace
}  // namespace lb::scenario
