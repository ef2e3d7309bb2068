// SLOTSPY run as a batch file runs it: which floppy drives hold a readable diskette (or, in
// extended mode, the tested drive's capacity) as the ErrorLevel, the configuration and result
// lines with each drive's class name, the option forms, and the configuration dialog that
// writes the "SLOTSPY" section of LBCFG.DAT.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/scenario/driveutil_scenario.h"

namespace lb::scenario {
namespace {

// Runs SLOTSPY.EXE against floppy drives that each test fills, empties or redefines, and compares
// its exit status, printed lines and bells with tables of cases. The fixture first writes a
// configuration with both drives installed, because a run that finds none asks for the drives
// before it tests them. Tests of the dialog remove or replace that file and pass the answers as
// keys, then read the file back. Results are printed as "ERROR: n" lines even when a diskette was
// found, and the exit status is the low byte of n.
constexpr const char* kBothInstalled = "SLOTSPY\r\nTRUE\r\nTRUE\r\nEND\r\n";
// In a section the first flag stands for drive A: and the second for B:, between the section's
// name and END, each line closed by CR LF. The dialog tests compare whole files, so these strings
// are also the exact output expected.
constexpr const char* kAOnlyInstalled = "SLOTSPY\r\nTRUE\r\nFALSE\r\nEND\r\n";
constexpr const char* kBOnlyInstalled = "SLOTSPY\r\nFALSE\r\nTRUE\r\nEND\r\n";

const std::vector<std::string> kUsage = {
    kRule,
    "  SLOTSPY [Option] [Option] ....",
    "            -E    for Extended Mode",
    "            -A    for Check of Drive A: Only Mode",
    "            -B    for Check of Drive B: Only Mode",
    "            -1    for One Floppy Drive Mode (Check A: Only)",
    "            -?    this help display",
    "  returns ErrorLevel 203 if there is a Readable Disk in Both Drives",
    "  returns ErrorLevel 202 if there is a Readable Disk in Drive B:",
    "  returns ErrorLevel 201 if there is a Readable Disk in Drive A:",
    "  returns ErrorLevel 200 if NO Readable Disk in Floppy Drive(s)",
    "  returns ErrorLevel Equal to Disk Capacity of specified Drive in Extended Mode",
    kRule,
};
// The exit handler's banner ends with an empty line, which is part of what is compared.
const std::vector<std::string> kThankYou = {
    kRule, "                   Thank You for using...",
    "                    Lanternbrook SlotSpy (TM) Diskette Test", kRule, ""};

class SlotspyRun : public DriveMachine {
 protected:
  // The base class must set up the machine before the configuration can be written into its
  // program folder.
  void SetUp() override {
    DriveMachine::SetUp();
    WriteConfig(kBothInstalled);
  }
  void WriteConfig(const std::string& text) const { WriteFile(HomeFile("LBCFG.DAT"), text); }
  // The keys are a script: names such as Enter stand bare, and characters to be typed stand in
  // quotes, as in Enter "y".
  ProcessResult Slotspy(const std::vector<std::string>& args, const std::string& keys = "") {
    return RunProgram("SLOTSPY.EXE", args, keys);
  }
  void Insert(char drive, const std::string& format) const {
    Machine({"floppy", std::string(1, drive) + ":", "insert", "--format", format});
  }
  void Eject(char drive) const { Machine({"floppy", std::string(1, drive) + ":", "eject"}); }
};

// The result's lines as a run prints them: separator, configuration, result, separator,
// closing line, then the thank-you banner from the exit handler.
std::vector<std::string> Result(const std::string& configuration, const std::string& result,
                                const std::string& closing) {
  // Used to compare the entire output, so a stray or missing line fails the test, unlike the
  // HasLine checks elsewhere.
  std::vector<std::string> lines{kRule, configuration, result, kRule, closing};
  lines.insert(lines.end(), kThankYou.begin(), kThankYou.end());
  return lines;
}

TEST_F(SlotspyRun, EachCombinationOfReadyDrivesHasItsErrorLevel) {
  const struct {
    bool a, b;
    std::string result, closing;
    int status, bells;
  } cases[] = {
      {false, false, "   No Readable Diskette Found in a Floppy Drive!",
       "ERROR: 200 ... No Drives Ready...", 200, 3},
      {true, false, "   1.44 Meg Diskette Found in Floppy Drive A:",
       "ERROR: 201 ... Drive  A:  Ready Only...", 201, 0},
      {false, true, "   1.2 Meg Diskette Found in Floppy Drive B:",
       "ERROR: 202 ... Drive  B:  Ready Only...", 202, 0},
      {true, true, "   1.44 Meg - 1.2 Meg Diskettes Found in Floppy Drives A: and B: respectively",
       "ERROR: 203 ... Drives A: & B: Ready...", 203, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // Both drives are set in every case, so no case depends on what the one before it left in
    // them.
    c.a ? Insert('A', "1.44M") : Eject('A');
    c.b ? Insert('B', "1.2M") : Eject('B');
    ProcessResult r = Slotspy({});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(Lines(r.out), Result("Configuration: Drives A and B installed", c.result, c.closing))
        << r.out;
    // Only the run that finds no drive ready rings, three times.
    EXPECT_EQ(Bells(), c.bells);
  }
  // The lines say ERROR, yet these four results are ordinary answers. A fatal end does write this
  // log, as NoFloppyDrivesInstalled shows.
  EXPECT_FALSE(std::filesystem::exists(HomeFile("LBERRORS.LOG"))) << "results are not logged";
}

// The number depends on the drive as well as the diskette: 360K gives 360 in A: but 354 in B:, and
// 720K gives 713 in A: but 720 in B:. A change to the table for one drive therefore does not carry
// over to the other.
TEST_F(SlotspyRun, ExtendedModeGivesTheTestedDrivesCapacity) {
  const struct {
    std::string format;
    char drive;
    int closing_kb;  // the closing line's number; DOS keeps its low byte
  } cases[] = {
      {"360K", 'A', 360}, {"720K", 'A', 713}, {"1.2M", 'A', 1200}, {"1.44M", 'A', 1423},
      {"320K", 'A', 320}, {"180K", 'A', 180}, {"160K", 'A', 160},  {"2.88M", 'A', 2863},
      {"360K", 'B', 354}, {"720K", 'B', 720}, {"1.2M", 'B', 1185}, {"1.44M", 'B', 1440},
      {"320K", 'B', 315}, {"180K", 'B', 175}, {"160K", 'B', 156},
  };
  // Both drives start with a readable diskette, so the number printed has to come from the drive
  // that was asked for.
  Insert('A', "1.44M");
  Insert('B', "1.44M");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format + " in " + c.drive);
    Insert(c.drive, c.format);
    // Without a drive option extended mode tests A:. The two calls also cover a bare upper-case
    // letter and letters behind - and /.
    ProcessResult r = c.drive == 'A' ? Slotspy({"E"}) : Slotspy({"-e", "/B"});
    // For example 1423 is printed in full, while the status is 1423 - 5 * 256 = 143.
    EXPECT_EQ(r.status, c.closing_kb % 256) << r.err;
    const std::string closing = "ERROR: " + std::to_string(c.closing_kb) + " ... Drive  " +
                                std::string(1, c.drive) + ":...";
    EXPECT_TRUE(HasLine(r.out, closing)) << r.out;
    EXPECT_EQ(Bells(), 0);
  }
  // The tested drive not ready: 98, with bells.
  Eject('A');
  // B: still holds a diskette here, so 98 shows that extended mode does not fall back to the other
  // drive.
  ProcessResult r = Slotspy({"e"});
  EXPECT_EQ(r.status, 98);
  EXPECT_TRUE(HasLinesInOrder(r.out, {"   No Readable Diskette Found in a Floppy Drive!", kRule,
                                      "ERROR: 98 ... Drive Not Ready..."}))
      << r.out;
  EXPECT_EQ(Bells(), 3);
}

TEST_F(SlotspyRun, ResultLinesNameEachDrivesClass) {
  // The directory must exist before the map case points A: at it.
  std::filesystem::create_directories(m.Drive('C') / "GAMES");
  const struct {
    std::vector<std::string> setup;  // lbdos drive A: ...
    std::string name;
  } cases[] = {
      {{"floppy", "360K"}, "360K"},
      {{"floppy", "720K"}, "720K"},
      {{"floppy", "1.2M"}, "1.2 Meg"},
      {{"floppy", "1.44M"}, "1.44 Meg"},
      {{"floppy", "320K"}, "OtherFloppy"},
      {{"floppy", "180K"}, "OtherFloppy"},
      {{"floppy", "160K"}, "OtherFloppy"},
      {{"floppy", "2.88M"}, "UnknownDisk"},
      {{"ram"}, "RamDisk"},
      {{"map", "C:\\GAMES"}, "SubstDrive"},
      {{"fixed"}, "HardDisk"},
      {{"cartridge"}, "Bernoulli"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"drive", "A:"};
    args.insert(args.end(), c.setup.begin(), c.setup.end());
    Machine(args);
    // Only the floppy cases need a diskette; the other kinds of drive are readable as soon as they
    // are defined.
    if (c.setup[0] == "floppy") Insert('A', c.setup[1]);
    ProcessResult r = Slotspy({"A"});
    // The class changes the name in the line but not the result: even a hard disk or a mapped
    // directory under the letter A: counts as ready.
    EXPECT_EQ(r.status, 201) << r.err;
    EXPECT_TRUE(HasLine(r.out, "   " + c.name + " Diskette Found in Floppy Drive A:")) << r.out;
  }
  // A letter DOS does not know counts as not ready.
  Machine({"drive", "A:", "none"});
  EXPECT_EQ(Slotspy({"1"}).status, 200);
}

TEST_F(SlotspyRun, OptionForms) {
  // Different formats in the two drives let the output tell which one was tested: 713 or 720K
  // means A:, 354 or 360K means B:.
  Insert('A', "720K");
  Insert('B', "360K");
  auto invocation = [](const std::string& line) { return "Program Invocation... " + line; };
  // Its first rule stands only when the row above is not one already: after a "?" run, which
  // ends before the exit handler is there to write an empty line, it is.
  const std::vector<std::string> usage(kUsage.begin() + 1, kUsage.end());
  // The cases agree with a longer parameter being judged by its second character: |b! is taken as
  // B, while A: and --A have : and - there and are refused. HELP is taken as a whole word,
  // EXTENDED is not. A and B together leave no drive to test, hence 200 although both are ready. A
  // question mark in second place gives an error, not the help screen.
  const struct {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> lines;  // printed one after the other
  } cases[] = {
      {{"-e"}, 713 % 256, {"ERROR: 713 ... Drive  A:..."}},
      {{"/B"}, 202, {"   360K Diskette Found in Floppy Drive B:"}},
      {{"1"}, 201, {"   720K Diskette Found in Floppy Drive A:"}},
      {{"/a"}, 201, {"   720K Diskette Found in Floppy Drive A:"}},
      {{"|b!"}, 202, {"   360K Diskette Found in Floppy Drive B:"}},
      {{"b", "E"}, 354 % 256, {"ERROR: 354 ... Drive  B:..."}},
      {{"A", "B"}, 200, {"   No Readable Diskette Found in a Floppy Drive!"}},
      {{"HELP"}, 60, usage},
      {{"h"}, 60, usage},
      {{"/?"}, 60, usage},
      {{"X?"}, 60, usage},
      {{"--A"},
       3,
       {kRule, invocation("SLOTSPY.EXE --A"), "Error In First Parameter... (--A)", kRule,
        "ERROR: 3 ... Command Line Option Error..."}},
      {{"-"}, 3, {invocation("SLOTSPY.EXE -"), "Error In First Parameter... (-)"}},
      {{"EXTENDED"}, 3, {"Error In First Parameter... (EXTENDED)"}},
      {{"A:"}, 3, {"Error In First Parameter... (A:)"}},
      {{"X", "Y"}, 3, {invocation("SLOTSPY.EXE X Y"), "Error In First Parameter... (X)"}},
      {{"E", "b:"}, 3, {invocation("SLOTSPY.EXE E b:"), "Error In Second Parameter... (b:)"}},
      {{"A", "?"},
       3,
       {invocation("SLOTSPY.EXE A ?"), "No CommandLine Parameters provided or Undetermined Error"}},
      {{"A", "B", "C"},
       3,
       {invocation("SLOTSPY.EXE A B C"),
        "Too Many CommandLine Parameters provided or Undetermined Error"}},
  };
  for (const auto& c : cases) {
    // Brackets keep the parameters apart in the trace, so that A B as two parameters reads [A][B].
    std::string name;
    for (const std::string& a : c.args) name += "[" + a + "]";
    SCOPED_TRACE(name);
    ProcessResult r = Slotspy(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_TRUE(HasLinesInOrder(r.out, c.lines)) << r.out;
    // The banner must appear exactly once on every way out, including the help screen and the
    // option errors.
    EXPECT_EQ(Count(r.out, "                   Thank You for using..."), 1) << r.out;
    if (c.status == 60) {
      EXPECT_FALSE(Contains(r.out, "Program Invocation")) << r.out;
    }
  }
}

// The help screen puts a separator between its option and ErrorLevel lines on more than 25
// rows.
TEST_F(SlotspyRun, UsageOnFiftyRows) {
  // The rule expected between the two groups is the one row that kUsage, the 25-row form, does not
  // have.
  Machine({"set", "screen", "80x50"});
  ProcessResult r = Slotspy({"?"});
  EXPECT_EQ(r.status, 60);
  EXPECT_TRUE(HasLinesInOrder(
      r.out, {"            -?    this help display", kRule,
              "  returns ErrorLevel 203 if there is a Readable Disk in Both Drives"}))
      << r.out;
}

TEST_F(SlotspyRun, TheConfigurationLimitsTheTest) {
  Insert('A', "720K");
  Insert('B', "360K");
  WriteConfig(kAOnlyInstalled);
  ProcessResult r = Slotspy({});
  EXPECT_EQ(r.status, 201);
  EXPECT_TRUE(HasLine(r.out, "Configuration: Drive A installed only")) << r.out;
  // The configuration wins over the option: with B: marked as absent, asking for it yields the
  // result for A:.
  EXPECT_EQ(Slotspy({"B"}).status, 201) << "B: not installed: A: is tested instead";

  // The two flags do not act alike. FALSE for B: keeps it out of the test, but FALSE for A:
  // changes only the configuration line, and both drives are still tested.
  WriteConfig(kBOnlyInstalled);
  r = Slotspy({});
  EXPECT_EQ(r.status, 203) << "A: not installed limits nothing";
  EXPECT_TRUE(HasLine(r.out, "Configuration: Drive B installed only")) << r.out;
}

TEST_F(SlotspyRun, TheDialogWritesTheSectionAndKeepsTheOthersByteForByte) {
  const std::string trailmap = "TRAILMAP\r\nFALSE\r\nTRUE\r\nFALSE\r\nEND\r\n";
  const std::string other = "OTHER\r\nTRUE\r\nEND\r\n";
  // The section sits between two others, so the rewrite has to replace it in place and keep what
  // stands on both sides.
  const std::string before = trailmap + kAOnlyInstalled + other;
  WriteConfig(before);
  // C in either place, whatever the other parameter: the stored A: answer is offered, N for B:.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"C"}, {"x", "/c"}}) {
    // Each run rewrites the file, so the second form of the option needs the starting text again.
    WriteConfig(before);
    // Enter accepts the offered answer for A: and y changes B: from FALSE to TRUE. The x would be
    // an option error in another run, but a C in either place is acted on first.
    ProcessResult r = Slotspy(args, "Enter \"y\"");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(HomeFile("LBCFG.DAT")), trailmap + kBothInstalled + other);
    // The text from before the change is kept beside the new file.
    EXPECT_EQ(ReadFile(HomeFile("LBCFG.OLD")), before);
    EXPECT_TRUE(HasLinesInOrder(r.out, kThankYou)) << r.out;
  }
  // The next run reads what the dialog wrote.
  Insert('A', "720K");
  Insert('B', "360K");
  EXPECT_EQ(Slotspy({}).status, 203);

