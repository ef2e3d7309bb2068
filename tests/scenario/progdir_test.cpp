// The program directory lookup run the way a user or batch file runs a program: from its
// variable, from LBCFG, or found along PATH and recorded in the master environment, with the
// checks on the running copy and on the free space of the directory's drive.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/scenario.h"

namespace lb::scenario {
namespace {

// Runs LOCATOR.EXE on a machine made ready for each test, then checks its exit status, the
// NAME=value lines it prints and the environment it leaves behind. The fixture installs one copy
// in C:\UTIL and wraps the lbdos commands; a test sets variables, PATH or free space first, since
// the run reads them when it starts. Values turns the output into a map, and Env gives the
// variables as lines, so a snapshot taken before a run can be compared with one taken after it.
// Two parameterized fixtures drive the same helpers from tables of directory spellings and of disk
// space.
constexpr const char* kUtil = "C:\\UTIL\\LOCATOR.EXE";

class ProgDir : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(m.Lbdos({"init"}).status, 0);
    Install(kUtil);
    // Out of the way of the default drive's computed space.
    Lbdos({"drive", "C:", "free", "1000000"});
  }
  // The helpers that use ASSERT return void, as GoogleTest requires, and show the command's error
  // text when it fails.
  void Install(const std::string& dos_path) const {
    ProcessResult r = m.Lbdos({"install", BinPath("locator").string(), dos_path});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  void Lbdos(const std::vector<std::string>& args) const {
    ProcessResult r = m.Lbdos(args);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  void SetVar(const std::string& name, const std::string& value) const {
    Lbdos({"env", "set", name, value});
  }
  ProcessResult Run(const std::string& program, const std::vector<std::string>& args = {}) const {
    std::vector<std::string> a{"run", program};
    a.insert(a.end(), args.begin(), args.end());
    return m.Lbdos(a);
  }
  // The NAME= lines the run printed.
  static std::map<std::string, std::string> Values(const ProcessResult& r) {
    std::map<std::string, std::string> v;
    for (const std::string& line : Lines(r.out)) {
      std::size_t eq = line.find('=');
      if (eq != std::string::npos && eq > 0 && line.find(' ') == std::string::npos)
        v[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return v;
  }
  std::vector<std::string> Env() const { return Lines(m.Lbdos({"env"}).out); }
  bool EnvHas(const std::string& line) const {
    for (const std::string& l : Env())
      if (l == line) return true;
    return false;
  }
  ScenarioMachine m;
};

struct VariableCase {
  const char* name;
  std::string variable, value;
  std::string install;  // where the program is and is run from
  // The directory expected in the output, with its closing backslash.
  std::string home;
};
// GoogleTest finds this by argument lookup and prints the case's name in a failure message instead
// of its raw bytes.
void PrintTo(const VariableCase& c, std::ostream* os) {
  *os << c.name;
}

class ProgDirVariable : public ProgDir, public ::testing::WithParamInterface<VariableCase> {};

TEST_P(ProgDirVariable, NamesTheDirectory) {
  const VariableCase& c = GetParam();
  // SetUp has already put a copy at kUtil; cases with another path need a second one there, and
  // that is the one run.
  if (c.install != kUtil) Install(c.install);
  SetVar(c.variable, c.value);
  // Taken after SetVar, so that an equal list after the run shows the program itself wrote
  // nothing, not even LOCATOR when LBCFG supplied the directory.
  const std::vector<std::string> before = Env();
  ProcessResult r = Run(c.install);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  std::map<std::string, std::string> v = Values(r);
  EXPECT_EQ(v["HOMEDIR"], c.home) << r.out;
  EXPECT_EQ(v["EXEDIR"], c.home);
  EXPECT_EQ(v["LOGDIR"], c.home);
  EXPECT_EQ(v["FOUND"], "1");
  EXPECT_EQ(Env(), before);  // a variable that named the directory is left as it is
}

// The value may name the program file or its directory, in either case, with blanks around it.
// Components are cut to eight characters: UTILITIES has nine and becomes UTILITIE, so the program
// must be installed under the short name.
INSTANTIATE_TEST_SUITE_P(
    ProgDir, ProgDirVariable,
    ::testing::Values(
        VariableCase{"ExeNameInside", "LOCATOR", "C:\\UTIL\\LOCATOR.EXE", kUtil, "C:\\UTIL\\"},
        VariableCase{"LowerCase", "LOCATOR", "  c:\\util ", kUtil, "C:\\UTIL\\"},
        VariableCase{"TrailingBackslash", "LOCATOR", "C:\\UTIL\\", kUtil, "C:\\UTIL\\"},
        VariableCase{"LongComponents", "LOCATOR", "C:\\UTILITIES\\PATHS",
                     "C:\\UTILITIE\\PATHS\\LOCATOR.EXE", "C:\\UTILITIE\\PATHS\\"},
        VariableCase{"DriveRoot", "LOCATOR", "C:\\LOCATOR.EXE", "C:\\LOCATOR.EXE", "C:\\"},
        VariableCase{"SetWideVariable", "LBCFG", "c:\\util", kUtil, "C:\\UTIL\\"}),
    [](const ::testing::TestParamInfo<VariableCase>& param) { return param.param.name; });

// LBCFG is right here and the run still fails, so it is consulted only when the program's own
// variable does not exist.
TEST_F(ProgDir, WrongOwnVariableIsNotRescuedByLbcfg) {
  SetVar("LOCATOR", "C:\\DOS");
  SetVar("LBCFG", "C:\\UTIL");
  ProcessResult r = Run(kUtil);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(Contains(r.out, "Check LOCATOR Or LBCFG Value")) << r.out;
}

TEST_F(ProgDir, FoundAlongPathIsRecordedForTheNextRun) {
  SetVar("PATH", "C:\\DOS;C:\\UTIL");
  ProcessResult first = Run("LOCATOR.EXE");
  EXPECT_EQ(first.status, 0) << first.out << first.err;
  EXPECT_EQ(Values(first)["HOMEDIR"], "C:\\UTIL\\");
  EXPECT_TRUE(EnvHas("LOCATOR=C:\\UTIL\\")) << m.Lbdos({"env"}).out;

  // The next run no longer needs PATH: the variable names the directory.
  SetVar("PATH", "C:\\DOS");
  // The snapshot comes after PATH has lost C:\UTIL, so the second run can succeed only through the
  // recorded variable and must not rewrite it.
  const std::vector<std::string> before = Env();
  ProcessResult second = Run(kUtil);
  EXPECT_EQ(second.status, 0) << second.out;
  EXPECT_EQ(Values(second)["HOMEDIR"], "C:\\UTIL\\");
  EXPECT_EQ(Env(), before);
}

// PATH does not lead to C:\UTIL, so the current directory is the one place left. What gets
// recorded is the full directory, which stays valid after a later cd.
TEST_F(ProgDir, FoundInTheCurrentDirectoryOnly) {
  SetVar("PATH", "C:\\DOS");
  Lbdos({"cd", "C:\\UTIL"});
  ProcessResult r = Run("LOCATOR.EXE");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(Values(r)["HOMEDIR"], "C:\\UTIL\\");
  EXPECT_TRUE(EnvHas("LOCATOR=C:\\UTIL\\"));
}

// Starting the program by its full path does not help: with no variable set, its own location is
// not taken as the answer, and the run ends with 2.
TEST_F(ProgDir, NotFoundAlongPath) {
  SetVar("PATH", "C:\\DOS");
  ProcessResult r = Run(kUtil);
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_FALSE(Contains(r.out, "HOMEDIR=")) << r.out;
}

// The argument replaces LOCATOR as the name of the variable, both when the directory is recorded
// and when it is read back on the second run, where PATH no longer helps.
TEST_F(ProgDir, TheCompanionSharesTheVariableOfItsProgramWord) {
  SetVar("PATH", "C:\\UTIL");
  ProcessResult r = Run("LOCATOR.EXE", {"TRAILMAP"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(EnvHas("TRAILMAP=C:\\UTIL\\"));
  EXPECT_FALSE(Contains(m.Lbdos({"env"}).out, "LOCATOR="));

  SetVar("PATH", "C:\\DOS");
  EXPECT_EQ(Run(kUtil, {"TRAILMAP"}).status, 0);
}

// C:\UTIL does hold a copy, but not the one that is running, and that mismatch ends the run with
// 1.
TEST_F(ProgDir, ACopyStartedFromAnotherDirectory) {
  Install("C:\\OTHER\\LOCATOR.EXE");
  SetVar("LOCATOR", "C:\\UTIL");
  ProcessResult r = Run("C:\\OTHER\\LOCATOR.EXE");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_FALSE(Contains(r.out, "HOMEDIR=")) << r.out;
}

TEST_F(ProgDir, AMappedLetterOntoTheDirectoryIsTheSameCopy) {
  Lbdos({"drive", "X:", "map", "C:\\UTIL"});
  SetVar("LOCATOR", "C:\\UTIL");
  ProcessResult r = Run("X:\\LOCATOR.EXE");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  std::map<std::string, std::string> v = Values(r);
  EXPECT_EQ(v["HOMEDIR"], "C:\\UTIL\\");
  // HOMEDIR follows the variable while EXEDIR keeps the letter the copy was started from.
  EXPECT_EQ(v["EXEDIR"], "X:\\");

  // Such a copy returns before the free-space test, which the copy in the directory takes.
  Lbdos({"drive", "C:", "free", "4096"});
  EXPECT_EQ(Run("X:\\LOCATOR.EXE").status, 0);
  EXPECT_EQ(Run(kUtil).status, 22);
  // Space is given back so that the last run can fail only on where its copy is, not with 22.
  Lbdos({"drive", "C:", "free", "1000000"});

  // A letter mapped onto another drive explains nothing.
  Lbdos({"drive", "D:", "fixed"});
  Install("D:\\UTIL\\LOCATOR.EXE");
  Lbdos({"drive", "Y:", "map", "D:\\UTIL"});
  EXPECT_EQ(Run("Y:\\LOCATOR.EXE").status, 1);
}

struct SpaceCase {
  const char* name;
  int config_size;  // -1: no LBCFG.DAT
  long free;
  int status;
};
void PrintTo(const SpaceCase& c, std::ostream* os) {
  *os << c.name;
}

class ProgDirSpace : public ProgDir, public ::testing::WithParamInterface<SpaceCase> {};

// Fixed disks count free space in clusters of 4096 bytes.
TEST_P(ProgDirSpace, RoomForThreeCopiesOfTheConfigFile) {
  const SpaceCase& c = GetParam();
  // Minus one leaves the file out, while zero writes an empty one. If the empty file's size were
  // used, 1024 bytes would do and 12288 would pass; the expected 22 shows that 5120 is assumed
  // instead.
  if (c.config_size >= 0)
    WriteFile(m.Drive('C') / "UTIL" / "LBCFG.DAT", std::string(std::size_t(c.config_size), 'x'));
  Lbdos({"drive", "C:", "free", std::to_string(c.free)});
  SetVar("LOCATOR", "C:\\UTIL");
  ProcessResult r = Run(kUtil);
  EXPECT_EQ(r.status, c.status) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    ProgDir, ProgDirSpace,
    ::testing::Values(
        // 3 x 5120 + 1024 = 16384 without a file to measure
        SpaceCase{"NoConfigEnough", -1, 16384, 0}, SpaceCase{"NoConfigTooLittle", -1, 12288, 22},
        SpaceCase{"EmptyConfigCountsAsMissing", 0, 12288, 22},
        // 3 x 2000 + 1024 = 7024
        SpaceCase{"ConfigEnough", 2000, 8192, 0}, SpaceCase{"ConfigTooLittle", 2000, 4096, 22}),
    [](const ::testing::TestParamInfo<SpaceCase>& param) { return param.param.name; });

TEST_F(ProgDir, NoRoomForTheVariable) {
  Lbdos({"set", "envsize", "160"});
  for (const std::string& line : Env()) Lbdos({"env", "unset", line.substr(0, line.find('='))});
  SetVar("PATH", "C:\\UTIL");
  SetVar("FILL", std::string(130, 'f'));
  ProcessResult r = Run("LOCATOR.EXE");
  EXPECT_EQ(r.status, 21) << r.out;
  EXPECT_FALSE(Contains(m.Lbdos({"env"}).out, "LOCATOR=")) << m.Lbdos({"env"}).out;
}

}  // namespace
}  // namespace lb::scenario
