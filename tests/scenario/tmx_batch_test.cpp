// TMX in a batch file run by the machine's interpreter: a stored path activated, the
// ErrorLevel tested, PATH seen by the next lines, and an invalid option ending with 3 without
// anything waiting for a key (FullProgramOnError on, as on a new machine).
#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/command_scenario.h"
#include "tests/scenario/tmx_scenario.h"

namespace lb::scenario {
namespace {

class TmxBatch : public CommandMachine {};

TEST_F(TmxBatch, BranchesOnTmxsErrorLevel) {
  ASSERT_EQ(m.Lbdos(kFixedClock).status, 0);
  MakeDir("UTIL");
  WriteFile(m.Drive('C') / "LB" / "TRAILMAP.DAT", "No Path\r\nNo Path\r\nC:\\LB;C:\\UTIL\r\n");
  WriteDosFile("C:\\SWITCH.BAT", Batch({
                                     "@ECHO OFF",
                                     "TMX P3",
                                     "IF ERRORLEVEL 1 GOTO FAILED",
                                     "ECHO PATH is now %PATH%",
                                     "TMX %1",
                                     "IF ERRORLEVEL 4 GOTO FAILED",
                                     "IF ERRORLEVEL 3 GOTO REFUSED",
                                     "ECHO TMX took %1",
                                     "GOTO END",
                                     ":REFUSED",
                                     "ECHO TMX refused %1",
                                     "GOTO END",
                                     ":FAILED",
                                     "ECHO TMX failed",
                                     ":END",
                                 }));

  ProcessResult r = OneLine("SWITCH X");
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_TRUE(HasLinesInOrder(r.out, {"Path succssfully restored to...", "C:\\LB;C:\\UTIL"}))
      << r.out;
  EXPECT_TRUE(HasLine(r.out, "PATH is now C:\\LB;C:\\UTIL")) << r.out;
  EXPECT_TRUE(HasLine(r.out, "TMX.EXE X")) << r.out;
  EXPECT_TRUE(HasLine(r.out, "TMX refused X")) << r.out;
  EXPECT_FALSE(Contains(r.out, "TMX failed")) << r.out;
  EXPECT_EQ(MasterPath(), "C:\\LB;C:\\UTIL");
  EXPECT_EQ(MasterValue("TRAILMAP"), "C:\\LB\\");

  r = OneLine("SWITCH -C:\\UTIL");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(HasLine(r.out, "SubPath C:\\UTIL succssfully deleted")) << r.out;
  EXPECT_TRUE(HasLine(r.out, "TMX took -C:\\UTIL")) << r.out;
  EXPECT_EQ(MasterPath(), "C:\\LB");
}

}  // namespace
}  // namespace lb::scenario
