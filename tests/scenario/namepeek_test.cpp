// NAMEPEEK run as a batch file runs it: a drive's volume label shown, or compared with the one
// given (ErrorLevel 101 equal, 100 not), the wait for the right diskette while the key script
// puts diskettes in, the drive prompt, the usage, the XE listing, and its run-time error hook
// with the two-line entry in LBERRORS.LOG of the current directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/scenario/driveutil_scenario.h"

namespace lb::scenario {
namespace {

// The closing banner, between two rules and followed by an empty line. Where the result already
// ends in a rule, that rule is also the banner's first, so a test that compares the whole output
// has to skip one of them.
const std::vector<std::string> kThankYou = {
    kRule, "                Thank You for using...",
    "                 Lanternbrook NamePeek (TM) Volume Label Check", kRule, ""};
// One line of the banner, kept apart so that tests can count it: a match in order alone would not
// notice a banner printed twice.
const std::string kThanks = "                Thank You for using...";

// Runs NAMEPEEK on a machine whose diskettes are changed with lbdos floppy between runs, or by the
// key script during one. Exit status, text and number of bells are checked together, since a
// result other than a match or a plain listing is expected to ring three times. The clock must be
// set after the base class has made the machine.
class NamepeekRun : public DriveMachine {
 protected:
  void SetUp() override {
    DriveMachine::SetUp();
    // A fixed clock: the 1500 ms wait after the result costs nothing.
    Machine({"set", "clock", "fixed", "2026-12-31 08:00:00"});
  }
  ProcessResult Namepeek(const std::vector<std::string>& args, const std::string& keys = "") {
    return RunProgram("NAMEPEEK.EXE", args, keys);
  }
  // The label "none" puts in a diskette without a label. A diskette may still be in the drive: the
  // tests insert one after another with no eject between.
  void Insert(const std::string& label, char drive = 'A') const {
    Machine({"floppy", std::string(1, drive) + ":", "insert", "--label", label});
  }
  void Eject() const { Machine({"floppy", "A:", "eject"}); }
  // Whether any LBERRORS.LOG stands anywhere on C:.
  bool AnyErrorLog() const {
    // Searches the whole drive because the log goes to the current directory, so looking in one
    // fixed place could miss it.
    for (const auto& e : std::filesystem::recursive_directory_iterator(m.Drive('C')))
      if (e.path().filename() == "LBERRORS.LOG") return true;
    return false;
  }
};

TEST_F(NamepeekRun, ShowsTheLabel) {
  Insert("DATADISK001");
  Insert("none", 'B');
  // The drive letter is taken in either case, with or without a colon, and after a dash or a
  // slash.
  const struct {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"A:"}, "Volume in drive A is \"DATADISK001\""},
      {{"-a"}, "Volume in drive A is \"DATADISK001\""},
      {{"/b:"}, "Volume in drive B has no label"},
      {{"c"}, "Volume in drive C has no label"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    ProcessResult r = Namepeek(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> expected{c.line, kRule};
    // Skips the banner's first rule, which is already in the list after the volume line.
    expected.insert(expected.end(), kThankYou.begin() + 1, kThankYou.end());
    // Compares the whole output, so a stray extra line fails, unlike the in-order checks of the
    // other tests.
    EXPECT_EQ(Lines(r.out), expected) << r.out;
    EXPECT_EQ(Bells(), 0);
  }
  EXPECT_FALSE(AnyErrorLog());
}

TEST_F(NamepeekRun, ComparesTheLabel) {
  // The comparison ignores case but takes the whole label: datadisk001 matches DATADISK001, while
  // DATA, only its beginning, does not. Two single quotes ask for a diskette without a label. A
  // slash before the label is dropped, and a third parameter that is not W still leaves a plain
  // comparison.
  const struct {
    std::string disk;  // "none": no label
    std::vector<std::string> args;
    int status;
    std::vector<std::string> lines;
  } cases[] = {
      {"DATADISK001",
       {"A", "datadisk001"},
       101,
       {"NAMEPEEK Reports Matching Labels...", "Volume in drive A is \"DATADISK001\"", kRule,
        "ERROR: 101 ... Comparison Okay..."}},
      {"DATADISK001",
       {"A", "DATA"},
       100,
       {"NAMEPEEK Reports Labels DO NOT Match...", "Checking for Label   \"DATA\"...",
        "Volume in drive A is \"DATADISK001\"", kRule,
        "ERROR: 100 ... UnEqual Or Invalid Comparison..."}},
      {"none",
       {"A", "WORK"},
       100,
       {"NAMEPEEK Reports Labels DO NOT Match...", "Checking for Label   \"WORK\"...",
        "Volume in drive A has no label"}},
      {"none",
       {"A", "''"},
       101,
       {"NAMEPEEK Reports Matching Labels...", "Volume in drive A has no label"}},
      {"WORK",
       {"A", "''"},
       100,
       {"NAMEPEEK Reports Labels DO NOT Match...", "Checking for Non-Labeled Disk in drive A...",
        "Volume in drive A is \"WORK\""}},
      {"SYSTEM", {"A", "/SYSTEM"}, 101, {"Volume in drive A is \"SYSTEM\""}},
      {"SYSTEM", {"A", "system", "X"}, 101, {"Volume in drive A is \"SYSTEM\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.disk + " " + c.args[1]);
    Insert(c.disk);
    ProcessResult r = Namepeek(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_TRUE(HasLinesInOrder(r.out, c.lines)) << r.out;
    EXPECT_TRUE(HasLinesInOrder(r.out, kThankYou)) << r.out;
    // The in-order check above is also met by a banner printed twice, so the count is checked on
    // its own.
    EXPECT_EQ(Count(r.out, kThanks), 1) << r.out;
    EXPECT_EQ(Bells(), c.status == 100 ? 3 : 0);
  }
  EXPECT_FALSE(AnyErrorLog()) << "NAMEPEEK logs no result";
}

TEST_F(NamepeekRun, UsageAndParameterErrors) {
  Insert("WORK");
  const std::vector<std::string> kBlock = {"Program Invocation...", "",
                                           "...Not Valid. Please Correct Syntax, and Re-Submit!"};
  // Builds the expected error screen from the command line as the program repeats it and the
  // message for the fault. The empty second line of the block is the slot for the command line:
  // for AB it becomes "NAMEPEEK.EXE AB", followed by the error, a rule and the line for status 3.
  auto invoked = [&](const std::string& line, const std::string& error) {
    std::vector<std::string> lines = kBlock;
    lines[1] = line;
    lines.push_back(error);
    lines.push_back(kRule);
    lines.push_back("ERROR: 3 ... Command Line Option Error...");
    return lines;
  };
  // A question mark asks for the usage only as the first parameter; as a label it is an error,
  // whose text depends on whether a third parameter follows. TWELVECHARSX has 12 characters, one
  // more than a DOS volume label can hold.
  const struct {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> lines;
  } cases[] = {
      {{"?"},
       60,
       {"   returns ErrorLevel ??? see Documentation for other possible Error Values", kRule,
        kThanks}},
      {{},
       60,
       {"  NAMEPEEK Drive [Label] [/w] ....",
        "            Drive    Tells NAMEPEEK to Check this Drive for Label",
        "                     \"Show Label\" Mode if optional Label not provided",
        "            Label    optional - Check for this Label ID",
        "            W        optional - wait until disk is loaded in Drive", kRule,
        "   returns ErrorLevel 101 if Readable Disk in Drive, and Label Matches",
        "   returns ErrorLevel 100 if Readable Disk in Drive, but no Matching Label",
        "   returns ErrorLevel  98 if Non-Readable or No Diskette in Drive",
        "   returns ErrorLevel ??? see Documentation for other possible Error Values", kRule}},
      {{"AB"}, 3, invoked("NAMEPEEK.EXE AB", "Error In First Parameter... (AB)")},
      {{"1"}, 3, invoked("NAMEPEEK.EXE 1", "Error In First Parameter... (1)")},
      {{"A", "TWELVECHARSX"},
       3,
       invoked("NAMEPEEK.EXE A TWELVECHARSX", "Error In Second Parameter... (TWELVECHARSX)")},
      {{"A", "?"},
       3,
       invoked("NAMEPEEK.EXE A ?", "No CommandLine Parameters provided or Undetermined Error")},
      {{"A", "?", "W"},
       3,
       invoked("NAMEPEEK.EXE A ? W",
               "Too Many CommandLine Parameters provided or Undetermined Error")},
      {{"A", "B", "C", "D"},
       3,
       invoked("NAMEPEEK.EXE A B C D",
               "Too Many CommandLine Parameters provided or Undetermined Error")},
  };
  for (const auto& c : cases) {
    std::string name;
    // Brackets keep the parameters apart in a failure message: A and ? show as [A][?], and a run
    // without parameters as an empty name.
    for (const std::string& a : c.args) name += "[" + a + "]";
    SCOPED_TRACE(name);
    ProcessResult r = Namepeek(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_TRUE(HasLinesInOrder(r.out, c.lines)) << r.out;
    EXPECT_EQ(Count(r.out, kThanks), 1) << "the banner once\n" << r.out;
    // Both usage screens end with 60 and no bell, and must not show the block that belongs to
    // parameter errors.
    if (c.status == 60) {
      EXPECT_FALSE(Contains(r.out, "Program Invocation")) << r.out;
      EXPECT_EQ(Bells(), 0);
    } else {
      EXPECT_EQ(Bells(), 3);
    }
  }
}

// W: the drive is read until it holds the wanted label; the key script puts diskettes in
// while NAMEPEEK waits at its prompts.
TEST_F(NamepeekRun, WaitsForTheRightDiskette) {
  // The drive has to start empty, or the first read would find a diskette and the drive prompt
  // would not appear.
  Eject();
  const std::filesystem::path snaps = m.folder().parent_path() / "snaps";
  // Started directly rather than through Namepeek() because this run needs LB_SNAPSHOTS in its
  // environment. The script answers three waits: y at the drive prompt reads BACKUP, the wrong
  // label; x at the wait prompt only brings that prompt back; Enter then reads the second
  // diskette, whose label, given as work, is shown as WORK.
  ProcessResult r = RunProcess({BinPath("lbdos").string(), "--machine", m.folder().string(), "run",
                                "--keys", "Insert(A:,BACKUP) \"y\" \"x\" Insert(A:,work) Enter",
                                "C:\\LB\\NAMEPEEK.EXE", "A", "work", "/w"},
                               {{"LB_SNAPSHOTS", snaps.string()}});
  EXPECT_EQ(r.status, 101) << r.err;
  EXPECT_TRUE(HasLinesInOrder(
      r.out, {"NAMEPEEK Reports Matching Labels...", "Volume in drive A is \"WORK\"", kRule,
              "ERROR: 101 ... Comparison Okay..."}))
      << r.out;
  EXPECT_FALSE(Contains(r.out, "Please Check")) << "prompts are erased\n" << r.out;
  // What the user saw at each wait: the drive prompt, then twice the wait prompt.
  const std::vector<std::string> prompts = {
      "Please Check Drive and/or Media! Continue Y/n: ",
      "Hit \"C\" to Cancel or Insert disk labeled WORK and hit <Enter> ",
      "Hit \"C\" to Cancel or Insert disk labeled WORK and hit <Enter> "};
  // Snapshots are numbered from 1, so prompts[0] is looked for in 0001.txt.
  for (std::size_t i = 0; i < prompts.size(); ++i) {
    const std::string name = "000" + std::to_string(i + 1) + ".txt";
    EXPECT_TRUE(Contains(ReadFile(snaps / name), prompts[i])) << name;
  }
  // A fourth snapshot would mean a wait after the right diskette had been read.
  EXPECT_FALSE(std::filesystem::exists(snaps / "0004.txt"));

  // The right diskette already in: no prompt, no key read.
  r = Namepeek({"A", "WORK", "W"});
  // The diskette put in by the key script of the run before is still in A:, so this also shows
  // that the change outlasts that run.
  EXPECT_EQ(r.status, 101) << r.err;

  // C cancels the wait: the labels differ.
  Insert("BACKUP");
  // The switch is taken as W, /w or -w, and the cancel key in lower case although the prompt shows
  // a capital C.
  r = Namepeek({"A", "WORK", "-w"}, "\"c\"");
  EXPECT_EQ(r.status, 100) << r.err;
  EXPECT_TRUE(HasLinesInOrder(
      r.out, {"NAMEPEEK Reports Labels DO NOT Match...", "Checking for Label   \"WORK\"...",
              "Volume in drive A is \"BACKUP\""}))
      << r.out;
  EXPECT_EQ(Bells(), 3);
}

TEST_F(NamepeekRun, TheDrivePromptReadsAgainOrGivesUp) {
  Eject();
  // Declining the drive prompt gives 70, not the 100 of a label that differs, so a batch file can
  // tell the two apart.
  ProcessResult r = Namepeek({"A"}, "\"n\"");
  EXPECT_EQ(r.status, 70) << r.err;
  EXPECT_TRUE(HasLine(r.out, "ERROR: 70 ... User Aborted!")) << r.out;
  EXPECT_TRUE(HasLinesInOrder(r.out, kThankYou)) << r.out;
  EXPECT_EQ(Bells(), 3);
  // Enter and lower-case y read again; other keys are passed over.
  r = Namepeek({"A", "WORK"}, "Enter \"q\" \"y\" Insert(A:,WORK) \"Y\"");
  EXPECT_EQ(r.status, 101) << r.err;
  // A drive letter DOS does not know is asked about the same way.
  EXPECT_EQ(Namepeek({"Q"}, "\"N\"").status, 70);
  EXPECT_FALSE(AnyErrorLog());
}

TEST_F(NamepeekRun, XeListsTheMasterEnvironmentWithItsFreeBytes) {
  ProcessResult r = Namepeek({"xe"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  // Header, at least one variable and the closing count; this also guards front() and back()
  // against an empty list.
  ASSERT_GE(lines.size(), 3u) << r.out;
  static const std::regex kHeader(R"( *Master environment 512 bytes with (\d+) bytes free)");
  std::smatch header;
  // Has to stop the test on a mismatch, since header[1] is used below. The match refers to the
  // text inside lines, so lines must stay unchanged while header is in use.
  ASSERT_TRUE(std::regex_match(lines.front(), header, kHeader)) << lines.front();
  EXPECT_TRUE(HasLine(r.out, "PATH=C:\\LB;C:\\DOS")) << r.out;
  // The closing line must repeat the number captured from the header, whatever it is, so the test
  // does not depend on how full the environment is.
  EXPECT_EQ(lines.back(), "Bytes free: " + header[1].str()) << r.out;
  EXPECT_FALSE(Contains(r.out, "Thank You")) << r.out;
}

TEST_F(NamepeekRun, ARunTimeErrorIsLoggedInTwoLinesInTheCurrentDirectory) {
  Machine({"install", BinPath("labelrte").string(), "C:\\TEST\\LABELRTE.EXE"});
  std::filesystem::create_directories(m.Drive('C') / "WORK");
  // The current directory differs from the program's own, so the place of the log shows which of
  // the two was used.
  Machine({"cd", "C:\\WORK"});
  ProcessResult r = m.Lbdos({"run", "--keys", "\"x\"", "C:\\TEST\\LABELRTE.EXE"});
  // The program goes on after the key and ends normally, so a logged error does not show in its
  // status.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(HasLinesInOrder(r.out, {"Strike Key Or Button to continue...", "GONE ON"})) << r.out;
  EXPECT_FALSE(Contains(r.out, "ERROR: 00C8")) << "the main block hides the run-time line";
  const std::vector<std::string> log = Lines(ReadFile(m.Drive('C') / "WORK" / "LBERRORS.LOG"));
  // Stops here on a short log, because both lines are indexed below.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(std::regex_match(
      log[0], std::regex(R"(C:\\TEST\\LABELRTE\.EXE \d\d/\d\d/\d{4} \d\d:\d\d:\d\d)")))
      << log[0];
  // The two hexadecimal groups after the error code are checked for their form only.
  EXPECT_TRUE(std::regex_match(log[1], std::regex(R"( ERROR: 00C8 [0-9A-F]{4}:[0-9A-F]{4})")))
      << log[1];
  EXPECT_FALSE(std::filesystem::exists(m.Drive('C') / "LB" / "LBERRORS.LOG"));

  // Each error adds its two lines; shown on the screen while the run-time line is not hidden.
  r = m.Lbdos({"run", "--keys", "\"x\"", "C:\\TEST\\LABELRTE.EXE", "SHOWN"});
  // The log indents the error line by one space, which substr(1) takes off to get the screen's
  // form. Using the line logged by the first run also requires both runs to report the same error
  // at the same place.
  EXPECT_TRUE(HasLinesInOrder(r.out, {log[1].substr(1), "Strike Key Or Button to continue..."}))
      << r.out;
  // Two lines from each of the two runs: the second adds to the log and does not replace it.
  EXPECT_EQ(Lines(ReadFile(m.Drive('C') / "WORK" / "LBERRORS.LOG")).size(), 4u);
}

}  // namespace
}  // namespace lb::scenario
