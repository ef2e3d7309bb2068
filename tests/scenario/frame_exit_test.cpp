// The program frame run as real processes: SKELETON (tests/programs/skeleton.cpp) on a
// temporary machine ends through the error exit for every exit kind with the ErrorLevel,
// closing line, bells, hook and log entries of the kind's row.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/scenario/frame_skeleton.h"

namespace lb::scenario {
namespace {

// A rule of C4h characters as the printed rows show it.
std::string Rule(int columns = 80) {
  std::string s;
  for (int i = 0; i < columns; ++i) s += "\u2500";
  return s;
}
const std::string kRule = Rule();

using FrameRun = SkeletonMachine;

// What follows `from` is the exit handler's empty line: one empty line, or nothing where the
// printed rows leave out a row that nothing was written to.
bool EndsWithOneEmptyLine(const std::vector<std::string>& lines,
                          std::vector<std::string>::const_iterator from) {
  return lines.end() - from <= 1 &&
         std::all_of(from, lines.end(), [](const std::string& l) { return l.empty(); });
}

// The attributes of the first `text.size()` cells of the screen row that starts with `text`
// ("" when no row does).
std::string AttributesOfRowStartingWith(const ScenarioMachine& machine, const std::string& text) {
  std::vector<std::string> lines = Lines(machine.Lbdos({"screen", "--attrs"}).out);
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    if (!lines[i].starts_with(text)) continue;
    std::string attrs;
    for (std::size_t at = 0; attrs.size() < text.size() && at + 2 <= lines[i + 1].size(); at += 3)
      attrs.push_back(char(std::stoi(lines[i + 1].substr(at, 2), nullptr, 16)));
    return attrs;
  }
  return {};
}

int Bells(const ProcessResult& r) {
  auto at = r.err.find("BELLS ");
  return at == std::string::npos ? -1 : std::stoi(r.err.substr(at + 6));
}

// Entries of LBERRORS.LOG: the third line of each.
std::vector<std::string> LogMessages(const std::string& log) {
  std::vector<std::string> lines = Lines(log), out;
  for (std::size_t i = 2; i < lines.size(); i += 4) out.push_back(lines[i]);
  return out;
}

// A logged kind's two entries: the program's path with the date and time, no pending exit
// code or address, the message line, the closing asterisks.
void ExpectTwoWholeEntries(const std::string& log) {
  static const std::regex kFirst(R"(C:\\LB\\SKELETON\.EXE \d\d/\d\d/\d{4} \d\d:\d\d:\d\d)");
  std::vector<std::string> lines = Lines(log);
  ASSERT_EQ(lines.size(), 8u) << log;
  for (std::size_t entry : {0u, 4u}) {
    EXPECT_TRUE(std::regex_match(lines[entry], kFirst)) << lines[entry];
    EXPECT_EQ(lines[entry + 1], "ERROR: 0000 0000:0000");
    EXPECT_EQ(lines[entry + 3], std::string(47, '*'));
  }
}

struct KindCase {
  int kind;
  int status;
  std::string closing;  // "" = no closing line
  int bells;
  std::string hook;      // "" = none
  std::string logged;    // line 3 of the first entry; "" = nothing logged
  bool separator_first;  // a rule right before the closing line
};

TEST_F(FrameRun, EveryExitKindEndsAsItsRowSays) {
  const KindCase cases[] = {
      {1, 1, "ERROR: 1 ... DOS Environment Variable. Check SKELETON Or LBCFG Value...", 3, "",
       "1 Check Env Var", false},
      {2, 2, "ERROR: 2 ... Environment Variable Error And/Or Exe File Not On Path...", 3, "",
       "2 Not on Path", false},
      {3, 3, "ERROR: 3 ... Command Line Option Error...", 3, "", "", true},
      {4, 4, "ERROR: 4 ... Invalid Option/Selection Error, Or Problem With Same...", 3, "",
       "4 Invalid Selection", false},
      {5, 5, "ERROR: 5 ... File(s) Lost Or Missing...", 3, "HOOK OnExitFileLost",
       "5 File(s) Lost/Missing", false},
      {6, 6, "ERROR: 6 ... <Dir> Is No Longer Valid...", 3, "HOOK OnExitDirInvalid", "6 <DIR> Gone",
       false},
      {7, 7, "ERROR: 7 ... File(s) Corrupted...", 3, "HOOK OnExitFileCorrupt", "7 File Corrupted",
       false},
      {8, 10, "ERROR: 10 ... Sub-Process Execution Error...", 3, "", "8 Sub-process Error", false},
      {9, 20, "ERROR: 20 ... Insufficient (Or Allocation Of) Memory Error...", 3, "",
       "9 Memory Error", false},
      {10, 21, "ERROR: 21 ... Insufficient DOS Environment...", 3, "", "10 Environment Error",
       false},
      {11, 22, "ERROR: 22 ... Insufficient Disk Space Available...", 3, "", "11 Disk Space Error",
       false},
      {12, 23, "ERROR: 23 ... Insufficient Hardware Available...", 3, "",
       "12 Hardware Requirements", false},
      {13, 40, "ERROR: 40 ... Error Setting DOS Environment...", 3, "", "13 Environment Set Error",
       false},
      {14, 41, "ERROR: 41 ... Error Reading DOS Environment...", 3, "",
       "14 Environment Retrieve Error", false},
      {16, 70, "ERROR: 70 ... User Aborted!", 3, "HOOK OnExitUserAbort", "", false},
      {17, 80, "ERROR: 80 ... Nothing to do", 0, "HOOK OnExitNothingToDo", "", false},
      {18, 96, "ERROR: 96 ... Value Not In Accepted Range Or A Capacity Has Been Reached...", 3,
       "HOOK OnExitRange", "18 Range Error", false},
      {19, 97, "ERROR: 97 ... Insufficient \"(Or Allocation Of)\" Stack Space Error...", 3, "",
       "19 Stack Error", false},
      {20, 98, "ERROR: 98 ... Hardware Error...", 3, "", "20 Hardware Error", false},
      {21, 99, "ERROR: 99 ... Unrecognized Computer Disk Size Encountered...", 3, "",
       "21 Compare Error", false},
      {22, 100, "ERROR: 100 ... UnEqual Or Invalid Comparison...", 3, "HOOK OnExitUnequal", "",
       false},
      {23, 101, "ERROR: 101 ... Comparison Okay...", 0, "HOOK OnExitCompareOkay", "", false},
      {25, 231, "ERROR: 999 ... Fatal Error! Program Aborted!", 3, "", "", false},
      {28, 231, "ERROR: 999 ... Fatal Error! Program Aborted!", 3, "", "28 UnExplained I/O Error",
       true},
      {200, 231, "ERROR: 999 ... Fatal Error! Program Aborted!", 3, "", "", false},
      {24, 231, "ERROR: 999 ... Fatal Error! Program Aborted!", 3, "", "", false},
      {27, 231, "ERROR: 999 ... Fatal Error! Program Aborted!", 3, "", "", false},
      {29, 231, "ERROR: 999 ... Fatal Error! Program Aborted!", 3, "", "", false},
      {255, 231, "ERROR: 999 ... Fatal Error! Program Aborted!", 3, "", "", false},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    std::filesystem::remove(m.Drive('C') / "LBERRORS.LOG");
    ProcessResult r = Run({std::to_string(c.kind)});
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    std::vector<std::string> lines = Lines(r.out);
    auto at = std::find(lines.begin(), lines.end(), c.closing);
    ASSERT_NE(at, lines.end()) << r.out;
    if (c.separator_first) {
      ASSERT_NE(at, lines.begin());
      EXPECT_EQ(*(at - 1), kRule) << r.out;
    } else if (at != lines.begin()) {
      EXPECT_NE(*(at - 1), kRule) << r.out;
    }
    // After the closing line the exit handler draws one rule and then an empty line.
    ASSERT_GE(lines.end() - at, 2) << r.out;
    EXPECT_EQ(*(at + 1), kRule) << r.out;
    EXPECT_TRUE(EndsWithOneEmptyLine(lines, at + 2)) << r.out;
    EXPECT_EQ(Bells(r), c.bells) << r.err;
    std::string hook;
    for (const std::string& l : lines)
      if (l.starts_with("HOOK ")) hook += l;
    EXPECT_EQ(hook, c.hook) << r.out;
    std::vector<std::string> logged = LogMessages(Log());
    if (c.logged.empty()) {
      EXPECT_TRUE(logged.empty()) << Log();
    } else {
      EXPECT_EQ(logged, (std::vector<std::string>{c.logged, "S0:0H"})) << Log();
      ExpectTwoWholeEntries(Log());
    }
  }
}

TEST_F(FrameRun, SuccessAndUsageShowTheThankYouBanner) {
  for (int kind : {0, 15}) {
    SCOPED_TRACE(kind);
    ProcessResult r = Run({std::to_string(kind)});
    EXPECT_EQ(r.status, kind == 0 ? 0 : 60) << r.err;
    EXPECT_EQ(Bells(r), 0);
    std::vector<std::string> lines = Lines(r.out);
    // A rule, the two centred lines of the banner, a rule and an empty line.
    auto at = std::find(lines.begin(), lines.end(), kRule);
    ASSERT_GE(lines.end() - at, 4) << r.out;
    EXPECT_TRUE(EndsWithOneEmptyLine(lines, at + 4)) << r.out;
    EXPECT_EQ(*(at + 1), std::string(28, ' ') + "Thank You for using...") << r.out;
    EXPECT_EQ(*(at + 2), std::string(29, ' ') + "Lanternbrook Skeleton") << r.out;
    EXPECT_EQ(*(at + 3), kRule) << r.out;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kRule), 2) << r.out;
    EXPECT_EQ(kind == 0, HasLine(r.out, "HOOK OnExitSuccess")) << r.out;
    EXPECT_TRUE(LogMessages(Log()).empty());
  }
}

