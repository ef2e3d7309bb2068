// FOLDBACK's command line as batch files write it: the prefix characters, the words and digits
// that give the usage, a level digit, a second parameter, the usage without a program
// directory, the range lines and the view's lines, each with its ErrorLevel.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/scenario/foldback_scenario.h"

namespace lb::scenario {
namespace {

// The whole screen the usage prints, from its first rule to its last. The option table and the run
// without a program directory both compare with this one copy, so a change of the wording is made
// here once.
const std::vector<std::string> kUsage = {
    kRule,
    " FOLDBACK -option [Drive:\\Path]",
    "   Valid Directory Return Options are...",
    "   \"r\" or \"R\"  to Restore Drive and Directory from Stored Data",
    "   \"s\" or \"S\"  to Save Drive and Directory Data",
    "   \"d\" or \"D\"  to Delete Saved Drive and Directory Data",
    "   \"o\" or \"O\"  restore Original Saved Drive and Directory Data",
    "   \"p\" or \"P\"  to invoke Prompt or \"Ask Me\" Mode",
    "   \"v\" or \"V\"  to View Saved Drive and Directory Data",
    "    #  [1..9]  restore to #th Saved Drive and Directory Data",
    "   Drive:\\Path OPTIONAL Change <DIR> after a successful save operation",
    kRule,
    "                 Thank You for using...",
    "                  Lanternbrook FoldBack (TM) Directory Return",
    kRule,
};
const std::string kSaved = "FOLDBACK -Save  Okay!  Drive and <DIR> Info Saved.";

// One row of the option table: a command line and what must hold after it. Each row starts from
// five stored levels, C:\L1 the oldest and C:\L5 the newest.
struct OptionCase {
  std::string name;
  std::vector<std::string> args;
  int status;
  std::vector<std::string> lines;  // printed one after the other
  std::string dir;                 // the current directory after the run
  int levels;                      // stored levels after the run (five before it)
  // The key script for runs that wait for a key, such as the prompt mode and the view. The default
  // lets the other rows leave it out.
  std::string keys = {};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OptionCase. A failing row is then reported by its name instead of a dump of its bytes.
void PrintTo(const OptionCase& c, std::ostream* os) {
  *os << c.name;
}

// Usage rows share one outcome: ErrorLevel 60, the directory unchanged and the five levels still
// stored. The test body also takes 60 as the mark of a usage row.
OptionCase Usage(const std::string& name, const std::vector<std::string>& args) {
  return {name, args, 60, kUsage, "C:\\", 5};
}
OptionCase Saves(const std::string& name, const std::string& option) {
  return {name, {option}, 0, {kRule, kSaved}, "C:\\", 6};
}

// A restore to a level takes off that level and every newer one: "5" goes to C:\L5 and leaves 4,
// "-2" goes to C:\L2, drops levels 2 to 5 and leaves 1. "7" exceeds the five stored, so it ends
// with 96 and removes nothing. "10" and "19" must give the usage, not be read as level 1 by their
// first digit.
std::vector<OptionCase> Cases() {
  const std::string restored = "FOLDBACK -Specific Restore  Okay!  Drive and <DIR> Restored.";
  return {
      {"no_option_is_the_prompt_mode", {}, 0, {kRule}, "C:\\", 5, "Esc"},
      {"P_is_the_prompt_mode", {"P"}, 0, {kRule}, "C:\\", 5, "Esc"},
      {"p_with_a_directory", {"p", "C:\\L1"}, 0, {kRule}, "C:\\", 5, "Esc"},
      Saves("dash_s", "-s"),
      Saves("slash_S", "/S"),
      Saves("bang_s", "!s"),
      Saves("backslash_s", "\\s"),
      Saves("bar_S", "|S"),
      Saves("blank_padded", " s "),
      Usage("two_prefix_characters", {"--S"}),
      Usage("word_SAVE", {"SAVE"}),
      Usage("word_RESTORE", {"RESTORE"}),
      Usage("word_VIEW", {"VIEW"}),
      Usage("word_PROMPT", {"PROMPT"}),
      Usage("HELP", {"HELP"}),
      Usage("dash_HELP", {"-HELP"}),
      Usage("h", {"h"}),
      Usage("question_mark", {"?"}),
      Usage("slash_question_mark", {"/?"}),
      Usage("digit_0", {"0"}),
      Usage("number_10", {"10"}),
      Usage("number_19", {"19"}),
      Usage("unknown_letter", {"X"}),
      Usage("three_parameters", {"S", "C:\\L1", "X"}),
      {"digit_5_restores_level_5", {"5"}, 0, {kRule, restored}, "C:\\L5", 4},
      {"dash_digit_2", {"-2"}, 0, {kRule, restored}, "C:\\L2", 1},
      {"R_ignores_its_second_parameter",
       {"R", "C:\\X"},
       0,
       {kRule, "FOLDBACK -Restore  Okay!  Drive and <DIR> Restored."},
       "C:\\L5",
       4},
      {"digit_above_the_levels",
       {"7"},
       96,
       {kRule, "Specified Restore Level has No Currently Stored <DIR> Information.",
        "There are Currently 5 Drive:\\Pathnames Stored. Program Aborted!", kRule,
        "ERROR: 96 ... Value Not In Accepted Range Or A Capacity Has Been Reached..."},
       "C:\\",
       5},
      {"view",
       {"V"},
       0,
       {" Lanternbrook FoldBack (TM) Directory Return",
        "FOLDBACK -View Okay!  Drive and <DIR> Successfully Displayed.",
        "FOLDBACK -Function Completed Successfully!", kRule,
        "                 Thank You for using..."},
       "C:\\",
       5,
       "Enter"},
  };
}

// A fixture of its own, because GoogleTest does not let TEST_P and TEST_F share a suite and the
// tests further down use FoldbackMachine with TEST_F.
class FoldbackCommandLine : public FoldbackMachine,
                            public ::testing::WithParamInterface<OptionCase> {};

TEST_P(FoldbackCommandLine, Option) {
  const OptionCase& c = GetParam();
  std::vector<std::string> five;
  for (int i = 1; i <= 5; ++i) five.push_back("C:\\L" + std::to_string(i));
  // The directories must exist, since the restore rows change into them.
  for (const std::string& d : five) MakeDosDir(d);
  // The stack is written straight to the file, so a row does not depend on earlier saves having
  // worked.
  WriteFile(StackPath(), StackRecord(five));

  ProcessResult r = Run(c.args, c.keys);
  EXPECT_EQ(r.status, c.status) << r.out << r.err;
  EXPECT_TRUE(HasLinesInOrder(r.out, c.lines)) << r.out;
  // The other rows must not show the usage as well, which a check of the expected lines alone
  // would let pass.
  if (c.status != 60) {
    EXPECT_FALSE(Contains(r.out, "Valid Directory Return Options")) << r.out;
  }
  EXPECT_EQ(CurrentDir(), c.dir);
  // Stops the test here when there is no stack to read, as the next line dereferences the
  // optional.
  ASSERT_TRUE(Levels().has_value());
  EXPECT_EQ(Levels()->size(), std::size_t(c.levels));
}

// The row names become part of the test names, so each must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Options, FoldbackCommandLine, ::testing::ValuesIn(Cases()),
                         [](const auto& p) { return p.param.name; });

// Four levels kept of two: the count in the second range line.
TEST_F(FoldbackMachine, LevelFourWithTwoLevelsNamesTheCount) {
  MakeDosDir("C:\\L1");
  MakeDosDir("C:\\L2");
  WriteFile(StackPath(), StackRecord({"C:\\L1", "C:\\L2"}));
  ProcessResult r = Run({"4"});
  EXPECT_EQ(r.status, 96) << r.out;
  EXPECT_TRUE(HasLine(r.out, "There are Currently 2 Drive:\\Pathnames Stored. Program Aborted!"))
      << r.out;
  // Comparing the bytes shows more than a count would: the refused restore left both levels and
  // their order as they were.
  EXPECT_EQ(StackBytes(), StackRecord({"C:\\L1", "C:\\L2"}));
  // Logged: OutOfRange, by its number, and its status entry.
  const std::vector<std::string> log = Lines(Log());
  // An assertion rather than an expectation, because log[2] is read next and a shorter log would
  // be indexed past its end.
  ASSERT_EQ(log.size(), 8u) << Log();
  EXPECT_TRUE(log[2].starts_with("18 ")) << log[2];
}

// The usage comes before the program directory is looked for: a FOLDBACK= that names no copy
// of FOLDBACK stops every other option with ErrorLevel 1, but not "?".
TEST_F(FoldbackMachine, UsageWithoutAProgramDirectory) {
  Lbdos({"env", "set", "FOLDBACK", "C:\\NOWHERE\\"});
  ProcessResult usage = Run({"?"});
  EXPECT_EQ(usage.status, 60) << usage.out;
  EXPECT_TRUE(HasLinesInOrder(usage.out, kUsage)) << usage.out;

  ProcessResult save = Run({"S"});
  EXPECT_EQ(save.status, 1) << save.out;
  EXPECT_TRUE(
      HasLine(save.out, "ERROR: 1 ... DOS Environment Variable. Check FOLDBACK Or LBCFG Value..."))
      << save.out;
  // The save stopped before it created a stack file.
  EXPECT_FALSE(HasStack());
}

}  // namespace
}  // namespace lb::scenario
