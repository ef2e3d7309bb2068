/*
 * Checks how the path manager keeps its data on disk: a store file with seven select paths and the
 * default path, and a section of three options in a configuration file that other programs share.
 * The functions under test take no arguments; they work on globals such as SelectPath, DefaultPath
 * and VerifyFloppies, so a test sets these or writes a file, makes the call, then compares
 * globals, file text and attributes. The store ends up protected after a load or save, while the
 * configuration file is left open. Where a warning box is expected, an Enter is scripted
 * beforehand and must be used up.
 */
#include "pathman/pathstore.h"

#include <filesystem>

#include "common/display_setup.h"
#include "common/endmessage.h"
#include "common/pendingerrors.h"
#include "tests/pathman/store_fixture.h"

namespace lb::pathman {
namespace {

using testing::kConfig;
using testing::kConfigOld;
using testing::kStore;
using testing::kStoreOld;

class PathStoreTest : public testing::StoreTest {
 protected:
  // Same order as the lines of the store: elements 0 to 6 are SelectPath[1] to SelectPath[7],
  // element 7 is the default path. The strings are copies, so a result stays valid when the
  // globals are overwritten.
  static std::vector<std::string> Paths() {
    std::vector<std::string> v;
    for (int i = 1; i <= 7; ++i) v.push_back(SelectPath[std::size_t(i)].str());
    v.push_back(DefaultPath.str());
    return v;
  }
};

// --- The path store ---

TEST_F(PathStoreTest, SaveWritesEightPlainLinesWithNoPathForEmptyOnes) {
  // The blanks at both ends must not reach the file.
  SelectPath[1] = std::string_view("  C:\\DOS;C:\\UTIL ");
  SelectPath[2] = common::ScrambleText("C:\\BIN");  // the select screens keep them scrambled
  SelectPath[7] = std::string_view("D:\\");
  DefaultPath = std::string_view("C:\\;C:\\DOS");
  SavePathStore();
  EXPECT_EQ(Get(kStore), Dos({"C:\\DOS;C:\\UTIL", "C:\\BIN", "No Path", "No Path", "No Path",
                              "No Path", "D:\\", "C:\\;C:\\DOS"}));
  EXPECT_EQ(Attributes(kStore), kStoreProtected);
  EXPECT_FALSE(Exists(kStoreOld));  // nothing to keep on the first save
}

TEST_F(PathStoreTest, RoundTripTurnsNoPathBackIntoEmpty) {
  SelectPath[1] = std::string_view("C:\\DOS");
  SelectPath[4] = std::string_view("C:\\UTIL;C:\\BIN");
  DefaultPath = std::string_view("C:\\");
  const std::vector<std::string> saved = Paths();
  SavePathStore();
  // Overwrites every path, so one that the load skipped would show up as X, even where an empty
  // path is expected.
  for (PathText& p : SelectPath) p = std::string_view("X");
  DefaultPath = std::string_view("X");
  LoadPathStore();
  EXPECT_EQ(Paths(), saved);
  EXPECT_TRUE(PathStoreLoaded);
  EXPECT_EQ(Attributes(kStore), kStoreProtected);
}

TEST_F(PathStoreTest, SecondSaveKeepsThePreviousFileAsOld) {
  SelectPath[1] = std::string_view("C:\\FIRST");
  SavePathStore();
  const std::string first = Get(kStore);
  SelectPath[1] = std::string_view("C:\\SECOND");
  SavePathStore();
  EXPECT_EQ(Get(kStoreOld), first);
  // Eleven characters are the whole first line: nine for the path and two for the line end.
  EXPECT_EQ(Get(kStore).substr(0, 11), "C:\\SECOND\r\n");
  EXPECT_EQ(Attributes(kStore), kStoreProtected);
  EXPECT_EQ(Attributes(kStoreOld), kStoreOpen);
  // A third save replaces the old copy, also when it was left protected.
  runtime::WriteFileAttributes(kStoreOld, kStoreProtected);
  // Differs from the first text, which the old copy still holds here, so the check below proves
  // that the copy was really replaced.
  const std::string second = Get(kStore);
  SavePathStore();
  EXPECT_EQ(Get(kStoreOld), second);
}

TEST_F(PathStoreTest, ProtectedStoreWithAHeaderIsOpenedForTheReadAndProtectedAgain) {
  // The header can only be stripped (a copy replacing the file) while the file is open.
  Put(kStore, std::string(common::DataFileHeader) + Dos({"c:\\one", "c:\\two"}));
  runtime::WriteFileAttributes(kStore, kStoreProtected);
  LoadPathStore();
  EXPECT_EQ(SelectPath[1], "C:\\ONE");
  EXPECT_EQ(SelectPath[2], "C:\\TWO");
  // Only the header has gone from the file. The upper case exists in memory alone, as a load does
  // not write the paths back.
  EXPECT_EQ(Get(kStore), Dos({"c:\\one", "c:\\two"}));
  EXPECT_EQ(Attributes(kStore), kStoreProtected);
  EXPECT_FALSE(Exists("C:\\LB\\TRAILMAP.TMP"));
}

struct LoadCase {
  const char* name;
  std::string file;
  std::vector<std::string> paths;  // select paths 1..7, then the default path
};
// The test framework finds this by argument-dependent lookup, so it must stay in the namespace of
// LoadCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.name;
}

class PathStoreLoad : public PathStoreTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(PathStoreLoad, Reads) {
  // A store with fewer than eight lines must clear the remaining paths, not leave their old
  // values; TwoLines and EmptyFile depend on this start.
  for (PathText& p : SelectPath) p = std::string_view("OLD VALUE");
  DefaultPath = std::string_view("OLD VALUE");
  Put(kStore, GetParam().file);
  LoadPathStore();
  EXPECT_EQ(Paths(), GetParam().paths);
  EXPECT_TRUE(PathStoreLoaded);
  EXPECT_EQ(Attributes(kStore), kStoreProtected);
}

// Longer than the 127 characters a path can hold and without a separator, so there is no sub-path
// boundary to cut at.
const std::string kLong(140, 'A');

// The limit is 127 characters, but a sub-path is not cut in two when a separator comes before it.
// With 119 + 1 + 11 = 131 characters a plain cut would leave C:\BIN\, another directory, so only
// the first 119 stay. With 5 + 122 = 127 the next character is a separator, so both sub-paths are
// complete and stay. "No Path" is compared with the raw line: with a blank in front or in other
// case it is ordinary text, which is then trimmed and upper-cased to NO PATH.
INSTANTIATE_TEST_SUITE_P(
    Files, PathStoreLoad,
    ::testing::Values(
        LoadCase{"HandWrittenLowerCase",
                 "c:\\dos;c:\\util\r\n  d:\\bin  \r\nNo Path\r\nNo Path\r\nNo Path\r\nNo "
                 "Path\r\nNo Path\r\nc:\\\r\n",
                 {"C:\\DOS;C:\\UTIL", "D:\\BIN", "", "", "", "", "", "C:\\"}},
        LoadCase{"TwoLines", "C:\\A\r\nC:\\B\r\n", {"C:\\A", "C:\\B", "", "", "", "", "", ""}},
        LoadCase{"NoPathIsCaseSensitiveAndUntrimmed",
                 "NO PATH\r\n No Path\r\nNo Path\r\nno path\r\n",
                 {"NO PATH", "NO PATH", "", "NO PATH", "", "", "", ""}},
        LoadCase{
            "ScrambledLinesLoadPlainAndUpperCased",
            common::ScrambleText("c:\\dos$") + "\r\n" + common::ScrambleText("C:\\BIN") + "\r\n",
            {"C:\\DOS$", "C:\\BIN", "", "", "", "", "", ""}},
        LoadCase{"LongLineCutAt127",
                 kLong + "\r\nC:\\B\r\n",
                 {std::string(127, 'A'), "C:\\B", "", "", "", "", "", ""}},
        LoadCase{"LongLineKeepsWholeSubPaths",
                 "C:\\" + std::string(116, 'A') + ";C:\\BIN\\LONG\r\n",
                 {"C:\\" + std::string(116, 'A'), "", "", "", "", "", "", ""}},
        LoadCase{"LongLineWithASeparatorAfter127",
                 "C:\\A;" + std::string(122, 'B') + ";C:\\D\r\n",
                 {"C:\\A;" + std::string(122, 'B'), "", "", "", "", "", "", ""}},
        LoadCase{"EmptyFile", "", {"", "", "", "", "", "", "", ""}}),
    [](const ::testing::TestParamInfo<LoadCase>& i) { return std::string(i.param.name); });

// A missing file is not the same as an empty one: the empty file clears all paths and counts as
// loaded, the missing one changes nothing and is not created.
TEST_F(PathStoreTest, MissingStoreLeavesThePathsAsTheyAre) {
  SelectPath[2] = std::string_view("C:\\KEEP");
  LoadPathStore();
  EXPECT_EQ(SelectPath[2], "C:\\KEEP");
  EXPECT_FALSE(PathStoreLoaded);
  EXPECT_FALSE(Exists(kStore));
}

// The header cannot be stripped (a directory stands where the copy goes): the store is not read,
// rather than read as eight empty paths that the next save would write back.
TEST_F(PathStoreTest, StoreThatCannotBeReadLeavesThePathsAsTheyAre) {
  const std::string file = std::string(common::DataFileHeader) + Dos({"C:\\ONE", "C:\\TWO"});
  Put(kStore, file);
  std::filesystem::create_directory(HostPath("C:\\LB\\TRAILMAP.TMP"));
  SelectPath[1] = std::string_view("C:\\KEEP");
  LoadPathStore();
  EXPECT_EQ(SelectPath[1], "C:\\KEEP");
  // Still the start value: not even the lines after the header were taken over.
  EXPECT_EQ(SelectPath[2], "");
  EXPECT_FALSE(PathStoreLoaded);
  EXPECT_EQ(Get(kStore), file);
  // The file was put there open, so the protection is applied even when the read fails.
  EXPECT_EQ(Attributes(kStore), kStoreProtected);
  // The failure waits for the next collection.
  common::CollectErrors();
  EXPECT_NE(common::pending_errors_state.PendingIoError, 0);
}

TEST_F(PathStoreTest, ExitHooksProtectTheStore) {
  Put(kStore, Dos({"C:\\A"}));
  EXPECT_EQ(Attributes(kStore), kStoreOpen);
  OnErrorExitEntry();
  EXPECT_EQ(Attributes(kStore), kStoreProtected);
  // Opened again so that the second hook has something to do; otherwise the protection left by the
  // first would satisfy the check.
  UnprotectPathStore();
  EXPECT_EQ(Attributes(kStore), kStoreOpen);
  OnProgramExit();
  EXPECT_EQ(Attributes(kStore), kStoreProtected);
  EXPECT_FALSE(platform::video::CursorVisible());
}

TEST_F(PathStoreTest, ExitHooksWithoutAStore) {
  // This hook must run first: the other one leaves a nonzero code in LastDosError, and the check
  // for zero would then fail.
  OnErrorExitEntry();
  EXPECT_EQ(runtime::LastDosError, 0);  // not even tried
  OnProgramExit();
  EXPECT_NE(runtime::LastDosError, 0);  // tried: only the error cell tells
  EXPECT_FALSE(Exists(kStore));
}

// Before the identity is set there is no store to protect; the directory keeps its attributes.
TEST_F(PathStoreTest, ExitHookWithoutADataName) {
  common::DataName = std::string_view();
  OnProgramExit();
  // The DOS directory bit alone: no read-only, hidden or system bit was added.
  EXPECT_EQ(Attributes("C:\\LB"), 0x10);
}

// --- The configuration section ---

TEST_F(PathStoreTest, WriterAppendsItsSectionAfterAnotherProgramsOne) {
  // The section is its name, then VerifyFloppies, FullProgramOnError and ForceMonoColors in this
  // order, then END. The values set below therefore give TRUE, FALSE, TRUE.
  Put(kConfig, Dos({"SLOTSPY", "TRUE", "FALSE", "END"}));
  VerifyFloppies = true;
  FullProgramOnError = false;
  common::ForceMonoColors = true;
  WritePathSection();
  EXPECT_EQ(Get(kConfig),
            Dos({"SLOTSPY", "TRUE", "FALSE", "END", "TRAILMAP", "TRUE", "FALSE", "TRUE", "END"}));
  EXPECT_EQ(Get(kConfigOld), Dos({"SLOTSPY", "TRUE", "FALSE", "END"}));
  EXPECT_EQ(Attributes(kConfig), kStoreOpen);
  EXPECT_FALSE(path_store_state.ConfigCorrupt);
}

// The section name is found despite blanks and lower case. The other program's lines keep their
// order and values but are written back trimmed and in upper case. The second value is TRUE
// because FullProgramOnError starts as true.
TEST_F(PathStoreTest, WriterReplacesItsSectionInPlace) {
  Put(kConfig, Dos({"  trailmap ", "false", "true", "false", "end", " slotspy", "true"}));
  VerifyFloppies = true;
  WritePathSection();
  EXPECT_EQ(Get(kConfig), Dos({"TRAILMAP", "TRUE", "TRUE", "FALSE", "END", "SLOTSPY", "TRUE",
                               "END"}));  // the unended section after it gets its END
}

TEST_F(PathStoreTest, WriterWithoutAConfigFile) {
  WritePathSection();
  EXPECT_EQ(Get(kConfig), Dos({"TRAILMAP", "FALSE", "TRUE", "FALSE", "END"}));
  // An old copy is made only from an existing file.
  EXPECT_FALSE(Exists(kConfigOld));
}

TEST_F(PathStoreTest, WriterOpensAProtectedConfigFile) {
  Put(kConfig, Dos({"TRAILMAP", "TRUE", "TRUE", "TRUE", "END"}));
  // Read-only, hidden, system and archive together. The old copy gets the same attributes below,
  // so the writer has to open both files: one to replace it, the other to make way for the new
  // copy.
  runtime::WriteFileAttributes(kConfig, 0x27);
  Put(kConfigOld, "older\r\n");
  runtime::WriteFileAttributes(kConfigOld, 0x27);
  WritePathSection();
  EXPECT_EQ(Get(kConfig), Dos({"TRAILMAP", "FALSE", "TRUE", "FALSE", "END"}));
  EXPECT_EQ(Get(kConfigOld), Dos({"TRAILMAP", "TRUE", "TRUE", "TRUE", "END"}));
}

TEST_F(PathStoreTest, WriterThatCannotCreateTheFileShowsTheWarning) {
  std::filesystem::create_directory(HostPath(kConfig));  // a directory in the file's place
  Keys("Enter");
  WritePathSection();
  EXPECT_EQ(KeysLeft(), 0u);  // the warning box waited for its key
  (void)runtime::TakeIoResult();
}

// mono_before is ForceMonoColors ahead of the read; verify, full, mono and corrupt are expected
// afterwards. A corrupt section also means that a warning box needs a key.
struct SectionCase {
  const char* name;
  std::string file;
  bool mono_before;
  bool verify, full, mono, corrupt;
};
void PrintTo(const SectionCase& c, std::ostream* os) {
  *os << c.name;
}

class PathSectionRead : public PathStoreTest, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(PathSectionRead, Reads) {
  const SectionCase& c = GetParam();
  Put(kConfig, c.file);
  common::ForceMonoColors = c.mono_before;
  // Queued only where the warning is due. A warning in any other case would find no key, and a
  // missing one would leave the Enter for the KeysLeft check.
  if (c.corrupt) Keys("Enter");
  ReadPathSection();
  EXPECT_EQ(VerifyFloppies, c.verify);
  EXPECT_EQ(FullProgramOnError, c.full);
  EXPECT_EQ(common::ForceMonoColors, c.mono);
  EXPECT_EQ(path_store_state.ConfigCorrupt, c.corrupt);
  EXPECT_EQ(KeysLeft(), 0u);
  // Holds for corrupt and absent sections too: what counts is that a configuration file was there.
  EXPECT_TRUE(OptionsLoaded);
  EXPECT_FALSE(common::MessageWindow);
}

// Values take effect one by one, so an error keeps those already read: in TRUE, MAYBE, TRUE the
// first is applied, the second is reported and the third is not reached, leaving
// FullProgramOnError at its start value. A file that ends after a good first value is accepted,
// while one that ends right after the name is corrupt. A third value of FALSE never switches
// monochrome off; it only leaves ForceMonoColors as it was.
INSTANTIATE_TEST_SUITE_P(
    Files, PathSectionRead,
    ::testing::Values(
        SectionCase{"AllThree",
                    "SLOTSPY\r\nFALSE\r\nEND\r\nTRAILMAP\r\nTRUE\r\nFALSE\r\nTRUE\r\nEND\r\n",
                    false, true, false, true, false},
        SectionCase{"TrimmedAndAnyCase", "  trailmap\r\n true \r\n\tfalse\r\nfalse  \r\nend\r\n",
                    false, true, false, false, false},
        SectionCase{"EarlyEndIsCorrupt", "TRAILMAP\r\nTRUE\r\nEND\r\n", false, true, true, false,
                    true},
        SectionCase{"BadSecondValueKeepsTheFirst", "TRAILMAP\r\nTRUE\r\nMAYBE\r\nTRUE\r\nEND\r\n",
                    false, true, true, false, true},
        SectionCase{"ThirdFalseKeepsMonochromeFromMonitor",
                    "TRAILMAP\r\nFALSE\r\nTRUE\r\nFALSE\r\nEND\r\n", true, false, true, true,
                    false},
        SectionCase{"LinesAfterTheThirdAreNotTested",
                    "TRAILMAP\r\nTRUE\r\nTRUE\r\nFALSE\r\nWHATEVER\r\nEND\r\n", false, true, true,
                    false, false},
        SectionCase{"FileEndsAfterTheFirstValue", "TRAILMAP\r\nTRUE", false, true, true, false,
                    false},
        // A section cut off after its name has no first value: reported like a bad one.
        SectionCase{"NameOnTheLastLine", "SLOTSPY\r\nTRUE\r\nEND\r\nTRAILMAP\r\n", false, false,
                    true, false, true},
        SectionCase{"NoSection", "SLOTSPY\r\nTRUE\r\nTRUE\r\nEND\r\n", false, false, true, false,
                    false}),
    [](const ::testing::TestParamInfo<SectionCase>& i) { return std::string(i.param.name); });

// The whole road: MONITOR asks for monochrome at start, the section's FALSE does not undo it.
TEST_F(PathStoreTest, MonochromeFromMonitorOutlivesAFalseThirdValue) {
  // Fills MasterEnvBlock, which the next call needs to know where to store the variable.
  common::FindMasterEnvironment(common::MasterEnvBlock);
  ASSERT_TRUE(common::SetEnvVariable(common::MasterEnvBlock, "MONITOR", "mono"));
  common::MonitorSetting = std::string_view(common::ReadMasterSetting("MONITOR"));
  common::ApplyMonitorChoice(false);
  common::MonitorSetting = std::string_view();
  // Without this the test could pass with monochrome never having been switched on by MONITOR.
  ASSERT_TRUE(common::ForceMonoColors);
  Put(kConfig, Dos({"TRAILMAP", "TRUE", "TRUE", "FALSE", "END"}));
  ReadPathSection();
  EXPECT_TRUE(common::ForceMonoColors);
  EXPECT_FALSE(path_store_state.ConfigCorrupt);
}

TEST_F(PathStoreTest, ReaderWithoutAConfigFileKeepsTheOptions) {
  // Set against its start value, so a reader that reset the options would be noticed.
  VerifyFloppies = true;
  ReadPathSection();
  EXPECT_TRUE(VerifyFloppies);
  EXPECT_TRUE(FullProgramOnError);
  EXPECT_FALSE(OptionsLoaded);
}

TEST_F(PathStoreTest, ReaderStripsAHeader) {
  Put(kConfig, std::string(common::DataFileHeader) + Dos({"TRAILMAP", "TRUE"}));
  ReadPathSection();
  EXPECT_TRUE(VerifyFloppies);
  // The file on disk is changed by a read: it is now stored without the header.
  EXPECT_EQ(Get(kConfig), Dos({"TRAILMAP", "TRUE"}));
}

TEST_F(PathStoreTest, ReaderOpensAProtectedFile) {
  Put(kConfig, Dos({"TRAILMAP", "TRUE"}));
  runtime::WriteFileAttributes(kConfig, 0x27);
  ReadPathSection();
  EXPECT_TRUE(VerifyFloppies);
  // Unlike the store, the configuration file is not protected again after it has been opened.
  EXPECT_EQ(Attributes(kConfig), kStoreOpen);
}

// Reader and writer both end the program with exit code 1 instead of returning, so each call needs
// its own Halted.
TEST_F(PathStoreTest, SectionNeedsTheProgramDirectory) {
  common::HomeFound = false;
  EXPECT_EQ(Halted([] { ReadPathSection(); }), 1);
  EXPECT_EQ(Halted([] { WritePathSection(); }), 1);
  EXPECT_FALSE(OptionsLoaded);
}

}  // namespace
}  // namespace lb::pathman
