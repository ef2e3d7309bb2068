// TRAILMAP's command-line mode run as a batch file would: one option on a fresh machine, the
// printed result lines, the ErrorLevel, and PATH in the master environment afterwards.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/scenario/trailmap_scenario.h"

namespace lb::scenario {
namespace {

// Only the exact "No Path" marks an empty slot: select paths 4, 6 and 7 hold other texts.
constexpr const char* kStore =
    "C:\\GONE;C:\\LOST\r\nNo Path\r\nC:\\DOS;C:\\UTIL\r\nNO PATH\r\nNo Path\r\n No Path\r\n"
    "no path\r\nC:\\LB;C:\\BIN\r\n";
// All three values are FALSE, FullProgramOnError among them, so an invalid option ends the run
// with status 3 instead of going on to the menus. The layout is the one the setup test reads back:
// section name, three values, END.
constexpr const char* kStrictConfig = "TRAILMAP\r\nFALSE\r\nFALSE\r\nFALSE\r\nEND\r\n";
constexpr const char* kPath = "C:\\LB;C:\\DOS";
// 65 characters: 3 for the drive and root, 56 for seven names of eight, 6 for the backslashes
// between them.
const std::string kLong =
    "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG";
// 40 characters. With ";" and kLong it makes a PATH of 106, which can still be set. Another ";"
// and the first 29 characters of kLong would make 136, which add_too_long expects to be refused.
const std::string kLongParent = "C:\\LB;C:\\DOS;C:\\UTIL;C:\\BIN;C:\\A;C:\\DOSX";
// An invalid option whose command line, program name included, is longer than 127
// characters: it wraps onto a second row.
const std::string kLongWord = "X" + std::string(119, 'Y');
// 13 + 120 + 2 = 135 characters. The case that uses it expects a first row of 80 and a second of
// 55, the second being 53 times Y and then " Z".
const std::string kLongLine = "TRAILMAP.EXE " + kLongWord + " Z";

// One run and what it must leave behind. The cases fill the fields by position, so a new field
// belongs at the end with a default, as keys has; put in between, it would shift the values after
// it.
struct CmdCase {
  std::string name;
  std::vector<std::string> args;
  std::optional<std::string> path_before;  // nullopt: PATH not set
  bool strict;                             // FullProgramOnError off in LBCFG.DAT
  std::vector<std::string> lines;          // printed one after the other
  int status;
  std::optional<std::string> path_after;  // nullopt: PATH removed
  // Key script for runs that reach a screen: the menus after a tolerated error, or the setup
  // questions. Runs that only print leave it empty.
  std::string keys = {};
};

// GoogleTest finds this by argument-dependent lookup and shows the case name in its messages;
// without it the struct would be dumped as raw bytes.
void PrintTo(const CmdCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<std::string> Invalid(const std::string& reason, const std::string& args) {
  return {"Invalid Syntax... " + reason + "...", "TRAILMAP.EXE " + args, "...Program Aborted!",
          kRule, "ERROR: 3 ... Command Line Option Error..."};
}

// Asking for help is not an error: these lines go with status 60 even under the strict
// configuration, where an invalid option gives 3.
const std::vector<std::string> kUsage = {
    kRule,
    "Syntax...",
    "TRAILMAP [option]",
    " c         -Configuration - TRAILMAP (TM) setup",
    " p0..8     -change Path to requested saved selectable PATH",
    "            0 or 8 - TrailMap (TM) will set Path to Default Path value",
    "            1 .. 7 - TrailMap (TM) will set Path matching Select Path value",
    " +Pathname -TRAILMAP (TM) will add Sub-Path(s) to Current Path",
    " -Pathname -TRAILMAP (TM) will remove Sub-Path from Current Path",
    kRule,
};

// The wording, spelling included, is part of what is checked. An empty path still expects the
// heading, followed by an empty line, while PATH itself is removed.
std::vector<std::string> Restored(const std::string& path) {
  return {"Path succssfully restored to...", path};
}

std::vector<CmdCase> Cases() {
  // Copies of the third and the eighth line of kStore; the eighth is the default path, reached by
  // both P0 and P8. Change them together with kStore.
  const std::string sel3 = "C:\\DOS;C:\\UTIL", def = "C:\\LB;C:\\BIN";
  return {
      {"P3", {"P3"}, kPath, false, Restored(sel3), 0, sel3},
      {"P03", {"P03"}, kPath, false, Restored(sel3), 0, sel3},
      {"P003", {"P003"}, kPath, false, Restored(sel3), 0, sel3},
      {"P_3_apart", {"P", "3"}, kPath, false, Restored(sel3), 0, sel3},
      {"P0", {"P0"}, kPath, false, Restored(def), 0, def},
      {"P8_same_path",
       {"P8"},
       def,
       false,
       {"Current Path and Requested Path are equal. No change required"},
       0,
       def},
      // Nothing stored under the id: PATH stays, the run reports why.
      {"P5_empty_select_path",
       {"P5"},
       kPath,
       true,
       Invalid("No Path stored under Path Id 5", "P5"),
       3,
       kPath},
      {"P5_empty_select_path_menus_follow",
       {"P5"},
       kPath,
       false,
       {"Invalid Syntax... No Path stored under Path Id 5...", "TRAILMAP.EXE P5",
        "...Full Program Invoked", kRule},
       0,
       kPath,
       "Esc"},
      // A stored path none of whose directories is left still empties PATH.
      {"P1_directories_gone", {"P1"}, kPath, false, Restored(""), 0, std::nullopt},
      // A line that is not exactly "No Path" is a path of that text: a directory that is not
      // there, so PATH is emptied as for any gone directory.
      {"P4_upper_case_no_path_is_a_path", {"P4"}, kPath, true, Restored(""), 0, std::nullopt},
      {"P6_no_path_after_a_blank_is_a_path", {"P6"}, kPath, true, Restored(""), 0, std::nullopt},
      {"P7_lower_case_no_path_is_a_path", {"P7"}, kPath, true, Restored(""), 0, std::nullopt},
      {"P9", {"P9"}, kPath, true, Invalid("Invalid Path Id given", "P9"), 3, kPath},
      {"P10", {"P10"}, kPath, true, Invalid("Invalid Path Id given", "P10"), 3, kPath},
      {"PX", {"PX"}, kPath, true, Invalid("Invalid Path Id given", "PX"), 3, kPath},
      {"bare_P", {"P"}, kPath, true, Invalid("No Path Id given", "P"), 3, kPath},
      {"add_drive_letter",
       {"+C"},
       kPath,
       false,
       {"SubPath C:\\ succssfully added", "Current Path is...", "C:\\LB;C:\\DOS;C:\\"},
       0,
       "C:\\LB;C:\\DOS;C:\\"},
      {"add_two",
       {"+C:\\UTIL;C:\\BIN"},
       kPath,
       false,
       {"SubPath C:\\UTIL;C:\\BIN succssfully added", "Current Path is...",
        "C:\\LB;C:\\DOS;C:\\UTIL;C:\\BIN"},
       0,
       "C:\\LB;C:\\DOS;C:\\UTIL;C:\\BIN"},
      {"add_two_with_long_names",
       {"+C:\\LONGNAMEDIR;C:\\BIN"},
       kPath,
       false,
       {"SubPath C:\\LONGNAME;C:\\BIN succssfully added", "Current Path is...",
        "C:\\LB;C:\\DOS;C:\\LONGNAME;C:\\BIN"},
       0,
       "C:\\LB;C:\\DOS;C:\\LONGNAME;C:\\BIN"},
      {"add_apart_lower_case",
       {"+", "c:\\util"},
       kPath,
       false,
       {"SubPath C:\\UTIL succssfully added", "Current Path is...", "C:\\LB;C:\\DOS;C:\\UTIL"},
       0,
       "C:\\LB;C:\\DOS;C:\\UTIL"},
      {"add_to_empty_path",
       {"+C:\\UTIL"},
       std::nullopt,
       false,
       {"SubPath C:\\UTIL succssfully added", "Current Path is...", "C:\\UTIL"},
       0,
       "C:\\UTIL"},
      {"add_already_there_other_case",
       {"+c:\\dos"},
       kPath,
       false,
       {"SubPath C:\\DOS already on Current Path"},
       0,
       kPath},
      {"add_already_there_trailing_backslash",
       {"+C:\\DOS\\"},
       kPath,
       false,
       {"SubPath C:\\DOS\\ already on Current Path"},
       0,
       kPath},
      // What is there already is dropped, the rest is added.
      {"add_one_there_one_new",
       {"+C:\\DOS;C:\\UTIL"},
       kPath,
       false,
       {"SubPath C:\\UTIL succssfully added", "Current Path is...", "C:\\LB;C:\\DOS;C:\\UTIL"},
       0,
       "C:\\LB;C:\\DOS;C:\\UTIL"},
      {"add_new_twice_and_one_there",
       {"+c:\\bin;C:\\LB\\;C:\\BIN;C:\\UTIL"},
       kPath,
       false,
       {"SubPath C:\\BIN;C:\\UTIL succssfully added", "Current Path is...",
        "C:\\LB;C:\\DOS;C:\\BIN;C:\\UTIL"},
       0,
       "C:\\LB;C:\\DOS;C:\\BIN;C:\\UTIL"},
      {"add_all_there",
       {"+C:\\LB;c:\\dos"},
       kPath,
       false,
       {"SubPath C:\\LB;C:\\DOS already on Current Path"},
       0,
       kPath},
      {"add_missing_directory",
       {"+C:\\NOWHERE"},
       kPath,
       true,
       Invalid("Invalid SubPath. Drive and/or Directory Does Not Exist", "+C:\\NOWHERE"),
       3,
       kPath},
      {"add_missing_and_duplicate",
       {"+C:\\NOWHERE;C:\\DOS"},
       kPath,
       true,
       Invalid("Path contains Invalid SubPath Data and Duplicate SubPaths", "+C:\\NOWHERE;C:\\DOS"),
       3,
       kPath},
      {"add_nothing", {"+"}, kPath, true, Invalid("No Pathname provided", "+"), 3, kPath},
      {"add_too_long",
       {"+" + kLong.substr(0, 29)},
       kLongParent + ";" + kLong,
       true,
       Invalid("Path Length overflow, unable to add SubPath", "+" + kLong.substr(0, 29)),
       3,
       kLongParent + ";" + kLong},
      {"remove_last",
       {"-C:\\DOS"},
       "C:\\A;C:\\DOSX;C:\\DOS",
       false,
       {"SubPath C:\\DOS succssfully deleted", "Current Path is...", "C:\\A;C:\\DOSX"},
       0,
       "C:\\A;C:\\DOSX"},
      {"remove_first_trailing_backslash",
       {"-c:\\a\\"},
       "C:\\A;C:\\DOSX;C:\\DOS",
       false,
       {"SubPath C:\\A succssfully deleted", "Current Path is...", "C:\\DOSX;C:\\DOS"},
       0,
       "C:\\DOSX;C:\\DOS"},
      {"remove_middle",
       {"-C:\\DOSX"},
       "C:\\A;C:\\DOSX;C:\\DOS",
       false,
       {"SubPath C:\\DOSX succssfully deleted", "Current Path is...", "C:\\A;C:\\DOS"},
       0,
       "C:\\A;C:\\DOS"},
      {"remove_prefix_is_not_an_entry",
       {"-C:\\DO"},
       "C:\\A;C:\\DOSX;C:\\DOS",
       false,
       {"Cannot remove C:\\DO, not on Current Path"},
       0,
       "C:\\A;C:\\DOSX;C:\\DOS"},
      {"remove_drive_letter_not_there",
       {"-C"},
       "C:\\A;C:\\DOSX;C:\\DOS",
       false,
       {"Cannot remove C:\\, not on Current Path"},
       0,
       "C:\\A;C:\\DOSX;C:\\DOS"},
      {"remove_drive_letter_there",
       {"-C"},
       "C:\\;C:\\DOS",
       false,
       {"SubPath C:\\ succssfully deleted", "Current Path is...", "C:\\DOS"},
       0,
       "C:\\DOS"},
      {"remove_only_entry",
       {"-C:\\DOS"},
       "C:\\DOS",
       false,
       {"SubPath C:\\DOS succssfully deleted", "Current Path is...", ""},
       0,
       std::nullopt},
      {"remove_from_empty_path",
       {"-C:\\DOS"},
       std::nullopt,
       false,
       {"Cannot remove C:\\DOS, not on Current Path"},
       0,
       std::nullopt},
      {"remove_nothing", {"-"}, kPath, true, Invalid("No Pathname provided", "-"), 3, kPath},
      {"invalid_letter_strict",
       {"X"},
       kPath,
       true,
       Invalid("No Option  or  Invalid Option  specified", "X"),
       3,
       kPath},
      {"invalid_letter_long_command_line_shown_whole",
       {kLongWord, "Z"},
       kPath,
       true,
       {"Invalid Syntax... No Option  or  Invalid Option  specified...", kLongLine.substr(0, 80),
        kLongLine.substr(80), "...Program Aborted!"},
       3,
       kPath},
      {"invalid_letter_menus_follow",
       {"X"},
       kPath,
       false,
       {"Invalid Syntax... No Option  or  Invalid Option  specified...", "TRAILMAP.EXE X",
        "...Full Program Invoked", kRule},
       0,
       kPath,
       "Esc"},
      {"invalid_path_id_menus_follow",
       {"P9"},
       kPath,
       false,
       {"Invalid Syntax... Invalid Path Id given...", "TRAILMAP.EXE P9", "...Full Program Invoked",
        kRule},
       0,
       kPath,
       "Esc"},
      {"question_mark", {"?"}, kPath, true, kUsage, 60, kPath},
      {"H", {"H"}, kPath, true, kUsage, 60, kPath},
      {"help_lower_case", {"help"}, kPath, true, kUsage, 60, kPath},
      {"setup_lower_case", {"c"}, kPath, false, {}, 0, kPath, "Enter Enter Enter"},
  };
}

class TrailmapCommandLine : public TrailmapMachine, public ::testing::WithParamInterface<CmdCase> {
 protected:
  void SetUp() override {
    // The override replaces the base version, so it is called explicitly, before the lines below
    // work on the machine.
    TrailmapMachine::SetUp();
    // Directories that the cases add, or expect to survive from a stored path, must exist.
    // LONGNAME is what LONGNAMEDIR becomes when cut to eight characters. GONE, LOST and NOWHERE
    // are left out on purpose: their cases depend on their absence.
    for (const char* dir : {"UTIL", "BIN", "A", "DOSX", "LONGNAME"}) MakeDir(dir);
    std::string nested;
    // nested keeps growing, so each pass makes one level below the last, down to the directory
    // kLong names.
    for (char c = 'A'; c <= 'G'; ++c) MakeDir(nested += std::string(8, c) + "/");
    WriteFile(m.Drive('C') / "LB" / "TRAILMAP.DAT", kStore);
    // As an earlier run recorded it, so the paths below need not hold C:\LB.
    ASSERT_EQ(m.Lbdos({"env", "set", "TRAILMAP", "C:\\LB\\"}).status, 0);
  }
};

TEST_P(TrailmapCommandLine, PrintsItsLinesAndLeavesPath) {
  const CmdCase& c = GetParam();
  // Must be in place before the run. Other cases keep the fixture's own configuration, under which
  // an invalid option leads on to the menus and, after Esc, to status 0.
  if (c.strict) WriteFile(m.Drive('C') / "LB" / "LBCFG.DAT", kStrictConfig);
  SetPath(c.path_before);

  ProcessResult r = RunTrailmap(c.args, c.keys);
  EXPECT_EQ(r.status, c.status) << r.out << r.err;
  // Only the setup case lists no lines; its status and PATH are still checked.
  if (!c.lines.empty()) {
    EXPECT_TRUE(HasLinesInOrder(r.out, c.lines)) << r.out;
  }
  // Compared as optionals, so a PATH that was removed (nullopt) differs from one set to an empty
  // text.
  EXPECT_EQ(MasterPath(), c.path_after) << r.out;
}

// GoogleTest calls Cases() after main has started, when the string and vector constants above are
// already built. The case names become test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Options, TrailmapCommandLine, ::testing::ValuesIn(Cases()),
                         [](const auto& p) { return p.param.name; });

TEST_F(TrailmapMachine, SetupOptionWritesTheSectionAndEndsWithZero) {
  // One key for each of the three questions: Y, n, Y come back as TRUE, FALSE, TRUE in the file,
  // in that order.
  ProcessResult r = RunTrailmap({"c"}, "\"YnY\"");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(ReadFile(m.Drive('C') / "LB" / "LBCFG.DAT"),
            "TRAILMAP\r\nTRUE\r\nFALSE\r\nTRUE\r\nEND\r\n");
}

TEST_F(TrailmapMachine, PathThatCannotBeWrittenEndsWithForty) {
  // Shrinks the environment, so that PATH fails for lack of room there and not for its own length:
  // 40 + 1 + 65 = 106 characters pass the length check.
  ASSERT_EQ(m.Lbdos({"set", "envsize", "160"}).status, 0);
  for (const char* d : {"UTIL", "BIN", "A", "DOSX"}) MakeDir(d);
  SetPath(kLongParent);
  std::string dir;
  // The added directory has to exist, or the run would end as an invalid subpath before it tried
  // to write PATH.
  for (char c = 'A'; c <= 'G'; ++c) MakeDir(dir += std::string(8, c) + "/");

  ProcessResult r = RunTrailmap({"+" + kLong});
  EXPECT_EQ(r.status, 40) << r.out << r.err;
  EXPECT_TRUE(HasLine(r.out, "ERROR: 40 ... Error Setting DOS Environment...")) << r.out;
  // The failed write must leave the old PATH whole, neither removed nor cut short.
  EXPECT_EQ(MasterPath(), kLongParent);
}

// Uses the plain machine, because the SetUp of TrailmapCommandLine already records TRAILMAP and
// would hide the difference.
TEST_F(TrailmapMachine, UsageComesBeforeTheProgramDirectoryIsLookedFor) {
  ProcessResult r = RunTrailmap({"?"});
  EXPECT_EQ(r.status, 60);
  EXPECT_EQ(MasterValue("TRAILMAP"), std::nullopt) << r.out;
  // A real option does look it up, and records it for the next runs.
  r = RunTrailmap({"+C:\\DOS"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(MasterValue("TRAILMAP"), "C:\\LB\\");
}

// Without a path store nothing is stored under any id: PATH stays as it is.
TEST_F(TrailmapMachine, PathOptionWithoutAPathStoreLeavesPath) {
  // Strict, so that each run ends with 3 and needs no keys to leave the menus.
  WriteFile(m.Drive('C') / "LB" / "LBCFG.DAT", kStrictConfig);
  SetPath(kPath);
  // Both ids of the default path and one select path.
  for (const char* id : {"0", "3", "8"}) {
    ProcessResult r = RunTrailmap({std::string("P") + id});
    EXPECT_EQ(r.status, 3) << r.out << r.err;
    EXPECT_TRUE(HasLinesInOrder(
        r.out, Invalid(std::string("No Path stored under Path Id ") + id, std::string("P") + id)))
        << r.out;
    EXPECT_EQ(MasterPath(), kPath) << id;
  }
}

// Run from D:, testing C:\ (added, and on PATH) leaves C:'s own current directory as it was.
TEST_F(TrailmapMachine, TestingAnotherDrivesRootKeepsItsCurrentDirectory) {
  ASSERT_EQ(m.Lbdos({"drive", "D:", "fixed"}).status, 0);
  MakeDir("UTIL");
  // The order matters: the first cd gives C: its own current directory, the second makes D: the
  // current drive. The other way round the run would start from C:.
  ASSERT_EQ(m.Lbdos({"cd", "C:\\UTIL"}).status, 0);
  ASSERT_EQ(m.Lbdos({"cd", "D:\\"}).status, 0);
  ProcessResult r = RunTrailmap({"+C:\\"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(MasterPath(), "C:\\LB;C:\\DOS;C:\\");
  const std::string shown = m.Lbdos({}).out;
  EXPECT_TRUE(Contains(shown, "C:  fixed disk, current C:\\UTIL")) << shown;
  EXPECT_TRUE(HasLine(shown, "Current      D:\\")) << shown;
}

TEST_F(TrailmapMachine, PathStoreIsProtectedAfterARun) {
  WriteFile(m.Drive('C') / "LB" / "TRAILMAP.DAT", kStore);
  ProcessResult r = RunTrailmap({"P3"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Contains(ReadFile(m.folder() / "machine.cfg"), "attr C:\\LB\\TRAILMAP.DAT 27"));
}

// A batch file's output piped into a reader that has gone (`| head -1`): the run goes on to its
// end, and PATH holds what it printed.
TEST_F(TrailmapMachine, ARunWhoseOutputNoOneReadsKeepsItsChange) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);  // every write to fds[1] now fails with a broken pipe
  // Both texts are built before the fork, so the child only passes on pointers to them.
  const std::string machine = m.folder().string();
  const std::string lbdos = BinPath("lbdos").string();
  // The read end is closed before this, since the child inherits every open descriptor and its own
  // copy would keep the pipe readable.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::execl(lbdos.c_str(), "lbdos", "--machine", machine.c_str(), "run", "C:\\LB\\TRAILMAP.EXE",
            "-C:\\DOS", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // False if a signal, such as SIGPIPE, ended the run. The exit code is not compared; a failed
  // exec shows up in the PATH check, as C:\DOS would still be there.
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(MasterPath(), "C:\\LB");
}

}  // namespace
}  // namespace lb::scenario