TEST_F(FrameRun, BannerIsOneLineOnAWideScreen) {
  ASSERT_EQ(m.Lbdos({"set", "screen", "132x25"}).status, 0);
  ProcessResult r = Run({"0"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::string line = "Thank You for using... Lanternbrook Skeleton";
  EXPECT_TRUE(HasLine(r.out, std::string((132 - line.size()) / 2, ' ') + line)) << r.out;
}

TEST_F(FrameRun, StartSectionsRunInTrailmapOrderBeforeTheMainBlock) {
  ProcessResult r = Run({"TRACE"});
  std::vector<std::string> starts;
  for (const std::string& l : Lines(r.out))
    if (l.starts_with("START ") || l.starts_with("MAIN ")) starts.push_back(l);
  const std::vector<std::string> expected{
      "START kit screen unit",
      "START kit mouse unit",
      "START kit date unit",
      "START kit run-time error interception",
      "START kit DOS utilities",
      "START kit window unit",
      "START run-time printer support",
      "START kit line editor",
      "START kit pick-list unit",
      "START kit entry-screen unit",
      "START ErrorStateStart",
      "START DetectDisplay",
      "START CheckScreenColumns",
      "START ErrorLogStart",
      "START EnvironmentSwitchStart",
      "START kit menu unit",
      "START ConfigMaintenanceStart",
      "MAIN SKELETON.EXE",
  };
  EXPECT_EQ(starts, expected) << r.out;
  // The screen unit's start ends by selecting light cyan, so the main block writes in it.
  EXPECT_EQ(AttributesOfRowStartingWith(m, "MAIN SKELETON.EXE"), std::string(17, '\x0B'));
}

// A main block that just ends did not go through the error exit: the exit handler logs the
// fatal kind in its report-only pass.
TEST_F(FrameRun, EndWithoutErrorExitIsLoggedAsFatal) {
  ProcessResult r = Run({});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Contains(r.out, "ERROR: 999")) << r.out;
  EXPECT_FALSE(Contains(r.out, "FATAL ERROR")) << r.out;
  EXPECT_EQ(LogMessages(Log()), (std::vector<std::string>{"28 UnExplained I/O Error", "S0:0H"}));
}

TEST_F(FrameRun, HaltOutsideTheErrorExitReportsItsCode) {
  ProcessResult r = Run({"HALT"});
  EXPECT_EQ(r.status, 5) << r.out << r.err;
  EXPECT_TRUE(HasLine(r.out, "FATAL ERROR: 0005 0000:0000...Program Aborted!")) << r.out;
  std::vector<std::string> lines = Lines(Log());
  ASSERT_EQ(lines.size(), 8u) << Log();
  EXPECT_EQ(lines[1], "ERROR: 0005 0000:0000");
  EXPECT_EQ(lines[2], "28 see Exit Error above");
  EXPECT_EQ(lines[5], "ERROR: 0000 0000:0000");
  EXPECT_EQ(lines[6], "S0:0H");
}

TEST_F(FrameRun, UninterceptedRunTimeErrorIsReportedOnceAndKeepsItsCode) {
  ProcessResult r = Run({"RTE"});
  EXPECT_EQ(r.status, 200) << r.out << r.err;
  std::vector<std::string> lines = Lines(Log());
  ASSERT_EQ(lines.size(), 8u) << Log();
  ASSERT_TRUE(lines[1].starts_with("ERROR: 00C8 ")) << Log();
  std::string address = lines[1].substr(12);
  EXPECT_NE(address, "0000:0000");
  EXPECT_TRUE(HasLine(r.out, "FATAL ERROR: 00C8 " + address + "...Program Aborted!")) << r.out;
  EXPECT_FALSE(Contains(r.out, "Runtime error")) << r.out;
}

TEST_F(FrameRun, DivisionByZeroIsReportedLoggedAndTheProgramGoesOn) {
  const std::string earlier =
      "C:\\LB\\OTHER.EXE 12/30/2026 10:00:00\r\nERROR: 0000 0000:0000\r\n"
      "5 File(s) Lost/Missing\r\n" +
      std::string(47, '*') + "\r\n";
  WriteFile(m.Drive('C') / "LBERRORS.LOG", earlier);
  ProcessResult r = Run({"DIV"}, "Enter");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  std::vector<std::string> lines = Lines(r.out);
  auto at = std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.starts_with("ERROR: 00C8 "); });
  ASSERT_NE(at, lines.end()) << r.out;
  ASSERT_LT(at + 2, lines.end());
  EXPECT_EQ(*(at + 1), "Strike Key Or Button to continue...") << r.out;
  EXPECT_EQ(*(at + 2), "AFTER DIV 0") << r.out;
  // Appended behind what the log held.
  std::string log_text = Log();
  ASSERT_TRUE(log_text.starts_with(earlier)) << log_text;
  std::vector<std::string> log = Lines(log_text.substr(earlier.size()));
  ASSERT_EQ(log.size(), 4u) << Log();
  EXPECT_TRUE(log[0].starts_with("C:\\LB\\SKELETON.EXE ")) << log[0];
  EXPECT_EQ(log[1], *at);
  EXPECT_EQ(log[2], "");
  EXPECT_EQ(log[3], std::string(47, '*'));
}

