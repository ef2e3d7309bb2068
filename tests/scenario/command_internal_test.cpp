// The interpreter's internal commands at the machine's prompt: what they print, the DOS
// messages for their failures, and what they leave in the master environment and on the
// drives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenario/command_scenario.h"
#include "tests/scenario/trailmap_scenario.h"

namespace lb::scenario {
namespace {

// Drives the interpreter's built-in commands and compares the text they print with DOS's own
// wording, then looks at what they leave behind. A test types several lines into one interpreter
// with Session, gives a single line with OneLine, or sends raw keys with SessionKeys. The machine
// keeps its state between such runs, so a later run starts in the directory and environment the
// earlier one left. The order of the lines inside a test therefore matters. CurrentDir and
// MasterValue read that state after the interpreter has ended, and m.Drive gives the host's view
// of the files.
class CommandInternal : public CommandMachine {};

TEST_F(CommandInternal, SessionShowsThePromptBeforeEachLineAndEndsWithTheInput) {
  auto r = Session({"PATH", "CD LB", "ECHO hello", "VER"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The whole output is compared, blank rows included. A command is followed by one empty row
  // before the next prompt, VER adds one of its own before its text, and the last prompt stands
  // alone because the input has ended.
  EXPECT_EQ(Lines(r.out),
            (std::vector<std::string>{"C:\\>PATH", "PATH=C:\\LB;C:\\DOS", "", "C:\\>CD LB", "",
                                      "C:\\LB>ECHO hello", "hello", "", "C:\\LB>VER", "",
                                      "DOS Version 6.22", "", "C:\\LB>"}))
      << r.out;
  EXPECT_EQ(CurrentDir(), "C:\\LB");
}

TEST_F(CommandInternal, PromptCodes) {
  // $d and $t show the clock, so it has to stand still for the expected text to match.
  ASSERT_EQ(m.Lbdos({"set", "clock", "fixed", "2026-12-31 08:00:00"}).status, 0);
  auto r = Session({"PROMPT [$p]$_$n$g$q$$$b$l$x($v)", "PROMPT $d $t$h$h$h$g", "PROMPT"});
  // $_ splits the first prompt over two rows, and the second reads C (drive), >, =, $, |, <, then
  // the version in brackets; the unknown code $x prints nothing. In the next prompt the three $h
  // rub out the last three characters of $t, its point and hundredths, which leaves 8:00:00 before
  // the >.
  EXPECT_TRUE(HasLinesInOrder(r.out, {"[C:\\]", "C>=$|<(DOS Version 6.22)PROMPT $d $t$h$h$h$g", "",
                                      "Thu 12-31-2026  8:00:00>PROMPT", "", "C:\\>"}))
      << r.out;
  EXPECT_FALSE(MasterValue("PROMPT")) << "PROMPT alone removes it; $P$G is shown then";
}

TEST_F(CommandInternal, FailuresGiveTheDosMessages) {
  // One command line and one whole row its output must hold. RD's message covers two rows, so two
  // cases check one half each.
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"NOSUCH", "Bad command or file name"},
      {"C:\\LB\\TRAILMAP.TXT", "Bad command or file name"},
      {"TRAIL*", "Bad command or file name"},
      {"CD \\NOPE", "Invalid directory"},
      {"CD Q:\\", "Invalid drive specification"},
      {"Q:", "Invalid drive specification"},
      {"A:", "Not ready reading drive A"},
      {"CD A:", "Not ready reading drive A"},
      {"DIR A:", "Not ready reading drive A"},
      {"MD \\LB", "Unable to create directory"},
      {"MD", "Required parameter missing"},
      {"RD \\NOPE", "Invalid path, not directory,"},
      {"RD \\LB", "or directory not empty"},
      {"TYPE NOFILE.TXT", "File not found - NOFILE.TXT"},
      {"TYPE", "Required parameter missing"},
      {"DIR \\NOPE\\*.*", "File not found"},
      {"DIR *.XYZ", "File not found"},
      {"DIR /Q", "Invalid switch - /Q"},
      {"SET NAME", "Syntax error"},
  };
  for (const Case& c : cases) {
    auto r = OneLine(c.line);
    // A failed internal command still ends with status 0, and its message goes to standard output,
    // so the error stream must stay empty.
    EXPECT_EQ(r.status, 0) << c.line << "\n" << r.err;
    EXPECT_TRUE(HasLine(r.out, c.message)) << c.line << " gave:\n" << r.out;
    EXPECT_EQ(r.err, "") << c.line;
  }
  EXPECT_EQ(CurrentDir(), "C:\\") << "no failure moved the current drive or directory";
}

// A floppy drive without a diskette it can read: each command that would read it says so, and
// nothing else happens (no directory shown or listed, the current drive kept).
TEST_F(CommandInternal, ADriveThatIsNotReadyFailsTheCommand) {
  // B: gets a diskette that cannot be read while A: stays empty, so both ways of not being ready
  // go through the same checks.
  ASSERT_EQ(m.Lbdos({"floppy", "B:", "insert", "--unreadable"}).status, 0);
  for (const char drive : {'A', 'B'}) {
    const std::string d(1, drive);
    auto r = Session({"CD " + d + ":", "DIR " + d + ":", d + ":", "CD " + d + ":\\", "CD"});
    EXPECT_EQ(Lines(r.out),
              (std::vector<std::string>{"C:\\>CD " + d + ":", "Not ready reading drive " + d, "",
                                        "C:\\>DIR " + d + ":", "Not ready reading drive " + d, "",
                                        "C:\\>" + d + ":", "Not ready reading drive " + d, "",
                                        "C:\\>CD " + d + ":\\", "Not ready reading drive " + d, "",
                                        "C:\\>CD", "C:\\", "", "C:\\>"}))
        << r.out;
  }
  EXPECT_EQ(CurrentDir(), "C:\\");
}

TEST_F(CommandInternal, DirectoriesAndDrives) {
  auto r = Session({"MD \\WORK", "MD \\WORK\\SUB", "CD \\WORK\\SUB", "CD ..", "CD", "CD\\",
                    "RD \\WORK\\SUB", "CD C:\\WORK", "CD C:", "B:", "CD"});
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"C:\\>MD \\WORK",
                                                    "",
                                                    "C:\\>MD \\WORK\\SUB",
                                                    "",
                                                    "C:\\>CD \\WORK\\SUB",
                                                    "",
                                                    "C:\\WORK\\SUB>CD ..",
                                                    "",
                                                    "C:\\WORK>CD",
                                                    "C:\\WORK",
                                                    "",
                                                    "C:\\WORK>CD\\",
                                                    "",
                                                    "C:\\>RD \\WORK\\SUB",
                                                    "",
                                                    "C:\\>CD C:\\WORK",
                                                    "",
                                                    "C:\\WORK>CD C:",
                                                    "C:\\WORK",
                                                    "",
                                                    "C:\\WORK>B:",
                                                    "Not ready reading drive B",
                                                    "",
                                                    "C:\\WORK>CD",
                                                    "C:\\WORK",
                                                    "",
                                                    "C:\\WORK>"}))
      << r.out;
  EXPECT_TRUE(std::filesystem::is_directory(m.Drive('C') / "WORK"));
  EXPECT_FALSE(std::filesystem::exists(m.Drive('C') / "WORK" / "SUB"));

  // CD with another drive changes that drive's directory and leaves the current drive.
  ASSERT_EQ(m.Lbdos({"floppy", "A:", "insert"}).status, 0);
  auto a = Session({"A:", "MD DATA", "CD DATA", "C:", "CD A:\\DATA\\..", "CD A:"});
  EXPECT_TRUE(HasLinesInOrder(
      a.out, {"A:\\DATA>C:", "", "C:\\WORK>CD A:\\DATA\\..", "", "C:\\WORK>CD A:", "A:\\"}))
      << a.out;
  EXPECT_EQ(Lines(a.out).front(), "C:\\WORK>A:") << "a session starts on a row of its own";
  EXPECT_EQ(CurrentDir(), "C:\\WORK");
}

