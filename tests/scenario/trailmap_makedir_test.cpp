// TRAILMAP's make-directory command driven by key scripts on a fresh machine: the levels it
// creates, what it refuses at its prompt and why, the failures its menu item reports, and the
// current directory put back afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/scenario/trailmap_scenario.h"

namespace lb::scenario {
namespace {

constexpr const char* kFailure = "General Execution failure";

class TrailmapMakeDir : public TrailmapScreens {
 protected:
  void SetUp() override {
    TrailmapScreens::SetUp();
    ASSERT_EQ(m.Lbdos({"env", "set", "TRAILMAP", "C:\\LB\\"}).status, 0);
    // Started elsewhere than in the root, so that going back shows.
    ASSERT_EQ(m.Lbdos({"cd", "C:\\DOS"}).status, 0);
  }
  // The item by its hot key, `answer` typed at the prompt, then the rest.
  ProcessResult Make(const std::string& answer, const std::string& rest = "Esc") {
    std::string text = "\"";
    for (char c : answer) text += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return RunMenus("\"y\" " + text + "\" Enter " + rest);
  }
  bool IsDir(const std::string& relative) const {
    return std::filesystem::is_directory(m.Drive('C') / relative);
  }
};

TEST_F(TrailmapMakeDir, EveryMissingLevelIsCreatedAndTheStartDirectoryIsBack) {
  MakeDir("A");
  ProcessResult r = Make("c:\\a\\b\\c");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(IsDir("A/B/C"));
  EXPECT_EQ(ShotNumberWith(kFailure), 0);
  EXPECT_EQ(CurrentDir(), "C:\\DOS");
  // The prompt window and its field as it was asked.
  Snapshot s = Shot(2);
  EXPECT_TRUE(Contains(s.rows[8], " Make <DIR> ")) << s.rows[8];
  EXPECT_EQ(s.ColumnOf(10, "Please enter the Drive and Directory location to create . . ."), 3);
  EXPECT_EQ(s.ColumnOf(11, " :\\"), 3) << s.rows[11];
  EXPECT_EQ(s.Attr(11, 3), 0x0B);  // the field being edited, 75 columns of it shown
  EXPECT_EQ(s.Attr(11, 77), 0x0B);
}

TEST_F(TrailmapMakeDir, ALongNameIsCreatedInItsShortFormAndAnExistingTargetIsSuccess) {
  ProcessResult r = Make("C:\\LONGDIRECTORY\\SUB");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(IsDir("LONGDIRE/SUB"));
  EXPECT_FALSE(std::filesystem::exists(m.Drive('C') / "LONGDIRECTORY"));
  r = Make("C:\\LONGDIRE\\SUB");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(ShotNumberWith(kFailure), 0);
  // A drive alone names its root: there is nothing to create.
  r = Make("C:\\");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(ShotNumberWith(kFailure), 0);
  EXPECT_EQ(CurrentDir(), "C:\\DOS");
}

// A plain file named like a level counts as there: nothing is created for it, and the next
// level cannot be; a file in the last level's place is no directory to change into either.
TEST_F(TrailmapMakeDir, AFileInTheWayIsReportedAsAFailure) {
  MakeDir("A");
  WriteFile(m.Drive('C') / "A" / "B", "a file\r\n");
  ProcessResult r = Make("C:\\A\\B\\C", "\"x\" Esc");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_GT(ShotNumberWith(kFailure), 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(m.Drive('C') / "A" / "B"));
  // The work stopped at C:\A, which stays the current directory.
  EXPECT_EQ(CurrentDir(), "C:\\A");

  ASSERT_EQ(m.Lbdos({"cd", "C:\\DOS"}).status, 0);
  r = Make("C:\\A\\B", "\"x\" Esc");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_GT(ShotNumberWith(kFailure), 0);
}

struct Refusal {
  const char* name;
  const char* answer;
  const char* message;
};

void PrintTo(const Refusal& c, std::ostream* os) {
  *os << c.name;
}

class TrailmapMakeDirRefusals : public TrailmapMakeDir,
                                public ::testing::WithParamInterface<Refusal> {};

// The refusal under the field with its key prompt; a key, and the field is edited again,
// where Esc leaves without a failure box and without a directory.
TEST_P(TrailmapMakeDirRefusals, ShowTheirTextAndLeaveNothingMade) {
  const Refusal& c = GetParam();
  ProcessResult r = Make(c.answer, "\"x\" Esc Esc");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  Snapshot s = ShotWith(c.message);
  ASSERT_FALSE(s.rows.empty()) << c.message;
  EXPECT_EQ(s.RowWith(c.message), 12);
  EXPECT_EQ(s.ColumnOf(12, c.message), 80 / 2 - int(std::string(c.message).size()) / 2 + 1);
  EXPECT_GE(s.RowWith("Strike Any Key To Return To Editing."), 13);
  // Gone again once a key was struck, the answer still in the field.
  Snapshot next = Shot(ShotNumberWith(c.message) + 1);
  EXPECT_LT(next.RowWith(c.message), 0);
  EXPECT_GE(next.RowWith(" Make <DIR> "), 0);
  EXPECT_EQ(ShotNumberWith(kFailure), 0);
  EXPECT_EQ(CurrentDir(), "C:\\DOS");
  EXPECT_FALSE(IsDir("X"));
}

INSTANTIATE_TEST_SUITE_P(
    MakeDir, TrailmapMakeDirRefusals,
    ::testing::Values(Refusal{"Untouched", "",
                              "No Data Specified. Hit <ESC> to Exit without Changes."},
                      Refusal{"NoSuchDrive", "Q:\\X", "Drive specified does not exist."},
                      Refusal{"InvalidCharacter", "C:\\A.B",
                              "Invalid Drive and/or Directory Character(s) Specified."}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TrailmapMakeDir, EscAfterAValidAnswerCreatesNothing) {
  ProcessResult r = RunMenus(R"("y" "C:\\X\\Y" Esc Esc)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(IsDir("X"));
  EXPECT_EQ(ShotNumberWith(kFailure), 0);
  EXPECT_EQ(CurrentDir(), "C:\\DOS");
}

TEST_F(TrailmapMakeDir, OnAnotherDriveTheDefaultDriveAndDirectoryAreBack) {
  ASSERT_EQ(m.Lbdos({"floppy", "A:", "insert", "--blank"}).status, 0);
  ProcessResult r = Make("A:\\NEW\\SUB");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(std::filesystem::is_directory(m.Drive('A') / "NEW" / "SUB"));
  EXPECT_EQ(CurrentDir(), "C:\\DOS");
}

}  // namespace
}  // namespace lb::scenario
