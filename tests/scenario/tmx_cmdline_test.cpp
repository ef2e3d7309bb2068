// TMX's command line run as a batch file would: its own errors and usage, the options it shares
// with TRAILMAP run side by side with TRAILMAP's on machines set up alike, the reduced set-up
// screen, and the program directory it shares with TRAILMAP.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/scenario/tmx_scenario.h"

namespace lb::scenario {
namespace {

std::string Config(bool verify, bool full_program, bool mono) {
  auto v = [](bool b) { return b ? "TRUE\r\n" : "FALSE\r\n"; };
  return std::string("TRAILMAP\r\n") + v(verify) + v(full_program) + v(mono) + "END\r\n";
}

std::vector<std::string> Invalid(const std::string& reason, const std::string& command_line) {
  return {"Invalid Syntax... " + reason + "...", command_line, kRule,
          "ERROR: 3 ... Command Line Option Error...", kRule};
}

const std::vector<std::string> kUsage = {
    kRule,
    "Syntax...",
    "TMX [option]",
    " s         -Select path maintenance",
    " d         -Default path maintenance",
    " c         -Configuration - TRAILMAP (TM) setup",
    " p0..8     -change Path to requested saved selectable PATH",
    "            0 or 8 - TrailMap (TM) will set Path to Default Path value",
    "            1 .. 7 - TrailMap (TM) will set Path matching Select Path value",
    " +Pathname -TRAILMAP (TM) will add Sub-Path(s) to Current Path",
    " -Pathname -TRAILMAP (TM) will remove Sub-Path from Current Path",
    kRule,
};

class Tmx : public TmxMachine {
 protected:
  void SetUp() override {
    TmxMachine::SetUp();
    for (const char* dir : {"UTIL", "BIN"}) MakeDir(dir);
    WriteFile(Home("TRAILMAP.DAT"), kStore);
  }
};

TEST_F(Tmx, WithoutAnOptionItSaysSoAndEndsWithThree) {
  ProcessResult r = RunTmx({});
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_TRUE(
      HasLinesInOrder(r.out, Invalid("No Option  or  Invalid Option  specified", "TMX.EXE")))
      << r.out;
  // The run ended before the program directory was looked for.
  EXPECT_EQ(MasterValue("TRAILMAP"), std::nullopt);
}

// With FullProgramOnError on (its default, and as LBCFG.DAT says) an invalid option still ends
// the run: TMX has no menus to open.
TEST_F(Tmx, InvalidOptionEndsWithThreeWhateverFullProgramOnErrorSays) {
  for (bool configured : {false, true}) {
    SCOPED_TRACE(configured ? "LBCFG.DAT: full program on" : "no LBCFG.DAT");
    if (configured) WriteFile(Home("LBCFG.DAT"), Config(false, true, false));
    ProcessResult r = RunTmx({"x"});
    EXPECT_EQ(r.status, 3) << r.out << r.err;
    EXPECT_TRUE(
        HasLinesInOrder(r.out, Invalid("No Option  or  Invalid Option  specified", "TMX.EXE x")))
        << r.out;
    EXPECT_FALSE(Contains(r.out, "Full Program Invoked")) << r.out;
    EXPECT_FALSE(Contains(r.out, "Program Aborted")) << r.out;
    EXPECT_EQ(Shots(), 0) << "no screen waited for a key";
  }
  // A valid letter whose action fails ends the same way.
  ProcessResult r = RunTmx({"P9"});
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_TRUE(HasLinesInOrder(r.out, Invalid("Invalid Path Id given", "TMX.EXE P9"))) << r.out;
  EXPECT_EQ(MasterPath(), kPath);
}

TEST_F(Tmx, QuestionMarkAndHShowTheUsageAndEndWithSixty) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"?"}, {"h"}, {"H"}, {"help"}, {"/", "?"}}) {
    SCOPED_TRACE(args[0]);
    ProcessResult r = RunTmx(args);
    if (args[0] == "/") {
      // Only a first letter of the set counts.
      EXPECT_EQ(r.status, 3) << r.out;
      continue;
    }
    EXPECT_EQ(r.status, 60) << r.out << r.err;
    EXPECT_TRUE(HasLinesInOrder(r.out, kUsage)) << r.out;
    EXPECT_TRUE(Contains(r.out, std::string(kTmxTitle).substr(1, 40))) << r.out;
  }
}