TEST_F(CommandInternal, SetPathAndPromptChangeTheMasterEnvironment) {
  // The order counts: LOWER is listed before SET LOWER= removes it, and PATH is shown once with a
  // value and once after PATH ; has cleared it. PROMPT comes last because it changes the prompt
  // that the earlier rows are matched against.
  auto r = Session({"SET Lower=Case Kept", "SET", "SET LOWER=", "PATH c:\\dos;c:\\lb", "PATH",
                    "PATH ;", "PATH", "PROMPT $n$g"});
  // SET puts the name in upper case but keeps the value as typed, and the new variable is listed
  // last.
  EXPECT_TRUE(HasLinesInOrder(r.out, {"C:\\>SET", "COMSPEC=C:\\COMMAND.COM", "PATH=C:\\LB;C:\\DOS",
                                      "PROMPT=$P$G", "LOWER=Case Kept"}))
      << r.out;
  // Unlike SET, PATH puts its value in upper case too.
  EXPECT_TRUE(HasLinesInOrder(r.out, {"C:\\>PATH", "PATH=C:\\DOS;C:\\LB"})) << r.out;
  EXPECT_TRUE(HasLinesInOrder(r.out, {"C:\\>PATH", "No Path"})) << r.out;
  EXPECT_EQ(MasterValue("LOWER"), std::nullopt);
  EXPECT_EQ(MasterValue("PATH"), std::nullopt);
  EXPECT_EQ(MasterValue("PROMPT"), "$n$g");
  EXPECT_TRUE(Contains(r.out, "C>")) << r.out;
}

