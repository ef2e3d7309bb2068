// FOLDBACK in batch files run by the machine's command interpreter: a push that goes on to
// another directory, a pop back, a pop of an empty stack caught by IF ERRORLEVEL, and the
// directory (and drive) the interpreter's prompt stands on afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenario/foldback_scenario.h"

namespace lb::scenario {
namespace {

using FoldbackBatch = FoldbackMachine;

TEST_F(FoldbackBatch, PushChangeAwayPopAndBranchOnTheErrorlevel) {
  MakeDosDir("C:\\PROJECT");
  MakeDosDir("C:\\WORK");
  WriteDosFile(
      "C:\\PUSHPOP.BAT",
      Batch({"@ECHO OFF", "FOLDBACK S C:\\WORK", "IF ERRORLEVEL 1 GOTO FAILED", "CD", "FOLDBACK R",
             "IF ERRORLEVEL 1 GOTO FAILED", "CD", "FOLDBACK R", "IF ERRORLEVEL 6 GOTO FAILED",
             "IF ERRORLEVEL 5 ECHO nothing saved", "GOTO END", ":FAILED", "ECHO failed", ":END"}));
  Cd("C:\\PROJECT");
  ProcessResult r = OneLine("C:\\PUSHPOP");
  EXPECT_EQ(r.status, 5) << r.out << r.err;
  EXPECT_TRUE(HasLinesInOrder(r.out, {"C:\\WORK"})) << r.out;
  EXPECT_TRUE(HasLinesInOrder(r.out, {"FOLDBACK -Restore  Okay!  Drive and <DIR> Restored."}))
      << r.out;
  EXPECT_TRUE(HasLine(r.out, "C:\\PROJECT")) << r.out;
  EXPECT_TRUE(HasLine(r.out, "nothing saved")) << r.out;
  EXPECT_FALSE(Contains(r.out, "failed")) << r.out;
  EXPECT_EQ(CurrentDir(), "C:\\PROJECT");
  // The prompt stands where FOLDBACK left it.
  ProcessResult prompt = Session({"EXIT"});
  EXPECT_TRUE(Contains(prompt.out, "C:\\PROJECT>EXIT")) << prompt.out;
}

TEST_F(FoldbackBatch, APopToAnotherDriveSelectsIt) {
  Lbdos({"drive", "D:", "fixed"});
  MakeDosDir("D:\\DATA");
  Cd("D:\\DATA");
  ASSERT_EQ(OneLine("FOLDBACK S C:\\").status, 0);
  EXPECT_EQ(CurrentDir(), "C:\\");
  ASSERT_EQ(OneLine("FOLDBACK R").status, 0);
  ProcessResult prompt = Session({"CD", "EXIT"});
  EXPECT_TRUE(HasLinesInOrder(prompt.out, {"D:\\DATA>CD", "D:\\DATA"})) << prompt.out;
}

}  // namespace
}  // namespace lb::scenario
