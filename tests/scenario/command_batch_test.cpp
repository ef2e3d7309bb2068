// Batch files run by the interpreter: echo, parameters and SHIFT, % variables, IF, GOTO,
// CALL and chaining, PAUSE and Ctrl-Break, and what the programs they run leave behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/scenario/command_scenario.h"
#include "tests/scenario/trailmap_scenario.h"

namespace lb::scenario {
namespace {

// Puts ENVTEST in C:\TEST, which is not on the starting path C:\LB;C:\DOS, so batch files call it
// by its full path unless they change PATH first. It ends with exit code 44, the value several
// tests look for as ErrorLevel or as the final status.
class CommandBatch : public CommandMachine {
 protected:
  void SetUp() override {
    CommandMachine::SetUp();
    ProcessResult inst = m.Lbdos({"install", BinPath("envtest").string(), "C:\\TEST\\ENVTEST.EXE"});
    ASSERT_EQ(inst.status, 0) << inst.err;
  }
};

TEST_F(CommandBatch, TrailmapPathAndDirectoryStackBranchingOnErrorlevel) {
  ASSERT_EQ(m.Lbdos({"set", "clock", "fixed", "2026-12-31 08:00:00"}).status, 0);  // no waits
  // FOLDBACK's directory named, so its first run does not stop to offer setting FOLDBACK=.
  ASSERT_EQ(m.Lbdos({"env", "set", "LBCFG", "C:\\LB"}).status, 0);
  MakeDir("UTIL");
  // IF ERRORLEVEL 1 is true for 1 and above, so it catches any such failure, and its NOT form
  // means 0. The %PATH% in a line is filled in when that line runs, so it already shows what
  // TRAILMAP added. With FOLDBACK present the directory is saved, left and restored; without it
  // the CD lines under NOSTACK do the same by hand, so both ways reach BACK in C:\UTIL.
  WriteDosFile("C:\\CHECK.BAT",
               Batch({"@ECHO OFF",
                      "REM TRAILMAP adds C:\\UTIL for the rest of this file",
                      "TRAILMAP +C:\\UTIL",
                      "IF ERRORLEVEL 1 GOTO FAILED",
                      "IF NOT ERRORLEVEL 1 ECHO TRAILMAP added C:\\UTIL",
                      "IF \"%PATH%\"==\"C:\\LB;C:\\DOS;C:\\UTIL\" ECHO This batch file sees %PATH%",
                      "CD \\UTIL",
                      "IF NOT EXIST C:\\LB\\FOLDBACK.EXE GOTO NOSTACK",
                      "FOLDBACK S",
                      "IF ERRORLEVEL 1 GOTO FAILED",
                      "CD \\",
                      "FOLDBACK R",
                      "IF ERRORLEVEL 1 GOTO FAILED",
                      "GOTO BACK",
                      ":NOSTACK",
                      "CD \\",
                      "CD \\UTIL",
                      ":BACK",
                      "CD",
                      "ECHO done",
                      "GOTO END",
                      ":FAILED",
                      "ECHO failed with ERRORLEVEL 1 or more",
                      ":END"}));
  auto r = OneLine("C:\\CHECK.BAT");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(HasLinesInOrder(r.out, {"SubPath C:\\UTIL succssfully added", "Current Path is...",
                                      "C:\\LB;C:\\DOS;C:\\UTIL"}))
      << r.out;
  EXPECT_TRUE(HasLinesInOrder(
      r.out, {"TRAILMAP added C:\\UTIL", "This batch file sees C:\\LB;C:\\DOS;C:\\UTIL"}))
      << r.out;
  EXPECT_TRUE(HasLinesInOrder(r.out, {"C:\\UTIL", "done"})) << r.out;
  EXPECT_FALSE(Contains(r.out, "failed")) << r.out;
  EXPECT_FALSE(Contains(r.out, "C:\\>")) << "ECHO OFF: no line is shown\n" << r.out;
  // Both changes outlive the batch file: the longer path is in the master environment, and the
  // directory stays where the file left it.
  EXPECT_EQ(MasterPath(), "C:\\LB;C:\\DOS;C:\\UTIL");
  EXPECT_EQ(CurrentDir(), "C:\\UTIL");

  // The same again: the sub-path is there already, still ErrorLevel 0.
  auto again = OneLine("C:\\CHECK");
  EXPECT_TRUE(HasLine(again.out, "SubPath C:\\UTIL already on Current Path")) << again.out;
  EXPECT_TRUE(HasLine(again.out, "done")) << again.out;
  // The second run must not append C:\UTIL again.
  EXPECT_EQ(MasterPath(), "C:\\LB;C:\\DOS;C:\\UTIL");
}

TEST_F(CommandBatch, EchoOnShowsEachLineAfterThePromptAndTheStateComesBackAfterwards) {
  WriteDosFile("C:\\T.BAT", Batch({"ECHO one", "@ECHO two", "REM remark", ":LABEL", "",
                                   "   ECHO   indented", "ECHO OFF", "ECHO three"}));
  auto r = Session({"T", "ECHO after"});
  // An empty line comes before each prompt shown. The @ hides just its own line. Blanks before a
  // command are dropped from the shown line, while ECHO gives up one blank after its name and
  // prints the rest, so three blanks there leave two before "indented". The prompt is back for the
  // line typed after the file, although the file ended with ECHO OFF.
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"C:\\>T", "", "C:\\>ECHO one", "one", "two", "",
                                                    "C:\\>REM remark", "", "C:\\>ECHO   indented",
                                                    "  indented", "", "C:\\>ECHO OFF", "three", "",
                                                    "C:\\>ECHO after", "after", "", "C:\\>"}))
      << "a label or an empty line shows nothing; ECHO OFF lasts to the end of the file\n"
      << r.out;
}