TEST_F(CommandInternal, OutOfEnvironmentSpaceKeepsTheOldValue) {
  const std::string long_path = "C:\\" + std::string(8, 'A') + std::string(500, ';').substr(0, 0);
  std::string big;
  // Ten entries of 8 characters and fifty of 9 make 530 characters, more than the environment has
  // room for.
  for (int i = 0; i < 60; ++i) big += "C:\\DIR" + std::to_string(i) + ";";
  auto r = OneLine("PATH " + big);
  EXPECT_TRUE(HasLine(r.out, "Out of environment space")) << r.out;
  EXPECT_EQ(MasterValue("PATH"), "C:\\LB;C:\\DOS");
  auto set = OneLine("SET BIG=" + std::string(600, 'x'));
  EXPECT_TRUE(HasLine(set.out, "Out of environment space")) << set.out;
  // A new variable that does not fit is not stored at all, not even cut short.
  EXPECT_EQ(MasterValue("BIG"), std::nullopt);
}

TEST_F(CommandInternal, EchoOnOffAndEmptyLine) {
  // One blank after ECHO is the separator, so the second of two is printed. ECHO. prints an empty
  // row where ECHO alone reports the state.
  auto r = Session({"ECHO", "ECHO.", "ECHO  two blanks", "ECHO OFF", "ECHO", "ECHO ON"});
  EXPECT_TRUE(HasLinesInOrder(
      r.out, {"C:\\>ECHO", "ECHO is on", "", "C:\\>ECHO.", "", "", "C:\\>ECHO  two blanks",
              " two blanks", "", "C:\\>ECHO OFF", "ECHO", "ECHO is off", "ECHO ON", "", "C:\\>"}))
      << "with ECHO OFF no prompt is shown\n"
      << r.out;
}