// The shared options, each run by TRAILMAP and by TMX on a machine of its own set up alike
// (FullProgramOnError off, so TRAILMAP ends as TMX does): the same result lines, ErrorLevel,
// PATH and path store; only the program's name differs, and TMX has no "...Program Aborted!".
struct SharedCase {
  std::string name;
  std::vector<std::string> args;
  std::optional<std::string> path_before = kPath;
};
void PrintTo(const SharedCase& c, std::ostream* os) {
  *os << c.name;
}

class TmxAsTrailmap : public ::testing::TestWithParam<SharedCase> {
 protected:
  struct Outcome {
    int status;
    std::vector<std::string> lines;  // up to the closing rule, and the ERROR line after it
    std::optional<std::string> path;
    std::string store;
  };

  static Outcome Run(const std::string& exe, const SharedCase& c) {
    ScenarioMachine m;
    EXPECT_EQ(m.Lbdos({"init"}).status, 0);
    EXPECT_EQ(m.Lbdos(kFixedClock).status, 0);
    for (const char* dir : {"UTIL", "BIN", "A", "DOSX"})
      std::filesystem::create_directories(m.Drive('C') / dir);
    WriteFile(m.Drive('C') / "LB" / "TRAILMAP.DAT", kStore);
    WriteFile(m.Drive('C') / "LB" / "LBCFG.DAT", Config(false, false, false));
    EXPECT_EQ(c.path_before ? m.Lbdos({"env", "set", "PATH", *c.path_before}).status
                            : m.Lbdos({"env", "unset", "PATH"}).status,
              0);
    std::vector<std::string> a{"run", "C:\\LB\\" + exe};
    a.insert(a.end(), c.args.begin(), c.args.end());
    ProcessResult r = m.Lbdos(a);

    Outcome o{r.status, {}, std::nullopt, ReadFile(m.Drive('C') / "LB" / "TRAILMAP.DAT")};
    const std::vector<std::string> lines = Lines(r.out);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::string line = lines[i];
      if (line == kRule) {
        if (i + 1 < lines.size() && lines[i + 1].starts_with("ERROR: "))
          o.lines.push_back(lines[i + 1]);
        break;
      }
      if (line == "...Program Aborted!") continue;
      if (line.starts_with(exe + " ")) line = "<program>" + line.substr(exe.size());
      o.lines.push_back(line);
    }
    for (const std::string& line : Lines(m.Lbdos({"env"}).out))
      if (line.starts_with("PATH=")) o.path = line.substr(5);
    return o;
  }
};