  // Lines of other sections are stored trimmed and upper-cased.
  WriteConfig("  trailmap \r\nfalse\r\ntrue\r\nfalse\r\nend\r\n");
  // This file has no SLOTSPY section, so the new one is added at the end. Two plain Enters store
  // TRUE for A: and FALSE for B:, the answers offered when nothing is stored.
  ASSERT_EQ(Slotspy({"C"}, "Enter Enter").status, 0);
  EXPECT_EQ(ReadFile(HomeFile("LBCFG.DAT")), trailmap + kAOnlyInstalled);
}

TEST_F(SlotspyRun, AFirstRunAsksForTheDrivesAndGoesOnWithTheAnswers) {
  std::filesystem::remove(HomeFile("LBCFG.DAT"));
  Insert('A', "720K");
  Insert('B', "360K");
  ProcessResult r = Slotspy({}, "Enter \"y\"");
  // The answers take effect in the same run: both drives are tested right after they are stored.
  EXPECT_EQ(r.status, 203) << r.err;
  EXPECT_EQ(ReadFile(HomeFile("LBCFG.DAT")), kBothInstalled);
  EXPECT_TRUE(HasLine(r.out, "Configuration: Drives A and B installed")) << r.out;

  // Option C on a first run asks once.
  std::filesystem::remove(HomeFile("LBCFG.DAT"));
  // The script holds just two answers, one for each drive, and they must be enough for the whole
  // run.
  r = Slotspy({"C"}, "Enter Enter");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(HomeFile("LBCFG.DAT")), kAOnlyInstalled);
}

