// TRAILMAP's batch-file PATH editing driven by key scripts on a fresh machine: which lines are
// PATH statements and how they are written back, the .BAK copy, the live PATH put back, the
// refusals and failures that leave the files as they were, and the next boot that runs the
// edited AUTOEXEC.BAT.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/scenario/trailmap_scenario.h"

namespace lb::scenario {
namespace {

constexpr const char* kPath = "C:\\LB;C:\\DOS";
constexpr const char* kAutoexec = "C:\\AUTOEXEC.BAT";

// A text typed as key-script text (quotes and backslashes escaped).
std::string Text(const std::string& s) {
  std::string item = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') item += '\\';
    item += c;
  }
  return item + "\"";
}

class TrailmapBatch : public TrailmapScreens {
 protected:
  void SetUp() override {
    TrailmapScreens::SetUp();
    MakeDir("UTIL");
    ASSERT_EQ(m.Lbdos({"env", "set", "TRAILMAP", "C:\\LB\\"}).status, 0);
    SetPath(kPath);
  }

  std::optional<std::string> Read(const std::string& dos_path) const {
    if (!std::filesystem::exists(HostFile(dos_path))) return std::nullopt;
    return ReadFile(HostFile(dos_path));
  }
  static std::string WithExtension(const std::string& dos_path, const std::string& ext) {
    return dos_path.substr(0, dos_path.rfind('.')) + "." + ext;
  }

  // The batch menu item from the main menu, `prompt` at its file-name prompt (Enter takes the
  // offered name), then `menus`, and the main menu left with Esc.
  ProcessResult EditBatch(const std::string& prompt, const std::string& menus) {
    return RunMenus("\"e\" " + prompt + " " + menus + " Esc");
  }
};

// The keys that put `name` in place of the offered name and take it.
std::string Named(const std::string& name) {
  return "Home Ctrl-End " + Text(name) + " Enter";
}

struct BatchCase {
  const char* name;
  std::string edited;  // the batch file the edit works on, written with `before`
  std::string before;
  std::string prompt;  // the keys at the file-name prompt
  std::string menus;   // the keys of the batch menus, each left with Esc
  // <114> stands for a path of 114 characters whose sub-paths exist.
  std::optional<std::string> after;  // nullopt: untouched, and no .BAK made
  std::string other = {};            // a file of the typed name that is not the batch file
};

void PrintTo(const BatchCase& c, std::ostream* os) {
  *os << c.name;
}

class TrailmapBatchCases : public TrailmapBatch, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(TrailmapBatchCases, TheFileAndItsBakAsTheEditLeavesThem) {
  BatchCase c = GetParam();
  for (std::string* text : {&c.before, c.after ? &*c.after : nullptr}) {
    const std::size_t at = text ? text->find("<114>") : std::string::npos;
    if (at != std::string::npos) text->replace(at, 5, MakePathOfLength(114));
  }
  WriteDosFile(c.edited, c.before);
  const std::string other_text = "PATH=C:\\LB\r\n";
  if (!c.other.empty()) WriteDosFile(c.other, other_text);

