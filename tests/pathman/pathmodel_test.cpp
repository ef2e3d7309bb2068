#include "pathman/pathmodel.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/guest.h"
#include "tests/pathman/pathman_fixture.h"

namespace lb::pathman::testing {
namespace {

constexpr std::string_view kStartPath = "C:\\LB;C:\\DOS";

// The master environment's PATH after NormalizePath: kept as it was, removed, or this text.
struct MasterAfter {
  enum { Unchanged, Removed, Written } kind;
  std::string text;
};
const MasterAfter kUnchanged{MasterAfter::Unchanged, {}};
const MasterAfter kRemoved{MasterAfter::Removed, {}};
MasterAfter Written(std::string text) {
  return {MasterAfter::Written, std::move(text)};
}

struct NormalizeCase {
  const char* name;
  std::string path;
  bool verify_floppies;
  bool defer;
  std::string active;  // ActivePath afterwards
  bool dup;
  bool invalid;
  int count;  // SubPathCount
  MasterAfter master;
};

void PrintTo(const NormalizeCase& c, std::ostream* os) {
  *os << c.name << ": " << c.path;
}

// Drive A: is an empty floppy drive; C:\DOS, C:\UTIL and C:\PROGRAMF exist, C:\TOOLS and
// C:\BIN do not. The master environment starts with PATH=C:\LB;C:\DOS.
const NormalizeCase kNormalizeCases[] = {
    {"DuplicateAndEmptySubPaths", "c:\\dos;;C:\\DOS\\;c:\\util", false, false, "C:\\DOS;C:\\UTIL",
     true, false, 2, Written("C:\\DOS;C:\\UTIL")},
    {"DriveWithoutRoot", "C:DOS", false, false, "C:\\DOS", false, false, 1, Written("C:\\DOS")},
    {"BareDrive", "C:", false, false, "C:\\", false, false, 1, Written("C:\\")},
    {"DriveRoot", "C:\\", false, false, "C:\\", false, false, 1, Written("C:\\")},
    {"LongComponentShortened", "C:\\PROGRAMFILES", false, false, "C:\\PROGRAMF", false, false, 1,
     Written("C:\\PROGRAMF")},
    // Neither exists, and a test would refuse the dot: they are kept untested.
    {"DotEntriesUntested", ".;..\\BIN;C:\\DOS", false, false, ".;..\\BIN;C:\\DOS", false, false, 3,
     Written(".;..\\BIN;C:\\DOS")},
    {"RootRelativeFormOnly", "\\TOOLS;\\A+B", false, false, "\\TOOLS", false, true, 1,
     Written("\\TOOLS")},
    // A test of the empty drive would fail, so keeping it shows it was not touched.
    {"FloppyUnverified", "a:\\x;C:\\DOS", false, false, "A:\\X;C:\\DOS", false, false, 2,
     Written("A:\\X;C:\\DOS")},
    {"FloppyVerified", "A:\\X;C:\\DOS", true, false, "C:\\DOS", false, true, 1, Written("C:\\DOS")},
    {"CompletedAfterDuplicateTest", "C:\\;C", false, false, "C:\\;C:\\", false, false, 2,
     Written("C:\\;C:\\")},
    {"CompletedFormIsCompared", "C;C:\\", false, false, "C:\\", true, false, 1, Written("C:\\")},
    // Shortened and stripped before the duplicate test.
    {"SameAfterShortening", "C:\\PROGRAMFILES;c:\\\\programf\\", false, false, "C:\\PROGRAMF", true,
     false, 1, Written("C:\\PROGRAMF")},
    // A dropped sub-path is no longer on the path: its repetition is tested, and fails, again.
    {"InvalidRepeatedIsNoDuplicate", "C:\\NOWHERE;C:\\DOS;C:\\NOWHERE", false, false, "C:\\DOS",
     false, true, 1, Written("C:\\DOS")},
    {"AllInvalid", "C:\\NOWHERE;Q:\\X;C:\\MY DIR", false, false, "", false, true, 0, kRemoved},
    {"Empty", "", false, false, "", false, false, 0, kRemoved},
    {"BlanksOnly", "   ", false, false, "", false, false, 0, kRemoved},
    {"DeferredClean", "c:\\dos;;C:\\DOS\\;c:\\util", false, true, "C:\\DOS;C:\\UTIL", true, false,
     2, kUnchanged},
    {"DeferredAllInvalid", "C:\\NOWHERE", false, true, "No Path", false, true, 0, kUnchanged},
    {"DeferredEmpty", "", false, true, "No Path", false, false, 0, kUnchanged},
};

class NormalizeExamples : public PathmanTest,
                          public ::testing::WithParamInterface<NormalizeCase> {};

TEST_P(NormalizeExamples, CleansAndWrites) {
  const NormalizeCase& c = GetParam();
  MakeDirs({"C:\\DOS", "C:\\UTIL", "C:\\PROGRAMF"});
  ASSERT_EQ(MasterPath(), std::string(kStartPath));
  VerifyFloppies = c.verify_floppies;
  DeferEnvWrite = c.defer;
  ActivePath = c.path;

  NormalizePath();

  EXPECT_EQ(ActivePath.str(), c.active);
  EXPECT_EQ(DupFound, c.dup);
  EXPECT_EQ(InvalidFound, c.invalid);
  EXPECT_EQ(SubPathCount, c.count);
  EXPECT_FALSE(DeferEnvWrite);
  switch (c.master.kind) {
    case MasterAfter::Unchanged:
      EXPECT_EQ(MasterPath(), std::string(kStartPath));
      break;
    case MasterAfter::Removed:
      EXPECT_EQ(MasterPath(), std::nullopt);
      break;
    case MasterAfter::Written:
      EXPECT_EQ(MasterPath(), c.master.text);
      break;
  }
  // The table and the counters describe the kept sub-paths.
  std::string joined;
  std::size_t longest = 0;
  for (int i = 1; i <= SubPathCount; ++i) {
    joined += (i > 1 ? ";" : "") + SubPathTable[std::size_t(i)].str();
    longest = std::max(longest, SubPathTable[std::size_t(i)].size());
  }
  if (SubPathCount > 0) {
    EXPECT_EQ(joined, ActivePath.str());
    EXPECT_EQ(PathLength, ActivePath.size());
  } else {
    EXPECT_EQ(PathLength, 0);
  }
  EXPECT_EQ(LongestSubPath, longest);
  EXPECT_EQ(SubPathTable[std::size_t(SubPathCount) + 1].str(), "");
}

INSTANTIATE_TEST_SUITE_P(PathModel, NormalizeExamples, ::testing::ValuesIn(kNormalizeCases),
                         [](const ::testing::TestParamInfo<NormalizeCase>& param) {
                           return std::string(param.param.name);
                         });

// "\A" .. "\Z", "\0" .. "\9": distinct two-character sub-paths that need only be well formed.
std::vector<std::string> RootNames(int count) {
  const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&'()-@_`{}~";
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(std::string("\\") + chars[std::size_t(i)]);
  return out;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string s;
  for (const std::string& p : parts) s += (s.empty() ? "" : ";") + p;
  return s;
}

class PathModelTest : public PathmanTest {};

// 44 sub-paths in 127 characters: C, \ and . and forty root names fill the 43 entries (C
// completed to C:\, exactly 127 characters joined); the 44th is then dropped untested, as an
// invalid one, unless it is a duplicate.
TEST_F(PathModelTest, SubPathsBeyondTheTableAreDropped) {
  struct Case {
    std::string last;
    bool dup;
    bool invalid;
  };
  const Case cases[] = {
      {"D", false, true},   // an existing drive, but no entry left for it
      {".", true, false},   // still recognised as a duplicate
      {"5", false, true},   // invalid anyway
      {"\\", true, false},  // duplicate of the third
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    StartMachine([](platform::MachineConfig& m) {
      m.drives[3].kind = platform::DriveKind::Fixed;
      m.drives[3].host = "drives/D";
    });
    MakeDirs({"D:\\"});
    std::vector<std::string> words = {"C", "\\", "."};
    std::vector<std::string> roots = RootNames(40);
    words.insert(words.end(), roots.begin(), roots.end());
    std::vector<std::string> kept = words;
    kept[0] = "C:\\";
    words.push_back(c.last);
    ASSERT_EQ(words.size(), 44u);
    ASSERT_EQ(Join(words).size(), 127u);

    ActivePath = Join(words);
    NormalizePath();

    EXPECT_EQ(SubPathCount, 43);
    EXPECT_EQ(DupFound, c.dup);
    EXPECT_EQ(InvalidFound, c.invalid);
    EXPECT_EQ(ActivePath.str(), Join(kept));
    EXPECT_EQ(PathLength, 127);
    EXPECT_EQ(SubPathTable[1].str(), "C:\\");
    EXPECT_EQ(SubPathTable[43].str(), roots.back());
    EXPECT_EQ(MasterPath(), Join(kept));
  }
}

// Completions can make the joined path longer than 127 characters: the sub-path that no longer
// fits is dropped whole rather than cut into the name of another directory.
TEST_F(PathModelTest, SubPathThatNoLongerFitsIsDroppedWhole) {
  MakeDirs({"C:\\UTIL", "C:\\UTILS"});
  std::vector<std::string> words;
  for (int i = 10; i < 34; ++i) words.push_back("\\D" + std::to_string(i));
  std::string front = Join(words);
  words.push_back("C:UTILS");
  ASSERT_EQ(Join(words).size(), 127u);

  ActivePath = Join(words);
  NormalizePath();

  EXPECT_EQ(ActivePath.str(), front);
  EXPECT_EQ(SubPathCount, 24);
  EXPECT_EQ(SubPathTable[25].str(), "");
  EXPECT_TRUE(InvalidFound);
  EXPECT_FALSE(DupFound);
  EXPECT_EQ(PathLength, front.size());
  EXPECT_EQ(MasterPath(), front);
}

// A single sub-path that completion takes past the limit leaves no path (a floppy entry, so
// only its form is tested).
TEST_F(PathModelTest, LoneSubPathPastTheLimitLeavesNoPath) {
  std::string word = "A:";
  while (word.size() < 127) word += word.size() % 2 ? "\\" : "X";
  word.back() = 'Y';
  ActivePath = word;
  DeferEnvWrite = true;
  NormalizePath();
  EXPECT_EQ(ActivePath.str(), "No Path");
  EXPECT_TRUE(InvalidFound);
  EXPECT_EQ(SubPathCount, 0);
}

TEST_F(PathModelTest, NoPathBranchLeavesTheTable) {
  MakeDirs({"C:\\DOS"});
  ActivePath = "C:\\DOS";
  NormalizePath();
  ASSERT_EQ(SubPathTable[1].str(), "C:\\DOS");
  ActivePath = "No Path";
  NormalizePath();
  EXPECT_EQ(SubPathTable[1].str(), "C:\\DOS");
  EXPECT_EQ(SubPathCount, 0);
  EXPECT_EQ(MasterPath(), std::nullopt);
  EXPECT_EQ(ActivePath.str(), "");
}

TEST_F(PathModelTest, ReadCutsAtTheWidthAndMeasuresFreeBytes) {
  std::string long_path(200, 'X');
  SetMasterPath(long_path);
  ReadActivePath();
  EXPECT_EQ(ActivePath.str(), long_path.substr(0, 127));
  EXPECT_EQ(EnvFreeBytes, common::EnvironmentFreeBytes(common::MasterEnvBlock));
  EXPECT_NE(common::MasterEnvBlock.Segment, 0);

  SetMasterPath("");
  ActivePath = "C:\\OLD";
  ReadActivePath();
  EXPECT_EQ(ActivePath.str(), "");
}

TEST_F(PathModelTest, WriteReadsBack) {
  ActivePath = "C:\\UTIL";
  WriteActivePath();
  EXPECT_EQ(MasterPath(), "C:\\UTIL");
  EXPECT_EQ(ActivePath.str(), "C:\\UTIL");
  std::int32_t free_before = EnvFreeBytes;

  ActivePath = "No Path";
  WriteActivePath();
  EXPECT_EQ(MasterPath(), std::nullopt);
  EXPECT_EQ(ActivePath.str(), "");
  EXPECT_EQ(EnvFreeBytes, free_before + std::int32_t(std::string("PATH=C:\\UTIL").size()) + 1);
}

// The main windows close before the error exit begins (its entry hook is its first step).
std::vector<std::string> exit_steps;
void RecordClose() {
  exit_steps.push_back("close");
}
void RecordEntry() {
  exit_steps.push_back("entry");
}

class PathModelFailure : public PathModelTest {
 protected:
  void SetUp() override {
    PathModelTest::SetUp();
    InstallRecorders();
  }
  // Again after a new machine, which resets the hooks.
  static void InstallRecorders() {
    exit_steps.clear();
    common::Hooks.CloseMainWindows = &RecordClose;
    common::Hooks.OnErrorExitEntry = &RecordEntry;
  }
  static void ExpectClosedFirst() {
    ASSERT_GE(exit_steps.size(), 2u);
    EXPECT_EQ(exit_steps[0], "close");
    EXPECT_EQ(exit_steps[1], "entry");
    exit_steps.clear();
  }
};

TEST_F(PathModelFailure, WriteRefusedForLackOfRoomEndsWith40) {
  StartMachine([](platform::MachineConfig& m) { m.env_size = 128; });
  InstallRecorders();
  ActivePath = std::string(127, 'X');
  EXPECT_EQ(Halted([] { WriteActivePath(); }), 40);
  ExpectClosedFirst();
  EXPECT_EQ(MasterPath(), std::string(kStartPath));
}

TEST_F(PathModelFailure, NoMasterEnvironmentEndsWith41) {
  platform::mem().Write(platform::Memory::Lin(0, 0xBA), "\0\0", 2);
  EXPECT_EQ(Halted([] { ReadActivePath(); }), 41);
  ExpectClosedFirst();
  ActivePath = "C:\\DOS";
  // Writing finds no block to write into.
  EXPECT_EQ(Halted([] { NormalizePath(); }), 40);
  ExpectClosedFirst();
}

TEST(PathModelText, FixDriveRoot) {
  const std::pair<std::string, std::string> cases[] =
      {
          {"C:", "C:\\"},     {"C:DOS", "C:\\DOS"},
          {"C:\\", "C:\\"},   {"C:\\DOS", "C:\\DOS"},
          {"C", "C"},         {"", ""},
          {"\\DOS", "\\DOS"}, {"DOS", "DOS"},
          {"1:X", "1:\\X"},  // the first character is not tested
      };
  for (const auto& [in, out] : cases) EXPECT_EQ(FixDriveRoot(in), out) << in;
}

TEST(PathModelText, RoomAndGrowth) {
  EnvFreeBytes = 10;
  EXPECT_TRUE(EnvHasRoom(9));
  EXPECT_FALSE(EnvHasRoom(10));
  EnvFreeBytes = -1;
  EXPECT_FALSE(EnvHasRoom(0));
  EnvFreeBytes = 0;

  ActivePath = "C:\\DOS";
  EXPECT_EQ(PathGrowth("C:\\DOS;C:\\UTIL"), 8);
  EXPECT_EQ(PathGrowth("C:\\X"), 0);
  EXPECT_EQ(PathGrowth("C:\\DOS"), 0);
  ActivePath = std::string_view();
}

}  // namespace
}  // namespace lb::pathman::testing
