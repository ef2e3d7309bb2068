// Programs started from the interpreter: found in the current directory and along PATH with
// their tail, their exit code as ERRORLEVEL, the master environment and directory they leave,
// the key script read on across them, and the temporary shell a program opens through the
// kit's RunChildCommand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/scenario/command_scenario.h"
#include "tests/scenario/trailmap_scenario.h"

namespace lb::scenario {
namespace {

class CommandPrograms : public CommandMachine {
 protected:
  void SetUp() override {
    CommandMachine::SetUp();
    for (const auto& [exe, dos] : {std::pair{"envtest", "C:\\TEST\\ENVTEST.EXE"},
                                   std::pair{"shelltest", "C:\\TEST\\SHELLTST.EXE"}}) {
      ProcessResult inst = m.Lbdos({"install", BinPath(exe).string(), dos});
      ASSERT_EQ(inst.status, 0) << inst.err;
    }
  }
};

TEST_F(CommandPrograms, FoundAlongPathRunWithTheTailAndLeaveTheirChanges) {
  auto r = Session({"ENVTEST", "PATH C:\\LB;C:\\TEST", "ENVTEST  LBTEST=tail C:\\DOS", "SET"});
  EXPECT_TRUE(HasLinesInOrder(r.out, {"C:\\>ENVTEST", "Bad command or file name"})) << r.out;
  EXPECT_TRUE(HasLinesInOrder(
      r.out, {"C:\\>ENVTEST  LBTEST=tail C:\\DOS", "ENVTEST", "ENV COMSPEC=C:\\COMMAND.COM",
              "ENV PROMPT=$P$G", "ENV PATH=C:\\LB;C:\\TEST"}))
      << r.out;
  EXPECT_TRUE(HasLine(r.out, "PROGRAM C:\\TEST\\ENVTEST.EXE")) << r.out;
  // The program's change of directory and of the master environment stay for the prompt.
  EXPECT_TRUE(HasLinesInOrder(r.out, {"END", "", "C:\\DOS>SET", "COMSPEC=C:\\COMMAND.COM",
                                      "PROMPT=$P$G", "PATH=C:\\LB;C:\\TEST", "LBTEST=tail"}))
      << r.out;
  EXPECT_EQ(CurrentDir(), "C:\\DOS");

  // The current directory comes before PATH; an extension picks the file.
  auto here = OneLine("CD \\TEST");
  ASSERT_EQ(here.status, 0);
  auto by_path = m.Lbdos({"run", "C:\\COMMAND.COM", "/C", "C:\\TEST\\ENVTEST.EXE", "X=1"});
  EXPECT_EQ(by_path.status, 300 % 256) << "ERRORLEVEL is the low byte of the exit code";
  EXPECT_EQ(OneLine("ENVTEST.EXE").status, 44);
  EXPECT_EQ(OneLine("ENVTEST.COM").status, 0) << "no such file: nothing ran";
}

TEST_F(CommandPrograms, TheKeyScriptGoesToTheProgramAndOnAtThePrompt) {
  ASSERT_EQ(m.Lbdos({"set", "clock", "fixed", "2026-12-31 08:00:00"}).status, 0);  // no waits
  auto r = SessionKeys("\"TRAILMAP\" Enter Esc " + TypedLines({"ECHO back at the prompt"}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(HasLinesInOrder(r.out, {"C:\\>TRAILMAP", kRule})) << r.out;
  EXPECT_TRUE(HasLinesInOrder(r.out, {"C:\\>ECHO back at the prompt", "back at the prompt"}))
      << "TRAILMAP took Esc and left the next keys\n"
      << r.out;
  // Keys used up inside the program end it; the prompt then sees the end of its input.
  auto used_up = SessionKeys("\"TRAILMAP\" Enter");
  EXPECT_EQ(used_up.status, 124) << used_up.err;
  EXPECT_TRUE(Contains(used_up.err, "the key script is used up")) << used_up.err;
}

TEST_F(CommandPrograms, ASecondInterpreterFromThePromptWorksOnACopyAndReturns) {
  auto r = Session({"COMMAND", "SET INNER=1", "CD LB", "EXIT", "SET", "COMMAND /C SET",
                    "\\COMMAND /C SET ONE=1"});
  EXPECT_TRUE(HasLinesInOrder(
      r.out, {"C:\\>COMMAND", "C:\\>SET INNER=1", "", "C:\\>CD LB", "", "C:\\LB>EXIT", "",
              "C:\\LB>SET", "COMSPEC=C:\\COMMAND.COM", "PATH=C:\\LB;C:\\DOS", "PROMPT=$P$G", "",
              "C:\\LB>COMMAND /C SET", "Bad command or file name"}))
      << "C:\\ is not on PATH\n"
      << r.out;
  EXPECT_FALSE(HasLine(r.out, "INNER=1")) << r.out;
  EXPECT_EQ(MasterValue("ONE"), std::nullopt);
  EXPECT_EQ(MasterValue("INNER"), std::nullopt);
  EXPECT_EQ(CurrentDir(), "C:\\LB");
}

TEST_F(CommandPrograms, AProgramsShellShowsItsPromptKeepsTheDirectoryAndReturnsOnExit) {
  auto r = m.Lbdos({"run", "--keys", TypedLines({"CD \\LB", "SET INSIDE=1", "PATH ;", "EXIT"}),
                    "C:\\TEST\\SHELLTST.EXE"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_GE(lines.size(), 3u) << r.out;
  EXPECT_TRUE(lines[0].starts_with("Approximately ") && lines[0].ends_with("K available"))
      << lines[0];
  EXPECT_EQ(lines[1], "Type EXIT to return to system");
  EXPECT_EQ(lines[2], "<HatchOut><C:\\>CD \\LB");
  EXPECT_TRUE(HasLinesInOrder(r.out, {"Type EXIT to return to system", "<HatchOut><C:\\LB>EXIT",
                                      "RESULT=0", "DIR=C:\\LB", "PROMPT=$P$G"}))
      << r.out;
  EXPECT_EQ(CurrentDir(), "C:\\LB") << "a CD inside the shell stays after EXIT";
  // The shell worked on its own copy of the environment.
  EXPECT_EQ(MasterValue("INSIDE"), std::nullopt);
  EXPECT_EQ(MasterValue("PATH"), "C:\\LB;C:\\DOS");
}

// A program linked from a build that was moved or removed: the prompt names it beside DOS's
// message, and lbdos install puts it back.
TEST_F(CommandPrograms, AProgramWhoseBuildIsGoneIsNamedAtThePrompt) {
  const std::filesystem::path build = m.folder().parent_path() / "oldbuild";
  std::filesystem::create_directories(build);
  std::filesystem::copy_file(BinPath("envtest"), build / "envtest");
  ASSERT_EQ(m.Lbdos({"install", (build / "envtest").string(), "C:\\LB\\GONE.EXE"}).status, 0);
  std::filesystem::remove_all(build);
  auto r = OneLine("GONE");
  EXPECT_TRUE(HasLinesInOrder(
      r.out, {"Bad command or file name",
              "C:\\LB\\GONE.EXE links to a build that is gone (lbdos install puts it back)"}))
      << r.out;
  EXPECT_TRUE(HasLinesInOrder(OneLine("NOSUCH").out, {"Bad command or file name"}));
  EXPECT_FALSE(Contains(OneLine("NOSUCH").out, "lbdos install"));
  ASSERT_EQ(m.Lbdos({"install", BinPath("envtest").string(), "C:\\LB\\GONE.EXE"}).status, 0);
  EXPECT_EQ(OneLine("GONE").status, 44);
}

}  // namespace
}  // namespace lb::scenario