TEST_P(TmxAsTrailmap, GivesTrailmapsResult) {
  const Outcome trailmap = Run("TRAILMAP.EXE", GetParam());
  const Outcome tmx = Run("TMX.EXE", GetParam());
  EXPECT_EQ(tmx.status, trailmap.status);
  EXPECT_EQ(tmx.lines, trailmap.lines);
  EXPECT_EQ(tmx.path, trailmap.path);
  EXPECT_EQ(tmx.store, trailmap.store);
  EXPECT_FALSE(trailmap.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Options, TmxAsTrailmap,
    ::testing::Values(
        SharedCase{"P3", {"P3"}}, SharedCase{"P003", {"P003"}}, SharedCase{"P_3_apart", {"P", "3"}},
        SharedCase{"p3_lower_case", {"p3"}}, SharedCase{"P0", {"P0"}},
        SharedCase{"P8_same_path", {"P8"}, "C:\\LB;C:\\BIN"},
        SharedCase{"P1_directories_gone", {"P1"}}, SharedCase{"P5_nothing_stored", {"P5"}},
        SharedCase{"P9", {"P9"}}, SharedCase{"PX", {"PX"}}, SharedCase{"bare_P", {"P"}},
        SharedCase{"add", {"+C:\\UTIL"}}, SharedCase{"add_two_apart", {"+", "c:\\util;C:\\BIN"}},
        SharedCase{"add_to_empty_path", {"+C:\\UTIL"}, std::nullopt},
        SharedCase{"add_already_there", {"+c:\\dos"}},
        SharedCase{"add_missing_directory", {"+C:\\NOWHERE"}}, SharedCase{"add_nothing", {"+"}},
        SharedCase{"remove", {"-C:\\DOS"}, "C:\\A;C:\\DOSX;C:\\DOS"},
        SharedCase{"remove_only_entry", {"-C:\\DOS"}, "C:\\DOS"},
        SharedCase{"remove_not_an_entry", {"-C:\\DO"}, "C:\\A;C:\\DOSX;C:\\DOS"},
        SharedCase{"remove_nothing", {"-"}}),
    [](const auto& p) { return p.param.name; });

// The set-up screen without the question on the menus after a command-line error: the two
// questions where TRAILMAP asks its first and third, FullProgramOnError written back as it was.
TEST_F(Tmx, SetupAsksTwoQuestionsAndKeepsFullProgramOnError) {
  for (bool full_program : {false, true}) {
    SCOPED_TRACE(full_program ? "full program on" : "full program off");
    WriteFile(Home("LBCFG.DAT"), "SLOTSPY\r\nTRUE\r\nEND\r\n" + Config(false, full_program, false));
    ProcessResult r = RunTmx({"c"}, "\"y\" \"y\"");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(ReadFile(Home("LBCFG.DAT")),
              "SLOTSPY\r\nTRUE\r\nEND\r\n" + Config(true, full_program, true));
    EXPECT_TRUE(std::filesystem::exists(Home("LBCFG.OLD")));

    ASSERT_EQ(Shots(), 2);
    const Snapshot second = Shot(2);
    EXPECT_TRUE(Contains(second.rows[0], kTmxTitle)) << second.rows[0];
    // Rows H/2 - 5 and H/2 + 5 (screen rows 8 and 18), column W/2 - 25 inside the window.
    EXPECT_TRUE(Contains(second.rows[7], "Verify All Paths including on Drives A: and B: ? "))
        << second.rows[7];
    EXPECT_EQ(second.rows[7].find("Verify"), second.rows[17].find("Execute")) << second.rows[17];
    EXPECT_TRUE(Contains(second.rows[17], "Execute TrailMap in Monographics (B&W) mode?  [N]"))
        << second.rows[17];
    for (const std::string& row : second.rows)
      EXPECT_FALSE(Contains(row, "Command Line Error")) << row;
  }
}

TEST_F(Tmx, SetupWithoutLbcfgWritesTheSectionWithTheDefault) {
  ProcessResult r = RunTmx({"C"}, "Enter Enter");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(ReadFile(Home("LBCFG.DAT")), Config(false, true, false));
}

// TMX uses TRAILMAP's variable and directory: started from that directory it finds it through
// the variable; without the variable it looks for its own file along PATH and records the
// directory as TRAILMAP's.
TEST_F(Tmx, FindsTrailmapsDirectoryThroughItsVariable) {
  ASSERT_EQ(m.Lbdos({"env", "set", "TRAILMAP", "C:\\LB"}).status, 0);
  ASSERT_EQ(m.Lbdos({"cd", "C:\\LB"}).status, 0);
  SetPath("C:\\DOS");
  ProcessResult r = RunTmx({"+C:\\UTIL"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(MasterPath(), "C:\\DOS;C:\\UTIL");
  EXPECT_EQ(MasterValue("TRAILMAP"), "C:\\LB");
  EXPECT_TRUE(Contains(ReadFile(m.folder() / "machine.cfg"), "attr C:\\LB\\TRAILMAP.DAT 27"));
}

TEST_F(Tmx, WithoutTheVariableItRecordsTheDirectoryAsTrailmaps) {
  ProcessResult r = RunTmx({"P3"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(MasterValue("TRAILMAP"), "C:\\LB\\");
  EXPECT_EQ(MasterValue("TMX"), std::nullopt);
  // TRAILMAP's next run finds its directory through what TMX recorded.
  ProcessResult t = RunTrailmap({"P0"});
  EXPECT_EQ(t.status, 0) << t.out << t.err;
  EXPECT_EQ(MasterPath(), "C:\\LB;C:\\BIN");
}

TEST_F(Tmx, TrailmapsDirectoryWithoutTmxEndsWithOne) {
  // The variable names a directory that holds TRAILMAP but no TMX.
  MakeDir("TM");
  std::filesystem::copy_file(Home("TRAILMAP.EXE"), m.Drive('C') / "TM" / "TRAILMAP.EXE");
  ASSERT_EQ(m.Lbdos({"env", "set", "TRAILMAP", "C:\\TM"}).status, 0);
  ProcessResult r = RunTmx({"P3"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_TRUE(
      HasLine(r.out, "ERROR: 1 ... DOS Environment Variable. Check TRAILMAP Or LBCFG Value..."))
      << r.out;
  EXPECT_EQ(MasterPath(), kPath);
}

}  // namespace
}  // namespace lb::scenario
