// TRAILMAP's command line fed odd input as batch files and people at a prompt give it: one-
// character sub-paths that are not drive letters, and paths too long for the 127 characters
// the program keeps, read from the master environment or from a hand-written TRAILMAP.DAT.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/scenario/trailmap_scenario.h"

namespace lb::scenario {
namespace {

struct OddCase {
  std::string name;
  std::string arg;
  std::string path_before;
  std::vector<std::string> lines;  // printed one after the other
  std::string path_after;
};

void PrintTo(const OddCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<OddCase> OneCharacterCases() {
  return {
      {"add_current_directory",
       "+.",
       "C:\\LB;C:\\DOS",
       {"SubPath . succssfully added", "Current Path is...", "C:\\LB;C:\\DOS;."},
       "C:\\LB;C:\\DOS;."},
      {"add_current_directory_already_there",
       "+.",
       "C:\\LB;.;C:\\DOS",
       {"SubPath . already on Current Path"},
       "C:\\LB;.;C:\\DOS"},
      {"remove_current_directory",
       "-.",
       "C:\\LB;.;C:\\DOS",
       {"SubPath . succssfully deleted", "Current Path is...", "C:\\LB;C:\\DOS"},
       "C:\\LB;C:\\DOS"},
      {"remove_root_of_current_drive",
       "-\\",
       "C:\\LB;\\;C:\\DOS",
       {"SubPath \\ succssfully deleted", "Current Path is...", "C:\\LB;C:\\DOS"},
       "C:\\LB;C:\\DOS"},
      {"remove_drive_letter_still_a_drive",
       "-c",
       "C:\\LB;C:\\;C:\\DOS",
       {"SubPath C:\\ succssfully deleted", "Current Path is...", "C:\\LB;C:\\DOS"},
       "C:\\LB;C:\\DOS"},
  };
}

class TrailmapOneCharacter : public TrailmapMachine,
                             public ::testing::WithParamInterface<OddCase> {};

TEST_P(TrailmapOneCharacter, NamesTheEntryAsTyped) {
  const OddCase& c = GetParam();
  SetPath(c.path_before);
  ProcessResult r = RunTrailmap({c.arg});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(HasLinesInOrder(r.out, c.lines)) << r.out;
  EXPECT_EQ(MasterPath(), c.path_after) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Options, TrailmapOneCharacter, ::testing::ValuesIn(OneCharacterCases()),
                         [](const auto& p) { return p.param.name; });

// 17 sub-paths of C:\D01 .. C:\D13 and four others: 118 characters.
std::string FullPath() {
  std::string p = "C:\\LB;C:\\DOS;C:\\UTIL;C:\\BIN";
  for (int i = 1; i <= 13; ++i) p += ";C:\\D" + std::string(i < 10 ? "0" : "") + std::to_string(i);
  return p;
}

class TrailmapLongPath : public TrailmapMachine {
 protected:
  void SetUp() override {
    TrailmapMachine::SetUp();
    for (const char* d : {"UTIL", "BIN", "BIN/L"}) MakeDir(d);
    for (int i = 1; i <= 13; ++i) MakeDir("D" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    ASSERT_EQ(FullPath().size(), 118u);
  }
};

// The 127th character is the C of a last sub-path, which alone would name the root of C:.
TEST_F(TrailmapLongPath, PathBeyondItsLengthLosesWholeSubPathsOnly) {
  SetPath(FullPath() + ";C:\\D1;C:\\BIN\\LONG");
  ProcessResult r = RunTrailmap({"-C:\\D20"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(HasLine(r.out, "Cannot remove C:\\D20, not on Current Path")) << r.out;
  EXPECT_EQ(MasterPath(), FullPath()) << r.out;
}

// The cut falls inside the last sub-path's name: C:\BIN\L exists, C:\BIN\LONG does not.
TEST_F(TrailmapLongPath, PathCutInsideANameDoesNotNameAnotherDirectory) {
  SetPath(FullPath() + ";C:\\BIN\\LONG");
  ProcessResult r = RunTrailmap({"-C:\\D20"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(MasterPath(), FullPath()) << r.out;
}

TEST_F(TrailmapLongPath, PathCutAtASeparatorKeepsEverySubPathBeforeIt) {
  const std::string exact = FullPath() + ";C:\\BIN\\L";
  ASSERT_EQ(exact.size(), 127u);
  SetPath(exact + ";C:\\UTIL");
  ProcessResult r = RunTrailmap({"-C:\\D20"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(MasterPath(), exact) << r.out;
}

TEST_F(TrailmapLongPath, HandWrittenStoreLineBeyondItsLengthLosesWholeSubPathsOnly) {
  WriteFile(m.Drive('C') / "LB" / "TRAILMAP.DAT",
            "c:\\dos\r\n" + FullPath() + ";C:\\D1;C:\\BIN\\LONG\r\nc:\\bin\nc:\\util\r\n\x1a");
  for (const auto& [arg, path] : std::vector<std::pair<std::string, std::string>>{
           {"P2", FullPath()}, {"P3", "C:\\BIN"}, {"P4", "C:\\UTIL"}, {"P1", "C:\\DOS"}}) {
    ProcessResult r = RunTrailmap({arg});
    EXPECT_EQ(r.status, 0) << arg << r.out << r.err;
    EXPECT_EQ(MasterPath(), path) << arg << r.out;
  }
}

class TrailmapStrict : public TrailmapMachine {
 protected:
  void SetUp() override {
    TrailmapMachine::SetUp();
    WriteFile(m.Drive('C') / "LB" / "LBCFG.DAT", "TRAILMAP\r\nFALSE\r\nFALSE\r\nFALSE\r\nEND\r\n");
  }
};

// Separators alone name no sub-path: nothing is added, and the run says so.
TEST_F(TrailmapStrict, SeparatorsAloneAreNoPathname) {
  SetPath("C:\\LB;C:\\DOS");
  for (const std::string arg : {"+;;;", "+;"}) {
    ProcessResult r = RunTrailmap({arg});
    EXPECT_EQ(r.status, 3) << arg << r.out << r.err;
    EXPECT_TRUE(HasLinesInOrder(r.out, {"Invalid Syntax... No Pathname provided...",
                                        "TRAILMAP.EXE " + arg, "...Program Aborted!"}))
        << r.out;
    EXPECT_FALSE(HasLine(r.out, "SubPath " + arg.substr(1) + " succssfully added")) << r.out;
    EXPECT_EQ(MasterPath(), "C:\\LB;C:\\DOS") << r.out;
  }
}

}  // namespace
}  // namespace lb::scenario
