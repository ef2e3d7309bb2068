// FOLDBACK.DAT between runs: the record byte for byte as FOLDBACK writes it, a file left by an
// earlier run read back, and damaged and short files ending as a corrupted file without a
// crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/scenario/foldback_scenario.h"
#include "tests/scenario/snapshot.h"

namespace lb::scenario {
namespace {

using FoldbackFile = FoldbackMachine;

TEST_F(FoldbackFile, TheRecordByteForByte) {
  MakeDosDir("C:\\WORK");
  MakeDosDir("C:\\TEMP\\SUB");
  Cd("C:\\WORK");
  ASSERT_EQ(Run({"S"}).status, 0);
  EXPECT_EQ(StackBytes(), StackRecord({"C:\\WORK"}));
  Cd("C:\\TEMP\\SUB");
  ASSERT_EQ(Run({"S"}).status, 0);
  EXPECT_EQ(StackBytes(), StackRecord({"C:\\WORK", "C:\\TEMP\\SUB"}));
  // A root keeps its backslash.
  Cd("C:\\");
  ASSERT_EQ(Run({"S"}).status, 0);
  EXPECT_EQ(StackBytes(), StackRecord({"C:\\WORK", "C:\\TEMP\\SUB", "C:\\"}));

  // A level taken off is written as an empty one, nothing of its text left.
  ASSERT_EQ(Run({"2"}).status, 0);
  EXPECT_EQ(CurrentDir(), "C:\\TEMP\\SUB");
  EXPECT_EQ(StackBytes(), StackRecord({"C:\\WORK"}));
  EXPECT_EQ(StackAttributes(), "27");
}

TEST_F(FoldbackFile, AFileLeftByAnEarlierRunReadsBack) {
  MakeDosDir("C:\\TEMP");
  MakeDosDir("C:\\WORK");
  WriteFile(StackPath(), StackRecord({"C:\\TEMP", "C:\\WORK"}));

  ProcessResult r = Run({"R"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(CurrentDir(), "C:\\WORK");
  EXPECT_EQ(StackBytes(), StackRecord({"C:\\TEMP"}));
  EXPECT_EQ(StackAttributes(), "27");

  // Levels in plain text read the same.
  std::string plain = StackRecord({"C:\\TEMP", "C:\\WORK"});
  for (std::size_t at = 2; at < 2 + 7; ++at) plain[at] = char(std::uint8_t(plain[at]) - 128);
  WriteFile(StackPath(), plain);
  Lbdos({"cd", "C:\\"});
  r = Run({"1"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(CurrentDir(), "C:\\TEMP");
  EXPECT_FALSE(HasStack());
}

struct DamagedCase {
  std::string name;
  std::string file;
  std::vector<std::string> args;
  int status;
  std::vector<std::string> lines;
  std::string dir;
  std::optional<std::vector<std::string>> levels;  // nullopt: the file is gone
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
  *os << c.name;
}

const std::vector<std::string> kCorrupted = {kRule, "File Corrupted, Deleting <DIR> Data.", kRule,
                                             "ERROR: 7 ... File(s) Corrupted..."};

std::vector<DamagedCase> DamagedCases() {
  const std::string two = StackRecord({"C:\\TEMP", "C:\\WORK"});
  std::string count_ten = two;
  count_ten[0] = 10;
  std::string long_length = StackRecord({"C:\\TEMP"});
  long_length[1] = char(200);
  std::string zero_count = two;
  zero_count[0] = 0;
  return {
      {"count_beyond_nine", count_ten, {"S"}, 7, kCorrupted, "C:\\", std::nullopt},
      {"count_beyond_nine_in_the_prompt_mode", count_ten, {}, 7, kCorrupted, "C:\\", std::nullopt},
      {"empty_file_restore", "", {"R"}, 7, kCorrupted, "C:\\", std::nullopt},
      {"empty_file_save_starts_a_stack",
       "",
       {"S"},
       0,
       {"FOLDBACK -Save  Okay!  Drive and <DIR> Info Saved."},
       "C:\\",
       std::vector<std::string>{"C:\\"}},
      {"count_zero_original", zero_count, {"O"}, 7, kCorrupted, "C:\\", std::nullopt},
      {"count_only", std::string(1, '\2'), {"R"}, 7, kCorrupted, "C:\\", std::nullopt},
      // The newest level is cut off inside its text: it is unusable, the older one is kept.
      {"cut_inside_the_newest_level",
       two.substr(0, 80),
       {"1"},
       0,
       {"FOLDBACK -Specific Restore  Okay!  Drive and <DIR> Restored."},
       "C:\\TEMP",
       std::nullopt},
      {"cut_inside_the_newest_level_restored",
       two.substr(0, 80),
       {"R"},
       7,
       kCorrupted,
       "C:\\",
       std::nullopt},
      {"length_beyond_the_text_area", long_length, {"R"}, 7, kCorrupted, "C:\\", std::nullopt},
  };
}

class FoldbackDamagedFile : public FoldbackMachine,
                            public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(FoldbackDamagedFile, EndsAsTheRecordAllows) {
  const DamagedCase& c = GetParam();
  MakeDosDir("C:\\TEMP");
  MakeDosDir("C:\\WORK");
  WriteFile(StackPath(), c.file);
  ProcessResult r = Run(c.args, "Esc");
  EXPECT_EQ(r.status, c.status) << r.out << r.err;
  EXPECT_TRUE(HasLinesInOrder(r.out, c.lines)) << r.out;
  EXPECT_EQ(CurrentDir(), c.dir);
  EXPECT_EQ(Levels(), c.levels);
}

INSTANTIATE_TEST_SUITE_P(Files, FoldbackDamagedFile, ::testing::ValuesIn(DamagedCases()),
                         [](const auto& p) { return p.param.name; });

// A save whose record cannot be written (a directory holds the file's name) is no success: the
// batch file gets an ErrorLevel and stays where it was, and the prompt mode reports it.
TEST_F(FoldbackFile, ASaveThatCannotBeWrittenIsNoSuccess) {
  MakeDosDir("C:\\LB\\FOLDBACK.DAT");
  MakeDosDir("C:\\WORK");
  MakeDosDir("C:\\TEMP");
  Cd("C:\\WORK");
  ProcessResult r = Run({"S", "C:\\TEMP"});
  EXPECT_EQ(r.status, 98) << r.out;
  EXPECT_TRUE(HasLine(r.out, "ERROR: 98 ... Hardware Error...")) << r.out;
  EXPECT_FALSE(Contains(r.out, "Okay")) << r.out;
  EXPECT_EQ(CurrentDir(), "C:\\WORK");
  EXPECT_TRUE(Lines(Log()).at(2).starts_with("20 ")) << Log();

  const std::filesystem::path snaps = m.folder() / "snaps";
  r = Run({}, "\"s\" Enter Esc", {{"LB_SNAPSHOTS", snaps.string()}});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  const Snapshot report = ReadSnapshot(snaps, 2);
  const int top = report.RowWith(" Hit Any Key to Exit ");
  ASSERT_GE(top, 0);
  EXPECT_TRUE(
      Contains(report.rows[std::size_t(top) + 4], " FOLDBACK Prompt Mode  Save <DIR>  Function."));
  EXPECT_TRUE(Contains(report.rows[std::size_t(top) + 5],
                       " Cannot Perform Function. No Data Saved, Data Deleted, or <DIR> Error."));
  EXPECT_EQ(CurrentDir(), "C:\\WORK");
}

// FOLDBACK's directory on a write-protected diskette: FOLDBACK.DAT reads, but no change of it
// can be stored. Each operation that would change it ends as a hardware error with no success
// line, the caller where it was and the stack as it was; the prompt mode reports it.
class FoldbackProtectedFile : public FoldbackMachine,
                              public ::testing::WithParamInterface<std::vector<std::string>> {
 protected:
  void SetUp() override {
    FoldbackMachine::SetUp();
    Lbdos({"floppy", "A:", "insert"});
    Lbdos({"drive", "A:", "free", "100000"});  // the program link counts as the program's size
    Lbdos({"install", BinPath("foldback").string(), "A:\\FOLDBACK.EXE"});
    WriteFile(m.Drive('A') / "FOLDBACK.DAT", StackRecord({"C:\\TEMP", "C:\\LB"}));
    Lbdos({"floppy", "A:", "insert", "--protected"});
    Lbdos({"env", "set", "FOLDBACK", "A:\\"});
    MakeDosDir("C:\\WORK");
    MakeDosDir("C:\\TEMP");
    Cd("C:\\WORK");
  }
  std::string Record() const { return ReadFile(m.Drive('A') / "FOLDBACK.DAT"); }
  // FOLDBACK run from the diskette, its program directory.
  ProcessResult RunThere(const std::vector<std::string>& args, const std::string& keys = "",
                         const std::map<std::string, std::string>& env = {}) const {
    return Run(args, keys, env, "A:\\FOLDBACK.EXE");
  }
};
TEST_P(FoldbackProtectedFile, AChangeThatCannotBeStoredIsNoSuccess) {
  ProcessResult r = RunThere(GetParam());
  EXPECT_EQ(r.status, 98) << r.out << r.err;
  EXPECT_TRUE(HasLine(r.out, "ERROR: 98 ... Hardware Error...")) << r.out;
  EXPECT_FALSE(Contains(r.out, "Okay")) << r.out;
  EXPECT_EQ(CurrentDir(), "C:\\WORK");
  EXPECT_EQ(Record(), StackRecord({"C:\\TEMP", "C:\\LB"}));
}

INSTANTIATE_TEST_SUITE_P(
    Operations, FoldbackProtectedFile,
    ::testing::Values(std::vector<std::string>{"R"}, std::vector<std::string>{"O"},
                      std::vector<std::string>{"1"}, std::vector<std::string>{"2"},
                      std::vector<std::string>{"D"}, std::vector<std::string>{"S", "C:\\TEMP"}),
    [](const auto& p) { return p.param[0]; });

TEST_F(FoldbackProtectedFile, ThePromptModeReportsItAndKeepsTheStack) {
  const std::filesystem::path snaps = m.folder() / "snaps";
  // The newest restored, a key; the oldest, a key; delete, a key.
  ProcessResult r =
      RunThere({}, "\"r\" Enter \"o\" Enter \"d\" Enter Esc", {{"LB_SNAPSHOTS", snaps.string()}});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  for (int shot : {2, 4, 6}) {
    const Snapshot report = ReadSnapshot(snaps, shot);
    const int top = report.RowWith(" Hit Any Key to Exit ");
    ASSERT_GE(top, 0) << shot;
    EXPECT_TRUE(Contains(report.rows[std::size_t(top) + 5],
                         " Cannot Perform Function. No Data Saved, Data Deleted, or <DIR> Error."))
        << shot;
  }
  EXPECT_EQ(CurrentDir(), "C:\\WORK");
  EXPECT_EQ(Record(), StackRecord({"C:\\TEMP", "C:\\LB"}));
}

}  // namespace
}  // namespace lb::scenario