// As the programs' main blocks have it: the error line goes to the log only.
TEST_F(FrameRun, HiddenRunTimeLineGoesToTheLogOnly) {
  ProcessResult r = Run({"DIVHIDDEN"}, "Enter");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Contains(r.out, "ERROR: 00C8")) << r.out;
  std::vector<std::string> lines = Lines(r.out);
  auto prompt = std::find(lines.begin(), lines.end(), "Strike Key Or Button to continue...");
  ASSERT_NE(prompt, lines.end()) << r.out;
  ASSERT_LT(prompt + 1, lines.end());
  EXPECT_EQ(*(prompt + 1), "AFTER DIV 0") << r.out;
  std::vector<std::string> log = Lines(Log());
  ASSERT_EQ(log.size(), 4u) << Log();
  EXPECT_TRUE(log[1].starts_with("ERROR: 00C8 ")) << log[1];
}

TEST_F(FrameRun, DivisionByZeroWaitsForAKey) {
  ProcessResult r = Run({"DIV"});
  EXPECT_NE(r.status, 0) << r.out;
  EXPECT_FALSE(Contains(r.out, "AFTER DIV")) << r.out;
}

TEST_F(FrameRun, LogGrowsByAppending) {
  ASSERT_EQ(Run({"7"}).status, 7);
  ASSERT_EQ(Run({"2"}).status, 2);
  EXPECT_EQ(LogMessages(Log()),
            (std::vector<std::string>{"7 File Corrupted", "S0:0H", "2 Not on Path", "S0:0H"}));
}

}  // namespace
}  // namespace lb::scenario
