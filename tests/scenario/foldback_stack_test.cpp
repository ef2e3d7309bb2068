// FOLDBACK's stack as batch files use it: runs in sequence on one machine, each checked for its
// ErrorLevel, its result lines, the current drive and directory it leaves, the levels in
// FOLDBACK.DAT and the file's attributes between runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/scenario/foldback_scenario.h"

namespace lb::scenario {
namespace {

using Levels = std::optional<std::vector<std::string>>;
// Levels() gives nullopt when FOLDBACK.DAT does not exist, so a step expecting this fails on a
// file that is still there with a count of zero.
const Levels kNoFile = std::nullopt;

// Steps are written as positional initialisers, so the order of the fields matters, and the ones
// with defaults stay last so that short steps can leave them out. Before the run a step changes
// directory, then removes `remove`, then writes `file`; everything else is checked after it.
struct Step {
  std::string cd;  // lbdos cd before the run; "" leaves the directory
  std::vector<std::string> args;
  int status;
  std::vector<std::string> lines;  // printed one after the other
  std::string dir;                 // the current drive and directory after the run
  Levels levels;                   // FOLDBACK.DAT's levels after the run
  // For refused runs. Equal levels alone would not show a change in the bytes after a text or in
  // the unused levels.
  bool unchanged = false;          // FOLDBACK.DAT byte for byte as before the run
  std::string remove = {};         // a directory removed before the run
  // Lets a case start from a record that a save refuses to make, such as one holding C:\DOS.OLD;
  // nullopt writes nothing and keeps the file the previous step left.
  Levels file = std::nullopt;      // FOLDBACK.DAT as an earlier FOLDBACK left it, before the run
};

struct StackCase {
  // Becomes part of the gtest name, so it must be unique and made of letters, digits and
  // underscores.
  std::string name;
  std::vector<Step> steps;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of StackCase;
// without it a failure would print the parameter as raw bytes.
void PrintTo(const StackCase& c, std::ostream* os) {
  *os << c.name;
}

const std::string kSaved = "FOLDBACK -Save  Okay!  Drive and <DIR> Info Saved.";
const std::string kRestored = "FOLDBACK -Restore  Okay!  Drive and <DIR> Restored.";
const std::string kNoData = "Cannot Restore <DIR>. No Data Saved, Data Deleted, or <DIR> Error.";
const std::string kCorrupted = "File Corrupted, Deleting <DIR> Data.";
const std::string kInvalidDir = "ERROR: 6 ... <Dir> Is No Longer Valid...";
const std::string kNothingToDo = "ERROR: 80 ... Nothing to do";
const std::string kRange =
    "ERROR: 96 ... Value Not In Accepted Range Or A Capacity Has Been Reached...";
const std::vector<std::string> kThanks = {kRule, "                 Thank You for using...",
                                          "                  Lanternbrook FoldBack (TM) "
                                          "Directory Return",
                                          kRule};

// The six lines of a successful run: a rule, the result line, then the four of kThanks, which
// opens with a rule of its own.
std::vector<std::string> Ok(const std::string& line) {
  std::vector<std::string> lines{kRule, line};
  lines.insert(lines.end(), kThanks.begin(), kThanks.end());
  return lines;
}

// Saves in each directory in turn, the levels growing with each.
std::vector<Step> SavesIn(const std::vector<std::string>& dirs,
                          std::vector<std::string> before = {}) {
  std::vector<Step> steps;
  for (const std::string& d : dirs) {
    // Added before the step is built, so the step expects the directory it saves as the newest
    // level: SavesIn({temp, work}) expects {temp} after the first run and {temp, work} after the
    // second.
    before.push_back(d);
    steps.push_back({d, {"S"}, 0, Ok(kSaved), d, before});
  }
  return steps;
}

std::vector<Step> Then(std::vector<Step> first, const std::vector<Step>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// Numbering starts at 1, like FOLDBACK's levels, so when Dirs("C:\\L", 5) is saved in order, C:\L3
// is level 3.
std::vector<std::string> Dirs(const std::string& stem, int n) {
  std::vector<std::string> dirs;
  for (int i = 1; i <= n; ++i) dirs.push_back(stem + std::to_string(i));
  return dirs;
}

// Each case is one test on a fresh machine, so a case that needs stored levels makes them itself,
// with SavesIn or a planted `file`. Its steps share the machine, so each must expect the levels
// and the directory the steps before it left.
std::vector<StackCase> Cases() {
  const std::string work = "C:\\WORK", temp = "C:\\TEMP", gone = "C:\\GONE", dotted = "C:\\DOS.OLD",
                    root = "C:\\", data = "D:\\DATA";
  // Nine levels fill the record, 1 + 9 * 75 = 676 bytes; five leave some on both sides of a level
  // in the middle.
  const std::vector<std::string> nine = Dirs("C:\\L", 9), five = Dirs("C:\\L", 5);
  // A restore takes its level and the newer ones off the stack: with C:\L1 to C:\L5 stored, "3"
  // goes to C:\L3 and leaves C:\L1 and C:\L2, while "O" goes to the oldest and so empties it. When
  // no level is left, the file itself must be gone. A dotted directory in the file ends
  // differently by command: "R" and "O" give 7 and delete the file, a level number gives 6, drops
  // that level and keeps the older one.
  return {
      {"nine_levels_then_a_save_is_refused",
       Then(SavesIn(nine),
            {{root,
              {"S"},
              96,
              {kRule, "Currently at Maximum <DIR> Storage, Save Ignored, Program Aborted!", kRule,
               kRange},
              root,
              nine,
              true}})},
      {"the_same_directory_saved_twice",
       {{work, {"S"}, 0, Ok(kSaved), work, std::vector<std::string>{work}},
        {"", {"S"}, 0, Ok(kSaved), work, std::vector<std::string>{work, work}}}},
      {"save_then_change_to_a_target_with_a_trailing_backslash",
       {{work, {"S", "C:\\TEMP\\"}, 0, Ok(kSaved), temp, std::vector<std::string>{work}}}},
      {"save_then_change_to_a_target",
       {{work, {"s", "c:\\temp"}, 0, Ok(kSaved), temp, std::vector<std::string>{work}}}},
      {"save_with_a_missing_target_stays",
       {{work, {"S", "C:\\MISSING"}, 0, Ok(kSaved), work, std::vector<std::string>{work}}}},
      {"save_then_change_to_the_root_of_another_drive",
       {{work, {"S", "D:\\"}, 0, Ok(kSaved), "D:\\", std::vector<std::string>{work}}}},
      // D: stands in D:\DATA: the root named, or the bare drive, is its root all the same.
      {"save_then_change_to_the_root_of_a_drive_standing_elsewhere",
       {{data, {"S"}, 0, Ok(kSaved), data, std::vector<std::string>{data}},
        {work, {"S", "D:\\"}, 0, Ok(kSaved), "D:\\", std::vector<std::string>{data, work}},
        {data, {"S", "d:"}, 0, Ok(kSaved), "D:\\", std::vector<std::string>{data, work, data}},
        {data,
         {"S", "C:\\"},
         0,
         Ok(kSaved),
         root,
         std::vector<std::string>{data, work, data, data}}}},
      {"restore_when_already_there_takes_the_level",
       Then(SavesIn({temp, work}),
            {{"",
              {"R"},
              80,
              {kRule, "FOLDBACK -Restore  Nothing to Do!  Drive and <DIR> Matches Saved Data.",
               kRule, kNothingToDo},
              work,
              std::vector<std::string>{temp}}})},
      {"restore_of_a_removed_directory",
       Then(SavesIn({gone}), {{root,
                               {"R"},
                               6,
                               {kRule, " C:\\GONE <DIR>", kInvalidDir},
                               root,
                               kNoFile,
                               false,
                               gone}})},
      // A save no longer stores a dotted directory; a file from before may still hold one.
      {"restore_of_a_dotted_directory_deletes_the_file",
       {{root,
         {"R"},
         7,
         {kRule, kCorrupted, kRule, "ERROR: 7 ... File(s) Corrupted..."},
         root,
         kNoFile,
         false,
         "",
         std::vector<std::string>{work, dotted}}}},
      {"original_restore_of_a_dotted_directory_deletes_the_file",
       {{root,
         {"O"},
         7,
         {kRule, kCorrupted, kRule, "ERROR: 7 ... File(s) Corrupted..."},
         root,
         kNoFile,
         false,
         "",
         std::vector<std::string>{dotted, work}}}},
      {"numbered_restore_of_a_dotted_directory_is_invalid",
       {{root,
         {"2"},
         6,
         {kRule, kInvalidDir},
         root,
         std::vector<std::string>{work},
         false,
         "",
         std::vector<std::string>{work, dotted}}}},
      // What a restore refuses is not saved: the good levels are kept, the file is unchanged.
      {"save_in_a_dotted_directory_is_refused",
       Then(SavesIn({work, temp}),
            {{dotted,
              {"S"},
              6,
              {kRule, " C:\\DOS.OLD <DIR>", kInvalidDir},
              dotted,
              std::vector<std::string>{work, temp},
              true},
             {dotted,
              {"S", "C:\\TEMP"},
              6,
              {kInvalidDir},
              dotted,
              std::vector<std::string>{work, temp},
              true},
             {root, {"R"}, 0, Ok(kRestored), temp, std::vector<std::string>{work}}})},
      {"save_in_a_dotted_directory_without_a_file_makes_none",
       {{dotted, {"S"}, 6, {kRule, " C:\\DOS.OLD <DIR>", kInvalidDir}, dotted, kNoFile}}},
      {"restoring_the_only_level_deletes_the_file_then_nothing_is_saved",
       Then(SavesIn({work}), {{root, {"R"}, 0, Ok(kRestored), work, kNoFile},
                              {"",
                               {"R"},
                               5,
                               {kRule, kNoData, kRule, "ERROR: 5 ... File(s) Lost Or Missing..."},
                               work,
                               kNoFile}})},
      {"level_three_of_five",
       Then(SavesIn(five),
            {{root,
              {"6"},
              96,
              {kRule, "Specified Restore Level has No Currently Stored <DIR> Information.",
               "There are Currently 5 Drive:\\Pathnames Stored. Program Aborted!", kRule, kRange},
              root,
              five,
              true},
             {"",
              {"3"},
              0,
              Ok("FOLDBACK -Specific Restore  Okay!  Drive and <DIR> Restored."),
              "C:\\L3",
              std::vector<std::string>{"C:\\L1", "C:\\L2"}}})},
      {"original_restore_empties_the_stack",
       Then(SavesIn(Dirs("C:\\L", 3)),
            {{root,
              {"O"},
              0,
              Ok("FOLDBACK -Original Restore  Okay!  Drive and <DIR> Restored."),
              "C:\\L1",
              kNoFile}})},
      {"delete_without_a_file",
       {{work,
         {"D"},
         80,
         {kRule, "FOLDBACK -Delete  Nothing To Do!  No Drive and <DIR> Saved.", kRule,
          kNothingToDo},
         work,
         kNoFile}}},
      {"delete",
       Then(SavesIn({work, temp}), {{root,
                                     {"D"},
                                     0,
                                     Ok("FOLDBACK -Delete  Okay!  Drive and <DIR> Info Deleted."),
                                     root,
                                     kNoFile}})},
      {"restore_to_another_drive_selects_it",
       Then(SavesIn({data}), {{work, {"R"}, 0, Ok(kRestored), data, kNoFile}})},
  };
}

// The testing::Test base comes through FoldbackMachine, so this adds WithParamInterface alone;
// TestWithParam would bring in a second Test base.
class FoldbackStack : public FoldbackMachine, public ::testing::WithParamInterface<StackCase> {};

TEST_P(FoldbackStack, RunsInSequence) {
  Lbdos({"drive", "D:", "fixed"});
  // Every case gets all the directories. C:\MISSING is not among them because
  // save_with_a_missing_target_stays needs it absent.
  for (const char* d : {"C:\\WORK", "C:\\TEMP", "C:\\GONE", "C:\\DOS.OLD", "D:\\DATA"})
    MakeDosDir(d);
  for (const std::string& d : Dirs("C:\\L", 9)) MakeDosDir(d);

  int n = 0;
  for (const Step& step : GetParam().steps) {
    // Names the failing step, counted from 1, such as "step 10: FOLDBACK S" for the save refused
    // after nine; args[0] is read only when there is one.
    SCOPED_TRACE("step " + std::to_string(++n) + ": FOLDBACK " +
                 (step.args.empty() ? "" : step.args[0]));
    if (!step.cd.empty()) Cd(step.cd);
    // Comes after the cd because the save step before it left the machine standing in C:\GONE.
    // std::filesystem::remove takes an empty directory and throws on one with contents.
    if (!step.remove.empty()) std::filesystem::remove(Host(step.remove));
    if (step.file) WriteFile(StackPath(), StackRecord(*step.file));
    // Read after the file is planted, so `unchanged` compares with what the run itself found; ""
    // when there is no file.
    const std::string before = StackBytes();

    ProcessResult r = Run(step.args);
    EXPECT_EQ(r.status, step.status) << r.out << r.err;
    EXPECT_TRUE(HasLinesInOrder(r.out, step.lines)) << r.out;
    EXPECT_EQ(CurrentDir(), step.dir);
    // Levels() here is the fixture's function that reads the file; inside the class it hides the
    // alias of the same name.
    EXPECT_EQ(Levels(), step.levels);
    if (step.unchanged) {
      EXPECT_EQ(StackBytes(), before);
    }
    // Between runs the file is read-only, hidden, system and archive.
    if (HasStack()) {
      // Hex 27 is 20 for archive, 4 for system, 2 for hidden and 1 for read-only.
      EXPECT_EQ(StackAttributes(), "27");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FoldbackStack, ::testing::ValuesIn(Cases()),
                         [](const auto& p) { return p.param.name; });

}  // namespace
}  // namespace lb::scenario