TEST_F(CommandBatch, ParametersShiftAndVariables) {
  WriteDosFile("C:\\ARGS.BAT",
               Batch({"@ECHO OFF", "ECHO [%0] [%1] [%2] [%9]", "SHIFT", "ECHO [%0] [%1] [%2]",
                      "SET ARGS_SEEN=%1", "ECHO var=%args_seen% path=%PATH% none=[%NONE%]",
                      "ECHO 100%% of %1", "SHIFT", "SHIFT", "SHIFT", "ECHO [%0] [%1]"}));
  auto r = OneLine("ARGS one,two;three=four");
  // Comma, semicolon and equals sign separate parameters just as blanks do, so there are four.
  // SHIFT moves %0 as well: after one shift %0 is "one" and %1 is "two"; after four %0 is "four"
  // and %1 is empty. Variable names ignore case, an undefined one gives nothing, and %% gives a
  // single percent sign.
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"[ARGS] [one] [two] []", "[one] [two] [three]",
                                                    "var=two path=C:\\LB;C:\\DOS none=[]",
                                                    "100% of two", "[four] []"}))
      << r.out;
  // SET in a batch file changes the master environment, so the value is still there after the file
  // ends.
  EXPECT_EQ(MasterValue("ARGS_SEEN"), "two");
}

TEST_F(CommandBatch, IfForms) {
  WriteDosFile("C:\\TEST\\HERE.TXT", "x");
  // ENVTEST leaves 44, so ERRORLEVEL 44 holds and 45 does not. Without a parameter %1x becomes
  // plain x, which makes the comparison with blanks around == true. The last four lines are
  // incomplete or malformed; each gives one "Syntax error" and the file goes on to the next.
  WriteDosFile(
      "C:\\IFS.BAT",
      Batch({"@ECHO OFF", "C:\\TEST\\ENVTEST", "IF ERRORLEVEL 44 ECHO 44 reached",
             "IF ERRORLEVEL 45 ECHO wrong: 45", "IF NOT ERRORLEVEL 45 ECHO below 45",
             "IF not errorlevel 44 ECHO wrong: not 44", "IF EXIST C:\\TEST\\HERE.TXT ECHO exists",
             "IF EXIST C:\\TEST\\*.TXT ECHO a pattern exists",
             "IF EXIST C:\\TEST\\NONE.TXT ECHO wrong: none",
             "IF NOT EXIST C:\\TEST\\NONE.TXT ECHO none is missing",
             "IF EXIST C:\\TEST ECHO wrong: a directory", "IF \"%1\"==\"\" ECHO no parameter",
             "IF %1x == x ECHO blanks around ==", "IF abc==ABC ECHO wrong: case",
             "IF NOT abc==ABC ECHO case counts", "IF ERRORLEVEL x ECHO wrong", "IF EXIST",
             "IF abc ECHO wrong", "IF ERRORLEVEL 1"}));
  auto r = OneLine("IFS");
  // Neither the IF lines nor their syntax errors change the ErrorLevel, so the 44 from ENVTEST is
  // still the final status.
  EXPECT_EQ(r.status, 44) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  // Removes the body of ENVTEST's report but keeps its heading, which needs naming because it also
  // starts with "ENV". Empty lines stay in, so a stray one from the interpreter would fail the
  // comparison.
  std::erase_if(lines, [](const std::string& l) {
    return !l.empty() && l != "ENVTEST" &&
           (l.starts_with("ENV") || l.starts_with("PROGRAM") || l.starts_with("FOUND") ||
            l.starts_with("DIR") || l.starts_with("SET") || l == "END");
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"ENVTEST", "44 reached", "below 45", "exists",
                                             "a pattern exists", "none is missing", "no parameter",
                                             "blanks around ==", "case counts", "Syntax error",
                                             "Syntax error", "Syntax error", "Syntax error"}))
      << r.out;
}

