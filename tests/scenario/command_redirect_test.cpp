// Redirection and pipes in the interpreter, as batch files use them: <, > and >> taken out of
// the command, the programs' standard handles pointed at files and devices on any drive and
// handed on to the programs they run, | through temporary files; what a program writes
// straight to the screen stays there; a target that can't be opened is named and runs nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/scenario/command_scenario.h"
#include "tests/scenario/foldback_scenario.h"

namespace lb::scenario {
namespace {

class CommandRedirect : public FoldbackMachine {
 protected:
  void SetUp() override {
    FoldbackMachine::SetUp();
    ASSERT_EQ(m.Lbdos({"set", "clock", "fixed", "2026-12-31 08:00:00"}).status, 0);  // no waits
    for (const auto& [name, dos] : {std::pair{"lines", "C:\\TEST\\LINES.EXE"},
                                    std::pair{"envtest", "C:\\TEST\\ENVTEST.EXE"}}) {
      ProcessResult r = m.Lbdos({"install", BinPath(name).string(), dos});
      ASSERT_EQ(r.status, 0) << r.err;
    }
    // SLOTSPY's section: A: installed, B: not.
    WriteDosFile("C:\\LB\\LBCFG.DAT", "SLOTSPY\r\nTRUE\r\nFALSE\r\nEND\r\n");
    MakeDir("UTIL");
  }
  std::string Text(const std::string& dos_path) const {
    const auto p = HostFile(dos_path);
    return std::filesystem::exists(p) ? ReadFile(p) : "<none>";
  }
  // The names in C:\ other than those a new machine and these tests put there.
  std::vector<std::string> LeftInRoot() const {
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(m.Drive('C'))) {
      const std::string n = e.path().filename().string();
      if (n != "AUTOEXEC.BAT" && n != "COMMAND.COM" && n != "DOS" && n != "LB" && n != "TEST" &&
          n != "UTIL" && n != "REDIR.BAT" && n != "LOG.TXT")
        left.push_back(n);
    }
    return left;
  }
};

TEST_F(CommandRedirect, ABatchFileSendsItsProgramsLinesWhereItSays) {
  WriteDosFile(
      "C:\\REDIR.BAT",
      Batch({"@ECHO OFF", "FOLDBACK S > NUL", "IF ERRORLEVEL 1 ECHO FOLDBACK failed",
             "TRAILMAP +C:\\UTIL > NUL", "IF ERRORLEVEL 1 ECHO TRAILMAP failed",
             "ECHO x >> LOG.TXT", "ECHO x >> LOG.TXT", "TYPE LOG.TXT | C:\\TEST\\LINES",
             "IF ERRORLEVEL 2 ECHO LINES read 2 lines", "IF ERRORLEVEL 3 ECHO LINES read more",
             "SLOTSPY < NUL", "IF ERRORLEVEL 200 ECHO SLOTSPY left 200 or more"}));
  ProcessResult r = OneLine("REDIR");
  // The ErrorLevels: each program saw only its own arguments.
  EXPECT_FALSE(Contains(r.out, "failed")) << r.out;
  EXPECT_FALSE(Contains(r.out, "FOLDBACK -option")) << "no usage\n" << r.out;
  EXPECT_TRUE(HasLine(r.out, "LINES read 2 lines")) << r.out;
  EXPECT_FALSE(HasLine(r.out, "LINES read more")) << r.out;
  EXPECT_TRUE(HasLine(r.out, "SLOTSPY left 200 or more")) << r.out;
  EXPECT_EQ(r.status, 200) << "SLOTSPY's: no diskette in A:\n" << r.out << r.err;

  // The files: the saved directory, the PATH, the log with ECHO's blank before the >, and no
  // pipe file or NUL file left behind.
  EXPECT_EQ(Levels(), (std::vector<std::string>{"C:\\"}));
  EXPECT_EQ(MasterPath(), "C:\\LB;C:\\DOS;C:\\UTIL");
  EXPECT_EQ(Text("C:\\LOG.TXT"), "x \r\nx \r\n");
  EXPECT_EQ(LeftInRoot(), std::vector<std::string>{});

  // The screen: what FOLDBACK and TRAILMAP write straight to it stays there; the pipe's end
  // shows what came through it.
  EXPECT_TRUE(HasLine(r.out, "FOLDBACK -Save  Okay!  Drive and <DIR> Info Saved.")) << r.out;
  EXPECT_TRUE(HasLinesInOrder(r.out, {"SubPath C:\\UTIL succssfully added", "Current Path is...",
                                      "C:\\LB;C:\\DOS;C:\\UTIL"}))
      << r.out;
  EXPECT_TRUE(HasLinesInOrder(r.out, {"1: x", "2: x", "2 lines", "LINES read 2 lines"})) << r.out;
  EXPECT_FALSE(HasLine(r.out, "x")) << "TYPE's lines went into the pipe\n" << r.out;
  const std::string screen = m.Lbdos({"screen"}).out;
  EXPECT_TRUE(HasLinesInOrder(screen, {"1: x", "2: x", "2 lines", "LINES read 2 lines"})) << screen;
}

// Files on other drives and the devices: NUL takes everything, CON is the screen, PRN and
// LPT1 the machine's printer; a program's own lines through its handles go there too, and a
// child interpreter hands its redirected output on to the programs it runs.
TEST_F(CommandRedirect, FilesOnAnyDriveAndTheDevices) {
  ASSERT_EQ(m.Lbdos({"floppy", "A:", "insert"}).status, 0);
  WriteDosFile("C:\\IN.TXT", "one\r\ntwo\r\nthree\r\n");
  WriteDosFile("C:\\T.BAT",
               Batch({"@ECHO OFF", "ECHO first", "C:\\TEST\\LINES < IN.TXT", "ECHO last"}));
  ProcessResult r = Session(
      {"ECHO to the printer > PRN", "ECHO and on > LPT1", "ECHO gone > NUL", "ECHO shown > CON",
       "> A:\\FRONT.TXT ECHO front", "ECHO a>A:\\A.TXT", "ECHO b >>A:\\A.TXT",
       "C:\\TEST\\LINES < IN.TXT > A:\\COUNT.TXT", "IF ERRORLEVEL 3 ECHO three lines counted",
       "COMMAND /C T.BAT > OUT.TXT", "C:\\TEST\\ENVTEST A=1 > NUL", "DIR A:"});
  EXPECT_EQ(ReadFile(m.folder() / "lpt1.out"), "to the printer \r\nand on \r\n");
  EXPECT_FALSE(HasLine(r.out, "gone")) << r.out;
  EXPECT_TRUE(HasLine(r.out, "shown")) << r.out;
  EXPECT_EQ(Text("A:\\FRONT.TXT"), "front\r\n");
  EXPECT_EQ(Text("A:\\A.TXT"), "a\r\nb \r\n");
  EXPECT_EQ(Text("A:\\COUNT.TXT"), "1: one\r\n2: two\r\n3: three\r\n3 lines\r\n");
  EXPECT_TRUE(HasLine(r.out, "three lines counted")) << r.out;
  // The three files take a cluster each, written by the interpreter and by LINES.
  EXPECT_TRUE(HasLine(r.out, "                       1,456,128 bytes free")) << r.out;
  EXPECT_EQ(Text("C:\\OUT.TXT"), "first\r\n1: one\r\n2: two\r\n3: three\r\n3 lines\r\nlast\r\n");
  // ENVTEST got A=1 alone: it set it and took no "> NUL" for a directory.
  EXPECT_EQ(MasterValue("A"), "1");
  EXPECT_TRUE(HasLine(r.out, "SET A=1")) << r.out;
  EXPECT_FALSE(Contains(r.out, "NO DIRECTORY")) << r.out;
}

// Each target that can't be opened gets DOS's message, and the command does not run.
TEST_F(CommandRedirect, ATargetThatCantBeOpenedIsNamedAndRunsNothing) {
  WriteDosFile("C:\\RO.TXT", "kept\r\n");
  SetAttributes("C:\\RO.TXT", "21");
  ASSERT_EQ(m.Lbdos({"floppy", "B:", "insert", "--protected"}).status, 0);
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"C:\\TEST\\ENVTEST A=1 < NONE.TXT", "File not found"},
      {"C:\\TEST\\ENVTEST A=1 > C:\\RO.TXT", "Access denied"},
      {"C:\\TEST\\ENVTEST A=1 >> C:\\RO.TXT", "Access denied"},
      {"C:\\TEST\\ENVTEST A=1 > C:\\DOS", "Access denied"},
      {"C:\\TEST\\ENVTEST A=1 > C:\\NODIR\\X.TXT", "Path not found"},
      {"C:\\TEST\\ENVTEST A=1 > Q:X.TXT", "Invalid drive specification"},
      {"C:\\TEST\\ENVTEST A=1 > A:X.TXT", "Not ready writing drive A"},
      {"C:\\TEST\\ENVTEST A=1 > B:X.TXT", "Write protect writing drive B"},
      {"C:\\TEST\\ENVTEST A=1 < A:X.TXT", "Not ready reading drive A"},
      {"TYPE LOG.TXT | C:\\TEST\\ENVTEST A=1 < NONE.TXT", "File not found"},
      {"C:\\TEST\\ENVTEST A=1 >", "Syntax error"},
      {"C:\\TEST\\ENVTEST A=1 |", "Syntax error"},
      {"| C:\\TEST\\ENVTEST A=1", "Syntax error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ProcessResult r = OneLine(c.line);
    EXPECT_TRUE(HasLine(r.out, c.message)) << r.out << r.err;
    EXPECT_FALSE(Contains(r.out, "ENVTEST")) << r.out;
    EXPECT_EQ(MasterValue("A"), std::nullopt);
  }
  EXPECT_EQ(Text("C:\\RO.TXT"), "kept\r\n");
  EXPECT_EQ(LeftInRoot(), (std::vector<std::string>{"RO.TXT"}));

  // A printer that does not take the line: said after the command.
  ASSERT_EQ(m.Lbdos({"set", "lpt1", "offline"}).status, 0);
  ProcessResult r = OneLine("ECHO lost > PRN");
  EXPECT_TRUE(HasLine(r.out, "Not ready writing device PRN")) << r.out;
  ASSERT_EQ(m.Lbdos({"set", "lpt1", "nopaper"}).status, 0);
  r = OneLine("ECHO lost > LPT1.TXT");
  EXPECT_TRUE(HasLine(r.out, "No paper writing device LPT1")) << r.out;
}

}  // namespace
}  // namespace lb::scenario