  ProcessResult r = EditBatch(c.prompt, c.menus);
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  EXPECT_EQ(Read(c.edited), c.after.value_or(c.before));
  EXPECT_EQ(Read(WithExtension(c.edited, "BAK")),
            c.after ? std::optional<std::string>(c.before) : std::nullopt);
  EXPECT_FALSE(Read(WithExtension(c.edited, "$$$"))) << "the work file is gone";
  if (!c.other.empty()) {
    EXPECT_EQ(Read(c.other), other_text);
  }
  // The live PATH is the one active before the edit.
  EXPECT_EQ(MasterPath(), kPath);
}

INSTANTIATE_TEST_SUITE_P(
    Batch, TrailmapBatchCases,
    ::testing::Values(
        BatchCase{"EscAtThePrompt", kAutoexec, "SET PATH=C:\\DOS\r\n", "Esc", "", std::nullopt},
        BatchCase{"AnotherExtensionEditsTheBatFile", "C:\\CONFIG.BAT", "PATH=c:\\dos\r\n",
                  Named("C:\\CONFIG.SYS"), "Esc", "PATH=C:\\DOS\r\n", "C:\\CONFIG.SYS"},
        BatchCase{"NoExtensionGetsBat", "C:\\UTIL\\MYPATHS.BAT", "SET PATH=C:\\UTIL\r\n",
                  Named("c:\\util\\mypaths"), "Esc", "PATH=C:\\UTIL\r\n"},
        BatchCase{"LongNamesInEightDotThreeForm", "C:\\UTIL\\STARTUPF.BAT", "PATH=C:\\UTIL\r\n",
                  Named("C:\\UTILITIES\\..\\UTIL\\STARTUPFILE.CMD"), "Esc", "PATH=C:\\UTIL\r\n"},
        BatchCase{"LowerCaseSetWithBlanksRoundTheEquals", kAutoexec,
                  "@echo off\r\nset path = c:\\lb;c:\\dos\r\nprompt $p$g\r\n", "Enter", "Esc",
                  "@echo off\r\nPATH=C:\\LB;C:\\DOS\r\nprompt $p$g\r\n"},
        BatchCase{"EachFormOfTheStatement", kAutoexec,
                  "PATH=C:\\DOS\r\nSET PATH=C:\\DOS\r\nPATH =C:\\DOS\r\nSET PATH = C:\\DOS\r\n",
                  "Enter", "Esc Esc Esc Esc",
                  "PATH=C:\\DOS\r\nPATH=C:\\DOS\r\nPATH=C:\\DOS\r\nPATH=C:\\DOS\r\n"},
        BatchCase{"MissingSubPathsAndDuplicatesDropped", kAutoexec,
                  "PATH=C:\\LB;C:\\NOWHERE;c:\\lb\\;Q:\\DOS;C:\\DOS\r\n", "Enter", "Esc",
                  "PATH=C:\\LB;C:\\DOS\r\n"},
        // The first statement's path gets C:\UTIL; the second starts from its own path.
        BatchCase{"TwoStatementsTwoBatchMenus", kAutoexec,
                  "PATH=C:\\DOS\r\nECHO between\r\nSET PATH=C:\\LB\r\n", "Enter",
                  R"("a" "C:\\UTIL" Enter Esc Esc)",
                  "PATH=C:\\DOS;C:\\UTIL\r\nECHO between\r\nPATH=C:\\LB\r\n"},
        // The line is cut at 127 characters, and only whole sub-paths are kept: the plain cut
        // would leave C:\ of C:\UTIL, which exists.
        BatchCase{"AValueOverTheLimitKeepsTheWholeSubPathsThatFit", kAutoexec,
                  "SET PATH=<114>;C:\\UTIL;C:\\DOS\r\n", "Enter", "Esc", "PATH=<114>\r\n"},
        // Blanks after the statement are trimmed before the cut: they cost no sub-path.
        BatchCase{"TrailingBlanksBeyondTheLimitCostNoSubPath", kAutoexec,
                  "PATH=C:\\DOS;C:\\UTIL" + std::string(120, ' ') + "\r\n", "Enter", "Esc",
                  "PATH=C:\\DOS;C:\\UTIL\r\n"},
        // F3 in the delete pick list leaves no path.
        BatchCase{"AnEmptiedPathIsWrittenAsPathEquals", kAutoexec, "PATH=C:\\DOS;C:\\LB\r\n",
                  "Enter", "\"d\" F3 Esc", "PATH=\r\n"},
        // Only the four forms from the first character are statements; every line ends CR LF.
        BatchCase{"OtherLinesUntouchedEveryLineEndedCrLf", kAutoexec,
                  "rem Keep Me  \n\tpath c:\\x\nPATH C:\\LB\n  PATH=C:\\LB\nPATHS=X\n"
                  "SETPATH=X\nPATH=C:\\DOS\nEcho Last \x01",
                  "Enter", "Esc",
                  "rem Keep Me  \r\n\tpath c:\\x\r\nPATH C:\\LB\r\n  PATH=C:\\LB\r\nPATHS=X\r\n"
                  "SETPATH=X\r\nPATH=C:\\DOS\r\nEcho Last \x01\r\n"},
        // A line longer than a line the program reads otherwise is copied whole.
        BatchCase{"ALongLineCopiedWhole", kAutoexec,
                  "REM " + std::string(300, 'x') + "\r\nPATH=C:\\DOS\r\n", "Enter", "Esc",
                  "REM " + std::string(300, 'x') + "\r\nPATH=C:\\DOS\r\n"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TrailmapBatch, TheBatchMenuShowsItsMarkerAndTheMainMenuIsBackAfterIt) {
  WriteDosFile(kAutoexec, "PATH=C:\\DOS\r\n");
  ProcessResult r = EditBatch("Enter", "Esc");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // The prompt with the offered name, on the framed window's middle row.
  Snapshot prompt = ShotWith("Edit File : C:\\AUTOEXEC.BAT");
  ASSERT_FALSE(prompt.rows.empty());
  EXPECT_TRUE(Contains(prompt.rows[9], " Pathname\\Filename to Edit ")) << prompt.rows[9];
  EXPECT_EQ(prompt.ColumnOf(11, "Edit File : "), 3);
  // The batch menu: its items, the marker in F4h at the backdrop's first row.
  const int n = ShotNumberWith("Use current Path");
  ASSERT_GT(n, 0);
  Snapshot batch = Shot(n);
  const int col = batch.ColumnOf(1, " EDITTING BATFILE PATH ");
  EXPECT_EQ(col, 2 + 78 - 24 - 1) << batch.rows[1];  // window column R - 24, R = 78
  EXPECT_EQ(batch.Attr(1, col), 0xF4);
  EXPECT_GE(batch.RowWith("Original Batfile Path"), 0);
  EXPECT_LT(batch.RowWith("Edit batfile path"), 0);
  // Back in the main menu, the marker's place shaded again.
  Snapshot after = Shot(ShotCount());
  EXPECT_GE(after.RowWith("Edit batfile path"), 0);
  std::string shade;
  for (int i = 0; i < 23; ++i) shade += "\u2591";
  EXPECT_EQ(after.At(1, col, 23), shade);
  EXPECT_EQ(after.Attr(1, col), 0x07);
}

TEST_F(TrailmapBatch, AFileWithoutAStatementIsCopiedAndSaysSo) {
  const std::string text = "@ECHO OFF\r\nPATH C:\\DOS\r\n";
  WriteDosFile(kAutoexec, text);
  ProcessResult r = EditBatch("Enter", "\"x\"");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  Snapshot box = ShotWith("No Path statement found in file.");
  ASSERT_FALSE(box.rows.empty());
  EXPECT_TRUE(Contains(box.rows[9], " Edit Error ")) << box.rows[9];
  EXPECT_TRUE(Contains(box.rows[11], "No Path statement found in file.")) << box.rows[11];
  EXPECT_TRUE(Contains(box.rows[13], "Strike any key")) << box.rows[13];
  EXPECT_EQ(Read(kAutoexec), text);
  EXPECT_EQ(Read("C:\\AUTOEXEC.BAK"), text);
}

TEST_F(TrailmapBatch, AMissingFileIsWarnedAboutAndNothingIsMade) {
  ProcessResult r = EditBatch(Named("C:\\UTIL\\NONE"), "\"x\"");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  Snapshot box = ShotWith("WARNING...");
  ASSERT_FALSE(box.rows.empty());
  EXPECT_GE(box.RowWith("locate file     NONE.BAT  on your  System Search"), 0);
  EXPECT_FALSE(Read("C:\\UTIL\\NONE.BAT"));
  EXPECT_FALSE(Read("C:\\UTIL\\NONE.BAK"));
  EXPECT_FALSE(Read("C:\\UTIL\\NONE.$$$"));
}

TEST_F(TrailmapBatch, ASecondEditReplacesTheBakWithTheFirstEditsResult) {
  const std::string first = "PATH=C:\\DOS\r\n";
  WriteDosFile(kAutoexec, first);
  ASSERT_EQ(EditBatch("Enter", R"("a" "C:\\UTIL" Enter Esc)").status, 0);
  const std::string second = "PATH=C:\\DOS;C:\\UTIL\r\n";
  EXPECT_EQ(Read(kAutoexec), second);
  EXPECT_EQ(Read("C:\\AUTOEXEC.BAK"), first);
  ASSERT_EQ(EditBatch("Enter", R"("d" Enter Esc)").status, 0);  // C:\DOS picked first
  EXPECT_EQ(Read(kAutoexec), "PATH=C:\\UTIL\r\n");
  EXPECT_EQ(Read("C:\\AUTOEXEC.BAK"), second);
}

// A file with the work file's name is the user's: the edit writes under a free name and leaves
// nothing of its own behind, also when the rewrite fails (a full diskette).
TEST_F(TrailmapBatch, AFileOfTheWorkFilesNameIsKept) {
  ASSERT_EQ(m.Lbdos({"floppy", "A:", "insert", "--blank"}).status, 0);
  const std::string mine = "my own notes\r\n";
  WriteDosFile("A:\\T3.$$$", mine);
  WriteDosFile("A:\\T3.$01", mine);
  WriteDosFile("A:\\T3.BAT", "PATH=C:\\DOS\r\n");
  auto names = [this] {
    std::set<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(m.Drive('A')))
      if (e.path().filename().string().starts_with("T3.")) found.insert(e.path().filename());
    return found;
  };
  ASSERT_EQ(m.Lbdos({"drive", "A:", "free", "0"}).status, 0);
  ASSERT_EQ(EditBatch(Named("A:\\T3.BAT"), R"(Esc "x")").status, 0);
  EXPECT_GT(ShotNumberWith("General Execution failure"), 0);
  EXPECT_EQ(Read("A:\\T3.$$$"), mine);
  EXPECT_EQ(names(), (std::set<std::string>{"T3.$$$", "T3.$01", "T3.BAT"}));

  ASSERT_EQ(m.Lbdos({"drive", "A:", "free", "auto"}).status, 0);
  ASSERT_EQ(EditBatch(Named("A:\\T3.BAT"), R"("a" "C:\\UTIL" Enter Esc)").status, 0);
  EXPECT_EQ(Read("A:\\T3.BAT"), "PATH=C:\\DOS;C:\\UTIL\r\n");
  EXPECT_EQ(Read("A:\\T3.BAK"), "PATH=C:\\DOS\r\n");
  EXPECT_EQ(Read("A:\\T3.$$$"), mine);
  EXPECT_EQ(Read("A:\\T3.$01"), mine);
  EXPECT_EQ(names(), (std::set<std::string>{"T3.$$$", "T3.$01", "T3.BAK", "T3.BAT"}));
}

enum class Obstacle { ReadOnlyFile, ReadOnlyBak, FullDisk, WriteProtectedDiskette };

struct FailureCase {
  const char* name;
  Obstacle obstacle;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class TrailmapBatchFailures : public TrailmapBatch,
                              public ::testing::WithParamInterface<FailureCase> {};

// The file and its old .BAK stay whole: nothing is replaced until the new text is all written.
TEST_P(TrailmapBatchFailures, LeaveTheFileAndItsBakWhole) {
  const Obstacle o = GetParam().obstacle;
  const bool diskette = o == Obstacle::FullDisk || o == Obstacle::WriteProtectedDiskette;
  const std::string file = diskette ? "A:\\PATHS.BAT" : kAutoexec;
  const std::string bak = WithExtension(file, "BAK");
  const std::string text = "@ECHO OFF\r\nPATH=C:\\DOS\r\nECHO done\r\n";
  const std::string old_bak = "PATH=C:\\OLD\r\n";
  if (diskette) {
    const char* how = o == Obstacle::FullDisk ? "--blank" : "--protected";
    ASSERT_EQ(m.Lbdos({"floppy", "A:", "insert", how}).status, 0);
  }
  WriteDosFile(file, text);
  WriteDosFile(bak, old_bak);
  if (o == Obstacle::ReadOnlyFile) SetAttributes(file, "21");
  if (o == Obstacle::ReadOnlyBak) SetAttributes(bak, "21");
  if (o == Obstacle::FullDisk) {
    ASSERT_EQ(m.Lbdos({"drive", "A:", "free", "0"}).status, 0);
  }

  ProcessResult r = EditBatch(Named(file), R"(Esc "x")");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_GT(ShotNumberWith("General Execution failure"), 0);
  EXPECT_EQ(Read(file), text);
  EXPECT_EQ(Read(bak), old_bak);
  EXPECT_FALSE(Read(WithExtension(file, "$$$")));
  EXPECT_EQ(MasterPath(), kPath);
}

INSTANTIATE_TEST_SUITE_P(Batch, TrailmapBatchFailures,
                         ::testing::Values(FailureCase{"ReadOnlyFile", Obstacle::ReadOnlyFile},
                                           FailureCase{"ReadOnlyBak", Obstacle::ReadOnlyBak},
                                           FailureCase{"FullDisk", Obstacle::FullDisk},
                                           FailureCase{"WriteProtectedDiskette",
                                                       Obstacle::WriteProtectedDiskette}),
                         [](const auto& p) { return std::string(p.param.name); });

// A run that ends in the middle of an edit leaves no half-written work file, the batch file and
// its .BAK as they were, and the PATH of before: a statement too long for the master
// environment, and a batch screen without the memory for its window (both end the run).
TEST_F(TrailmapBatch, ARunEndedInTheMiddleOfAnEditLeavesTheFilesAndPath) {
  const std::string old_bak = "PATH=C:\\OLD\r\n";
  WriteDosFile("C:\\AUTOEXEC.BAK", old_bak);
  const std::string text = "@ECHO OFF\r\nPATH=C:\\DOS\r\nPATH=" + MakePathOfLength(114) + "\r\n";
  WriteDosFile(kAutoexec, text);
  ASSERT_EQ(m.Lbdos({"set", "envsize", "160"}).status, 0);
  ProcessResult r = RunMenus(R"("e" Enter "a" "C:\\UTIL" Enter Esc Esc Esc)");
  EXPECT_EQ(r.status, 40) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "Error Setting DOS Environment")) << r.out;
  EXPECT_EQ(Read(kAutoexec), text);
  EXPECT_EQ(Read("C:\\AUTOEXEC.BAK"), old_bak);
  EXPECT_FALSE(Read("C:\\AUTOEXEC.$$$")) << "no half-written work file";
  EXPECT_EQ(MasterPath(), kPath);

  // The add screen's entry screen finds no memory (about 8000 to 8600 bytes of heap let the
  // batch menu run but not that), with C:\DOS as PATH meanwhile.
  ASSERT_EQ(m.Lbdos({"set", "envsize", "512"}).status, 0);
  ASSERT_EQ(m.Lbdos({"set", "heap", "8300"}).status, 0);
  r = RunMenus(R"("e" Enter "a" "C:\\UTIL" Enter Space Esc Esc)");
  EXPECT_EQ(r.status, 20) << r.out << r.err;
  EXPECT_GT(ShotNumberWith("Insufficient memory"), 0);
  EXPECT_EQ(Read(kAutoexec), text);
  EXPECT_EQ(Read("C:\\AUTOEXEC.BAK"), old_bak);
  EXPECT_FALSE(Read("C:\\AUTOEXEC.$$$")) << "no half-written work file";
  EXPECT_EQ(MasterPath(), kPath);
}

// The machine started afresh runs the edited AUTOEXEC.BAT: its PATH is the edited one.
TEST_F(TrailmapBatch, TheNextBootRunsTheEditedAutoexec) {
  WriteDosFile(kAutoexec, "@ECHO OFF\r\nPROMPT $P$G\r\nSET PATH=C:\\LB\r\n");
  ASSERT_EQ(EditBatch("Enter", R"("a" "C:\\UTIL" Enter Esc)").status, 0);
  EXPECT_EQ(Read(kAutoexec), "@ECHO OFF\r\nPROMPT $P$G\r\nPATH=C:\\LB;C:\\UTIL\r\n");
  EXPECT_EQ(MasterPath(), kPath);
  ProcessResult boot = m.Lbdos({"boot"});
  ASSERT_EQ(boot.status, 0) << boot.out << boot.err;
  EXPECT_EQ(MasterPath(), "C:\\LB;C:\\UTIL");
}

// A new machine's own AUTOEXEC.BAT carries a PATH statement the batch menu edits.
TEST_F(TrailmapBatch, ANewMachinesAutoexecIsEdited) {
  ASSERT_EQ(EditBatch("Enter", R"("a" "C:\\UTIL" Enter Esc)").status, 0);
  EXPECT_EQ(Read(kAutoexec), "@ECHO OFF\r\nPROMPT $P$G\r\nPATH=C:\\LB;C:\\DOS;C:\\UTIL\r\n");
}

}  // namespace
}  // namespace lb::scenario