TEST_F(CommandBatch, GotoFindsLabelsAndAMissingOneEndsEveryBatchFile) {
  // Labels are compared by their first 8 letters without regard to case: laterlonger and
  // LATERLONGNAME both come down to LATERLON. The colon in GOTO :END is optional, as the first
  // GOTO shows.
  WriteDosFile("C:\\JUMP.BAT",
               Batch({"@ECHO OFF", "GOTO laterlonger", "ECHO wrong: skipped", ":LATERLONGNAME",
                      "ECHO found by its first 8 letters", "GOTO :END", ":end", "ECHO end",
                      "CALL INNER", "ECHO wrong: after the missing label"}));
  // INNER is reached by CALL, yet its missing label ends JUMP as well, so JUMP's last line does
  // not run.
  WriteDosFile("C:\\INNER.BAT", Batch({"@ECHO OFF", "ECHO inner", "GOTO NOWHERE"}));
  auto r = OneLine("JUMP");
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"found by its first 8 letters", "end", "inner",
                                                    "Label not found"}))
      << r.out;
}

TEST_F(CommandBatch, CallReturnsAndAPlainBatchNameTakesThePlaceOfTheRunningOne) {
  // B is called and returns to A. C is named without CALL, so it takes A's place and A's last line
  // is not reached. B and C do not turn ECHO off at their start; they inherit that from A.
  WriteDosFile("C:\\A.BAT", Batch({"@ECHO OFF", "ECHO a starts %1", "CALL B.BAT from-a",
                                   "ECHO a goes on", "C", "ECHO wrong: a after c"}));
  WriteDosFile("C:\\B.BAT", Batch({"ECHO b with %1", "ECHO OFF"}));
  WriteDosFile("C:\\C.BAT", Batch({"ECHO c instead", "CALL C:\\TEST\\ENVTEST.EXE LBTEST=c"}));
  auto r = OneLine("A first");
  std::vector<std::string> lines = Lines(r.out);
  // Checked first, because the range below takes five elements and would run past the end of a
  // shorter list.
  ASSERT_GE(lines.size(), 6u) << r.out;
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
            (std::vector<std::string>{"a starts first", "b with from-a", "a goes on", "c instead",
                                      "ENVTEST"}))
      << "ECHO stays as the called file left it\n"
      << r.out;
  EXPECT_FALSE(Contains(r.out, "wrong")) << r.out;
  EXPECT_EQ(MasterValue("LBTEST"), "c") << "CALL runs a program too";
  // The exit code of the program started by C comes through as the status of the whole run.
  EXPECT_EQ(r.status, 44);
}

TEST_F(CommandBatch, ABatchFileCallingItselfForEverRunsOutOfMemory) {
  WriteDosFile("C:\\SELF.BAT", Batch({"@ECHO OFF", "SET DEPTH=%DEPTH%x", "CALL SELF",
                                      "ECHO wrong: an inner call returned"}));
  auto r = OneLine("SELF");
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"Insufficient memory"})) << r.out;
  // Each copy adds one x before it calls the next, so 64 of them mean that 64 copies started, the
  // first included, and that the CALL in the last was refused. The error ends the waiting copies
  // too; otherwise their "wrong" lines would be printed.
  EXPECT_EQ(MasterValue("DEPTH"), std::string(64, 'x'));
}

TEST_F(CommandBatch, ProgramsLeaveTheDirectoryAndEnvironmentForTheNextLine) {
  // ENVTEST is given a variable to set and a directory to change to; the lines after it show both.
  // EXIT ends the interpreter itself and not just the batch file, so the second line of the
  // session is not run.
  WriteDosFile("C:\\NEXT.BAT", Batch({"@ECHO OFF", "C:\\TEST\\ENVTEST LBTEST=seen C:\\DOS", "CD",
                                      "ECHO %LBTEST%", "EXIT", "ECHO wrong: after EXIT"}));
  auto r = Session({"NEXT", "ECHO wrong: the prompt after EXIT"});
  EXPECT_TRUE(HasLinesInOrder(r.out, {"END", "C:\\DOS", "seen"})) << r.out;
  EXPECT_FALSE(Contains(r.out, "wrong")) << r.out;
}