TEST_F(CommandInternal, TypeStopsAtCtrlZAndDirListsTheDirectory) {
  // The file has 12 + 13 + 1 + 8 = 34 bytes: two lines, the Ctrl-Z and the hidden line. The escape
  // \x1A ends there only because h is not a hex digit; a word starting with a to f would be read
  // into it.
  WriteDosFile("C:\\WORK\\NOTE.TXT", "first line\r\nsecond line\r\n\x1Ahidden\r\n");
  WriteDosFile("C:\\WORK\\DATA.BIN", std::string(1234567, 'x'));
  std::filesystem::create_directories(m.Drive('C') / "WORK" / "SUB");
  const auto when = std::filesystem::file_time_type::clock::now();
  for (const char* f : {"NOTE.TXT", "DATA.BIN", "SUB"})
    std::filesystem::last_write_time(m.Drive('C') / "WORK" / f, when);
  // A fixed figure keeps the last row of DIR independent of the space on the host.
  ASSERT_EQ(m.Lbdos({"drive", "C:", "free", "10485760"}).status, 0);

  auto type = OneLine("TYPE C:\\WORK\\NOTE.TXT");
  EXPECT_EQ(Lines(type.out), (std::vector<std::string>{"first line", "second line"}));

  auto dir = OneLine("DIR C:\\WORK");
  std::vector<std::string> lines = Lines(dir.out);
  // Four heading rows, five entries and two rows of totals; the checks below index up to lines[10]
  // and need all of them.
  ASSERT_EQ(lines.size(), 11u) << dir.out;
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], " Volume in drive C has no label");
  EXPECT_EQ(lines[2], " Directory of C:\\WORK");
  EXPECT_EQ(lines[3], "");
  EXPECT_TRUE(lines[4].starts_with(".               <DIR>      ")) << lines[4];
  EXPECT_TRUE(lines[5].starts_with("..              <DIR>      ")) << lines[5];
  // The compared text stops after the size, so the date and time that follow do not matter.
  EXPECT_TRUE(lines[6].starts_with("DATA     BIN     1,234,567 ")) << lines[6];
  EXPECT_TRUE(lines[7].starts_with("NOTE     TXT            34 ")) << lines[7];
  EXPECT_TRUE(lines[8].starts_with("SUB             <DIR>      ")) << lines[8];
  // The count takes in ., .. and SUB, but folders add no bytes: 1,234,567 + 34 = 1,234,601. DIR
  // counts all 34 bytes of NOTE.TXT although TYPE stops at the Ctrl-Z.
  EXPECT_EQ(lines[9], "        5 file(s)      1,234,601 bytes");
  EXPECT_EQ(lines[10], "                      10,485,760 bytes free");

  ASSERT_EQ(m.Lbdos({"drive", "C:", "label", "WORKDISK"}).status, 0);
  // /W gives every name 16 columns, five to a row, with folders in brackets.
  auto wide = OneLine("DIR /W \\WORK\\*.*");
  EXPECT_TRUE(
      HasLinesInOrder(wide.out, {" Volume in drive C is WORKDISK", " Directory of C:\\WORK", "",
                                 "[.]             [..]            DATA.BIN        "
                                 "NOTE.TXT        [SUB]",
                                 "        5 file(s)      1,234,601 bytes"}))
      << wide.out;
  // A name without an extension stands for the name with any.
  auto named = OneLine("DIR \\WORK\\NOTE");
  EXPECT_TRUE(HasLine(named.out, "        1 file(s)             34 bytes")) << named.out;
}

TEST_F(CommandInternal, ClsVerRemAndExit) {
  auto r = Session({"ECHO on the screen", "CLS", "REM nothing at all", "EXIT", "ECHO not run"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The text is searched for anywhere in the output, so the line after EXIT was neither run nor
  // shown at a prompt.
  EXPECT_FALSE(Contains(r.out, "not run")) << r.out;
  // The screen is read by a separate lbdos run after the session has ended, so it has to outlast
  // the interpreter.
  auto screen = Lines(m.Lbdos({"screen"}).out);
  ASSERT_FALSE(screen.empty());
  EXPECT_EQ(screen[0], "C:\\>REM nothing at all") << "CLS cleared the screen and homed the cursor";
}

TEST_F(CommandInternal, CtrlBreakAndEscDropTheLine) {
  auto r = SessionKeys("\"ECHO lost\" Ctrl-Break \"ECHO half\" Esc \"ECHO kept\" Enter");
  // Ctrl-Break shows ^C and brings a new prompt. Esc shows a backslash and moves to the next row
  // without a prompt, so ECHO kept stands there alone.
  EXPECT_TRUE(
      HasLinesInOrder(r.out, {"C:\\>ECHO lost^C", "", "C:\\>ECHO half\\", "ECHO kept", "kept"}))
      << r.out;
  // HasLine needs a whole row, so the typed ECHO lost^C does not count; only a run of the dropped
  // command would print this.
  EXPECT_FALSE(HasLine(r.out, "lost")) << r.out;
}

}  // namespace
}  // namespace lb::scenario