TEST_F(SlotspyRun, NoFloppyDrivesInstalled) {
  std::filesystem::remove(HomeFile("LBCFG.DAT"));
  ProcessResult r = Slotspy({}, "\"nn\"");
  // The closing line prints 999, and the status is its low byte, 999 - 3 * 256 = 231.
  EXPECT_EQ(r.status, 999 % 256) << r.err;
  // The refusal to go on comes after the answers are saved, which is why the next run below needs
  // no keys.
  EXPECT_EQ(ReadFile(HomeFile("LBCFG.DAT")), "SLOTSPY\r\nFALSE\r\nFALSE\r\nEND\r\n");
  EXPECT_TRUE(HasLinesInOrder(r.out, {"Configuration shows no Floppy Drives installed", kRule,
                                      "ERROR: 999 ... Fatal Error! Program Aborted!"}))
      << r.out;
  // Fatal is logged, with the frame's two entries.
  const std::vector<std::string> log = Lines(ReadFile(HomeFile("LBERRORS.LOG")));
  ASSERT_EQ(log.size(), 8u);
  EXPECT_TRUE(log[0].starts_with("C:\\LB\\SLOTSPY.EXE ")) << log[0];
  EXPECT_EQ(log[2], "28 UnExplained I/O Error");

  // Later runs stop the same way without asking; the dialog of option C ends with 0.
  EXPECT_EQ(Slotspy({}).status, 999 % 256);
  // Option C only edits the configuration, so an answer of no drives is not an error there.
  EXPECT_EQ(Slotspy({"C"}, "\"nn\"").status, 0);
}

}  // namespace
}  // namespace lb::scenario