// What one line leaves on the drives is what the next line's search finds: a program found
// along PATH, then removed by a program on the next line, is found by neither the search nor
// an exec of it by path on the lines after.
TEST_F(CommandBatch, AProgramRemovedByOneLineIsGoneForTheNext) {
  ASSERT_EQ(m.Lbdos({"install", BinPath("filestep").string(), "C:\\TEST\\FILESTEP.EXE"}).status, 0);
  // The first ENVTEST is found along PATH, then FILESTEP deletes it. The second ENVTEST must fail
  // in the search, and the exec by full path must fail with 2, file not found. A lookup remembered
  // from the first run would show up in either place.
  WriteDosFile("C:\\GONE.BAT", Batch({"@ECHO OFF", "PATH C:\\LB;C:\\TEST", "ENVTEST",
                                      "FILESTEP D:C:\\TEST\\ENVTEST.EXE", "ENVTEST",
                                      "FILESTEP /EXEC:C:\\TEST\\ENVTEST.EXE", "ECHO after"}));
  auto r = OneLine("GONE");
  EXPECT_TRUE(HasLine(r.out, "PROGRAM C:\\TEST\\ENVTEST.EXE")) << r.out;
  EXPECT_TRUE(
      HasLinesInOrder(r.out, {"D C:\\TEST\\ENVTEST.EXE 0", "END", "Bad command or file name",
                              "CHILD not run: 2", "END", "after"}))
      << r.out;
  EXPECT_FALSE(std::filesystem::exists(m.Drive('C') / "TEST" / "ENVTEST.EXE"));
}

TEST_F(CommandBatch, PauseWaitsAndCtrlBreakOffersToTerminate) {
  WriteDosFile("C:\\P.BAT",
               Batch({"@ECHO OFF", "ECHO before", "PAUSE", "ECHO between", "PAUSE", "ECHO after"}));
  // In the first run Space answers the first PAUSE and Ctrl-Break the second; "x" is neither Y nor
  // N and is passed over, and "n" goes on with the line after the PAUSE. In the second run Enter
  // answers the first PAUSE, Ctrl-Break comes at the second again, and "Y" ends the file, so the
  // last typed line goes to the prompt.
  auto keys = SessionKeys("\"P\" Enter Space Ctrl-Break \"x\" \"n\" " + TypedLines({"P"}) +
                          " Enter Ctrl-Break \"Y\" " + TypedLines({"ECHO at the prompt"}));
  EXPECT_TRUE(HasLinesInOrder(
      keys.out, {"C:\\>P", "before", "Press any key to continue . . .", "between",
                 "Press any key to continue . . .^C", "Terminate batch job (Y/N)? N", "after"}))
      << keys.out;
  EXPECT_TRUE(
      HasLinesInOrder(keys.out, {"Press any key to continue . . .^C",
                                 "Terminate batch job (Y/N)? Y", "", "C:\\>ECHO at the prompt"}))
      << keys.out;
}

// A batch file that loops (back to a label, or starting itself again) waits for no key, so a
// script's Ctrl-Break is taken once it comes round: Y ends it, N lets it go on to the next.
// The first run is the README's lbdos shell --keys 'Ctrl-Break "Y"' -c LOOP.
TEST_F(CommandBatch, AScriptedBreakStopsALoopingBatchFile) {
  WriteDosFile("C:\\LOOP.BAT", Batch({"@ECHO OFF", ":A", "ECHO looping", "GOTO A"}));
  // Naming itself without CALL replaces the running copy, so this loops without piling up copies
  // until memory runs out.
  WriteDosFile("C:\\AGAIN.BAT", Batch({"@ECHO OFF", "ECHO looping", "AGAIN"}));
  for (const char* name : {"LOOP", "AGAIN"}) {
    SCOPED_TRACE(name);
    auto r = m.Lbdos({"shell", "--keys", "Ctrl-Break \"Y\"", "-c", name});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(HasLinesInOrder(r.out, {"looping", "^C", "Terminate batch job (Y/N)? Y"})) << r.out;

    // After N the loop must print again before the second break. Ctrl-C raises the same question
    // as Ctrl-Break, and a small y is accepted and shown as Y.
    r = m.Lbdos({"shell", "--keys", "Ctrl-Break \"n\" Ctrl-C \"y\"", "-c", name});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(
        HasLinesInOrder(r.out, {"looping", "^C", "Terminate batch job (Y/N)? N", "looping"}))
        << r.out;
    EXPECT_TRUE(HasLinesInOrder(r.out, {"looping", "^C", "Terminate batch job (Y/N)? Y"})) << r.out;
    // The answered question has to be the last line: once Y is given, the loop prints nothing
    // more.
    EXPECT_TRUE(Lines(r.out).back().starts_with("Terminate batch job (Y/N)? Y")) << r.out;
  }
}

}  // namespace
}  // namespace lb::scenario
