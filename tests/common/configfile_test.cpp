/*
 * Tests how the shared file LBCFG.DAT is looked after: its leading header is recognised and
 * stripped, and the TRUE/FALSE sections in it are read and written. A parameterised test covers
 * the header rule on plain bytes, while the fixture tests work on files in the machine's C:\LB and
 * check contents, DOS attributes, screen rows and unused keys. Global settings such as HomeDir,
 * HomeFound and QuietMaintenance steer the tested calls, so SetUp gives them known values before
 * each test.
 */
#include "common/configfile.h"

#include <filesystem>
#include <string>
#include <vector>

#include "common/scramble.h"
#include "kit/drives.h"
#include "platform/dos_system.h"
#include "runtime/dos_unit.h"
#include "tests/common/frame_fixture.h"
#include "tests/support/scenario.h"

namespace lb::common::testing {
namespace {

namespace fs = std::filesystem;
using lb::scenario::ReadFile;
using lb::scenario::WriteFile;

const std::string kHeader(DataFileHeader);

// Ends each line with carriage return and line feed, the last one included, so whole files can be
// compared byte for byte.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

class ConfigFile : public FrameTest {
 protected:
  void SetUp() override {
    // The base part runs first, so the values set below are the ones a test starts with.
    FrameTest::SetUp();
    ProgName = std::string_view("TRAILMAP");
    HomeDir = std::string_view("C:\\LB\\");
    HomeFound = true;
    // The title is held scrambled; the corrupt-value test expects its plain text on row 1 of the
    // screen.
    ProgramTitle = ScrambleText(" Lanternbrook Test ");
    QuietMaintenance = false;
    config_file_state.HeaderFound = false;
  }

  fs::path Host(std::string_view name) const { return HostPath("C:\\LB\\" + std::string(name)); }
  void Put(std::string_view name, const std::string& content) const {
    WriteFile(Host(name), content);
  }
  std::string Get(std::string_view name) const { return ReadFile(Host(name)); }
  bool There(std::string_view name) const { return fs::exists(Host(name)); }
  static void Protect(std::string_view name, std::uint16_t attributes) {
    runtime::WriteFileAttributes("C:\\LB\\" + std::string(name), attributes);
  }
  static std::uint16_t Attributes(std::string_view name) {
    // Starting at 0 means a read that sets nothing can't match the nonzero attributes the tests
    // expect.
    std::uint16_t a = 0;
    runtime::ReadFileAttributes("C:\\LB\\" + std::string(name), a);
    return a;
  }
  // Row 1 full of X, so progress text shows as the blanks it leaves.
  static void FillFirstRow() {
    ClearScreen();
    // The carriage return puts the cursor back at the row's start, so text written next lands on
    // the Xs. Only 79 are written, which leaves the last of the 80 columns blank.
    runtime::Write(std::string(79, 'X') + "\r");
  }
  static bool ProgressWritten() {
    // The 29 blanks, the 50 Xs that remain and the blank last column add up to the 80 cells of the
    // row.
    return Row(1) == std::string(29, ' ') + std::string(50, 'X') + " ";
  }
  // Each row is searched by itself, so a text that wraps onto the next row isn't found.
  static bool ScreenHas(const std::string& part) {
    for (const std::string& l : ScreenLines())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  static bool RowUntouched() { return Row(1) == std::string(79, 'X') + " "; }
};

// --- the header rule ------------------------------------------------------------------

struct HeaderCase {
  const char* name;
  std::string bytes;
  std::size_t length;
};
void PrintTo(const HeaderCase& c, std::ostream* os) {
  *os << c.name;
}

class HeaderRule : public ::testing::TestWithParam<HeaderCase> {};

// A header is there when the block opens with the marker and the marker also stands right before
// the first Ctrl-Z, within the first 255 bytes. The length counts the Ctrl-Z itself; 0 means the
// whole block is data.
TEST_P(HeaderRule, DataStartsAfterTheFirstCtrlZ) {
  const std::string& b = GetParam().bytes;
  std::vector<std::uint8_t> block(b.begin(), b.end());
  EXPECT_EQ(HeaderLength(block), GetParam().length);
}

// The two bytes that open and close a header. In the shortest case one pair does both: 2 bytes and
// Ctrl-Z give 3. The limit cases count 2 + 250 + 2 + 1 = 255, still a header, and 256 with one
// more filler byte, which is none.
const std::string kMark = "\xAF\xAE";
INSTANTIATE_TEST_SUITE_P(
    ConfigFile, HeaderRule,
    ::testing::Values(
        HeaderCase{"standard", kHeader + "TRAILMAP\r\n", 29},
        HeaderCase{"header only", kHeader, 29},
        HeaderCase{"plain text", "TRAILMAP\r\nTRUE\r\nEND\r\n", 0}, HeaderCase{"empty", "", 0},
        HeaderCase{"shortest", kMark + "\x1A" + "DATA", 3},
        HeaderCase{"closing marker at 255", kMark + std::string(250, 'x') + kMark + "\x1A", 255},
        HeaderCase{"closing marker after 255", kMark + std::string(251, 'x') + kMark + "\x1A", 0},
        HeaderCase{"no opening marker", "x" + kHeader.substr(1), 0},
        HeaderCase{"no closing marker", kMark + " Lanternbrook Data File xx\x1A", 0},
        HeaderCase{"an earlier Ctrl-Z", kMark + "\x1A" + "x" + kHeader.substr(2), 3},
        HeaderCase{"Ctrl-Z before the closing marker", kMark + "ab\x1A" + kMark + "\x1A", 0}),
    [](const ::testing::TestParamInfo<HeaderCase>& param) {
      // googletest takes only letters, digits and underscores in these names, so blanks and
      // hyphens become underscores. Two names that differ only in such characters would collide.
      std::string n = param.param.name;
      for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

// --- maintenance ----------------------------------------------------------------------

TEST_F(ConfigFile, HeaderStrippedOnceAndOnlyWhenReal) {
  const std::string body = Lines({"TRAILMAP", "TRUE", "FALSE", "FALSE", "END"});
  Put("LBCFG.DAT", kHeader + body);
  MaintainConfigFile(HomeDir);
  EXPECT_TRUE(config_file_state.HeaderFound);
  EXPECT_EQ(Get("LBCFG.DAT"), body);
  EXPECT_FALSE(There("LBCFG.TMP"));
  // The second pass meets a file already stripped: HeaderFound goes back to false and the body
  // stays whole, so repeated maintenance takes nothing more away.
  MaintainConfigFile(HomeDir);
  EXPECT_FALSE(config_file_state.HeaderFound);
  EXPECT_EQ(Get("LBCFG.DAT"), body);

  // The data itself may start like a header without being one.
  const std::string lookalike = kMark + body;
  Put("LBCFG.DAT", lookalike);
  MaintainConfigFile(HomeDir);
  EXPECT_FALSE(config_file_state.HeaderFound);
  EXPECT_EQ(Get("LBCFG.DAT"), lookalike);

  // The first Ctrl-Z is byte 265 here (2 + 260 + 2 + 1), beyond the 255 limit, so the whole file
  // counts as data.
  const std::string late = kMark + std::string(260, 'x') + kMark + "\x1A" + body;
  Put("LBCFG.DAT", late);
  MaintainConfigFile(HomeDir);
  EXPECT_EQ(Get("LBCFG.DAT"), late);
  EXPECT_FALSE(There("LBCFG.TMP"));
  EXPECT_FALSE(runtime::IoPending());
}

TEST_F(ConfigFile, CopiesFilesOfManyBlocks) {
  // With the 29 header bytes in front, a 511-byte body makes a file of 540 bytes and a 1500-byte
  // one a file of 1529, so the data sits at different offsets in source and copy.
  for (std::size_t size : {511u, 512u, 1024u, 1500u}) {
    SCOPED_TRACE(size);
    std::string body(size, 'a');
    // A running alphabet makes a block that is dropped, repeated or shifted show up: bytes 512
    // apart differ, since 512 % 26 is 18.
    for (std::size_t i = 0; i < size; ++i) body[i] = char('A' + i % 26);
    Put("TRAILMAP.DAT", kHeader + body);
    MaintainNamedDataFile("C:\\LB\\TRAILMAP.DAT");
    EXPECT_EQ(Get("TRAILMAP.DAT"), body);
    EXPECT_FALSE(There("TRAILMAP.TMP"));

    // Adding puts the same header back in front.
    MaintainDataFile(DataFileOp::AddNamed, "C:\\LB\\TRAILMAP.DAT");
    EXPECT_EQ(Get("TRAILMAP.DAT"), kHeader + body);
  }
}

TEST_F(ConfigFile, TemporaryCopyOfAnEarlierRunGoes) {
  const std::string body = Lines({"SLOTSPY", "TRUE", "END"});
  Put("LBCFG.DAT", body);
  // The old copy must go although this file has no header to strip, and its text must not reach
  // LBCFG.DAT.
  Put("LBCFG.TMP", "left over");
  MaintainConfigFile(HomeDir);
  EXPECT_FALSE(There("LBCFG.TMP"));
  EXPECT_EQ(Get("LBCFG.DAT"), body);
}

TEST_F(ConfigFile, StrippedInHomeDirWhileAnotherDirectoryIsCurrent) {
  const std::string body = Lines({"TRAILMAP", "END"});
  Put("LBCFG.DAT", kHeader + body);
  runtime::ChangeDirectory("C:\\");
  MaintainConfigFile(HomeDir);
  EXPECT_EQ(Get("LBCFG.DAT"), body);
  EXPECT_FALSE(fs::exists(HostPath("C:\\LBCFG.DAT")));
  EXPECT_FALSE(fs::exists(HostPath("C:\\LBCFG.TMP")));
}

TEST_F(ConfigFile, BackupStrippedBeforeASectionIsWritten) {
  // The two bodies differ in one value, so a mix-up between the file and its backup would show.
  const std::string now = Lines({"TRAILMAP", "TRUE", "END"});
  const std::string before = Lines({"TRAILMAP", "FALSE", "END"});
  Put("LBCFG.DAT", kHeader + now);
  Put("LBCFG.OLD", kHeader + before);
  MaintainConfigAndBackup(HomeDir);
  EXPECT_EQ(Get("LBCFG.DAT"), now);
  EXPECT_EQ(Get("LBCFG.OLD"), before);
  EXPECT_FALSE(There("LBCFG.TMP"));
}

TEST_F(ConfigFile, ProgressTextUnlessQuietForOneCall) {
  Put("LBCFG.DAT", Lines({"TRAILMAP", "END"}));
  FillFirstRow();
  // The setting is used up by the call that does the work: it drops to false, and the next call
  // writes its progress text again.
  QuietMaintenance = true;
  MaintainConfigFile(HomeDir);
  EXPECT_TRUE(RowUntouched()) << Row(1);
  EXPECT_FALSE(QuietMaintenance);

  MaintainConfigFile(HomeDir);
  EXPECT_TRUE(ProgressWritten()) << Row(1);

  // The row has to be filled again before each check, because the call before has already blanked
  // its start.
  FillFirstRow();
  MaintainConfigAndBackup(HomeDir);
  EXPECT_TRUE(ProgressWritten()) << Row(1);

  FillFirstRow();
  MaintainNamedDataFile("C:\\LB\\LBCFG.DAT");
  EXPECT_TRUE(ProgressWritten()) << Row(1);
}

TEST_F(ConfigFile, MissingFilesLeaveEverythingAsItWas) {
  FillFirstRow();
  QuietMaintenance = true;
  MaintainConfigFile(HomeDir);
  EXPECT_TRUE(QuietMaintenance);  // nothing was done, so the setting still holds
  MaintainNamedDataFile("C:\\LB\\TRAILMAP.DAT");
  EXPECT_TRUE(QuietMaintenance);
  // Unlike the two calls before it, this one resets QuietMaintenance even when neither file
  // exists, and still leaves the screen alone.
  MaintainConfigAndBackup(HomeDir);
  EXPECT_FALSE(QuietMaintenance);
  EXPECT_TRUE(RowUntouched()) << Row(1);
  EXPECT_FALSE(There("LBCFG.DAT"));
  EXPECT_FALSE(There("LBCFG.OLD"));
  EXPECT_FALSE(There("LBCFG.TMP"));
}

TEST_F(ConfigFile, ProtectedFileStrippedWithItsAttributes) {
  const std::string body = Lines({"TRAILMAP", "END"});
  Put("LBCFG.DAT", kHeader + body);
  // 27h is archive (20h) with system, hidden and read-only (4 + 2 + 1). The strip has to replace a
  // read-only file and then give it the same attributes again.
  Protect("LBCFG.DAT", 0x27);
  MaintainConfigFile(HomeDir);
  EXPECT_EQ(Get("LBCFG.DAT"), body);
  EXPECT_EQ(Attributes("LBCFG.DAT"), 0x27);
  EXPECT_FALSE(runtime::IoPending());
}

TEST_F(ConfigFile, AFailedCopyKeepsTheSource) {
  const std::string content = kHeader + Lines({"TRAILMAP", "END"});
  Put("LBCFG.DAT", content);
  fs::create_directory(Host("LBCFG.TMP"));  // the copy can't be created
  MaintainConfigFile(HomeDir);
  EXPECT_EQ(Get("LBCFG.DAT"), content);
  // The failure doesn't end the run. The error is left for the caller to take, with the source
  // still whole, header included.
  EXPECT_NE(runtime::TakeIoResult(), 0);
}

TEST_F(ConfigFile, UnknownOperationEndsTheRun) {
  // Halted gives the exit code of the run. The values 0 and 255 are the two ends of a byte's
  // range.
  for (int op : {0, 7, 255})
    EXPECT_EQ(Halted([op] { MaintainDataFile(DataFileOp(op), "C:\\LB\\"); }), 99);
}

TEST_F(ConfigFile, StartSectionSwitchesBreakCheckingOff) {
  // Both the kit's flag and the DOS one are switched on first, so the checks show that each is
  // really cleared.
  kit::BreakCheckFlag = true;
  kit::SetDosBreakCheck(true);
  ConfigMaintenanceStart();
  EXPECT_FALSE(kit::BreakCheckFlag);
  EXPECT_FALSE(platform::dos::GetBreakFlag());
}

// --- sections -------------------------------------------------------------------------

TEST_F(ConfigFile, ReaderFindsItsSectionAmongOthers) {
  // Blanks and small letters don't spoil a value: " true" reads as true. The FALSE under slotspy
  // belongs to another section and must not turn up in Values.
  Put("LBCFG.DAT",
      kHeader + Lines({"  slotspy ", "FALSE", "END", "TRAILMAP", " true", "FALSE", "TRUE", "END"}));
  Protect("LBCFG.DAT", 0x27);
  ConfigSection s = ReadConfigSection("TRAILMAP", 3);
  EXPECT_TRUE(s.Found);
  EXPECT_FALSE(s.Corrupt);
  EXPECT_EQ(s.Values, (std::vector<bool>{true, false, true}));
  // Reading takes off read-only, hidden and system, 27h becoming 20h, whereas MaintainConfigFile
  // alone leaves the file at 27h.
  EXPECT_EQ(Attributes("LBCFG.DAT"), 0x20);
  EXPECT_EQ(Get("LBCFG.DAT").substr(0, 9), "  slotspy");  // header gone
}

// An END among the value lines is a bad value line; the lines after the values are passed
// over up to END; the reading also stops at the file's end.
TEST_F(ConfigFile, ReaderStopsAtEndOrAtTheFileEnd) {
  Put("LBCFG.DAT", Lines({"TRAILMAP", "TRUE", "END", "FALSE"}));
  // The key answers the warning brought up by END standing where the second value should be; no
  // key left shows that the prompt came.
  Keys("\"x\"");
  ConfigSection s = ReadConfigSection("TRAILMAP", 3);
  EXPECT_EQ(s.Values, std::vector<bool>{true});
  EXPECT_TRUE(s.Corrupt);
  EXPECT_EQ(KeysLeft(), 0u);
  Put("LBCFG.DAT", Lines({"TRAILMAP", "TRUE", "FALSE", "MAYBE", "END", "TRUE"}));
  // Only two values are asked for, so MAYBE comes after them and isn't judged.
  s = ReadConfigSection("TRAILMAP", 2);
  EXPECT_EQ(s.Values, (std::vector<bool>{true, false}));
  EXPECT_FALSE(s.Corrupt);
  Put("LBCFG.DAT", Lines({"TRAILMAP", "FALSE"}));
  // A file that ends after one of three values isn't corrupt: what was read is returned, and no
  // key is needed.
  s = ReadConfigSection("TRAILMAP", 3);
  EXPECT_EQ(s.Values, std::vector<bool>{false});
  EXPECT_FALSE(s.Corrupt);
  EXPECT_TRUE(s.FileThere);
  Put("LBCFG.DAT", Lines({"SLOTSPY", "TRUE", "END"}));
  s = ReadConfigSection("TRAILMAP", 3);
  EXPECT_FALSE(s.Found);
  EXPECT_TRUE(s.Values.empty());
}

TEST_F(ConfigFile, MissingFileKeepsTheDefaults) {
  // FileThere false and an empty Values tell a caller that there is nothing to put over its
  // defaults. The read doesn't create the file either.
  ConfigSection s = ReadConfigSection("TRAILMAP", 3);
  EXPECT_FALSE(s.FileThere);
  EXPECT_FALSE(s.Found);
  EXPECT_TRUE(s.Values.empty());
  EXPECT_FALSE(There("LBCFG.DAT"));
}

TEST_F(ConfigFile, CorruptValueLineWarnsAndKeepsWhatWasRead) {
  Put("LBCFG.DAT", Lines({"TRAILMAP", "TRUE", "MAYBE", "TRUE", "END"}));
  // Without a key the run stops in the box's prompt, with the box on the screen.
  EXPECT_THROW(ReadConfigSection("TRAILMAP", 3), platform::keyboard::ScriptExhausted);
  EXPECT_TRUE(ScreenHas(" WARNING... "));
  EXPECT_NE(Row(1).find(" Lanternbrook Test "), std::string::npos) << Row(1);

  // The first read was cut off inside the prompt, so the fixture is set up again and the file
  // written anew before the second one.
  SetUp();
  Put("LBCFG.DAT", Lines({"TRAILMAP", "TRUE", "MAYBE", "TRUE", "END"}));
  Keys("\"x\"");
  ConfigSection s = ReadConfigSection("TRAILMAP", 3);
  EXPECT_TRUE(s.Corrupt);
  // Reading stops at the bad line: the TRUE after MAYBE isn't taken, so one value comes back out
  // of three.
  EXPECT_EQ(s.Values, std::vector<bool>{true});
  EXPECT_EQ(KeysLeft(), 0u);
}

TEST_F(ConfigFile, ReaderAndWriterNeedTheProgramDirectory) {
  HomeFound = false;
  EXPECT_EQ(Halted([] { ReadConfigSection("TRAILMAP", 3); }), 1);
  // The frame is reset after the halt, and ProgName has to be given again. The writer must refuse
  // just as the reader did, with exit code 1.
  ResetFrame();
  ProgName = std::string_view("TRAILMAP");
  const bool values[] = {true};
  EXPECT_EQ(Halted([&] { WriteConfigSection("TRAILMAP", values); }), 1);
}

TEST_F(ConfigFile, WriterStartsANewFile) {
  const bool values[] = {false, true, false};
  WriteConfigSection("TRAILMAP", values);
  EXPECT_EQ(Get("LBCFG.DAT"), Lines({"TRAILMAP", "FALSE", "TRUE", "FALSE", "END"}));
  // With no earlier file there is no previous version to keep, so no backup appears.
  EXPECT_FALSE(There("LBCFG.OLD"));
  EXPECT_FALSE(There("LBCFG.TMP"));
}

TEST_F(ConfigFile, WriterMergesNothingFromAStaleBackup) {
  Put("LBCFG.OLD", Lines({"SLOTSPY", "TRUE", "END", "TRAILMAP", "TRUE", "END"}));
  const bool values[] = {false};
  // A backup without LBCFG.DAT is not a source: its SLOTSPY section isn't carried over, and the
  // backup itself is removed.
  WriteConfigSection("TRAILMAP", values);
  EXPECT_EQ(Get("LBCFG.DAT"), Lines({"TRAILMAP", "FALSE", "END"}));
  EXPECT_FALSE(There("LBCFG.OLD"));
}

TEST_F(ConfigFile, WriterKeepsTheOtherSectionsAndThePreviousVersion) {
  const std::string previous = Lines({"  slotspy", "true", "FALSE", "end", "TRAILMAP", "TRUE",
                                      "TRUE", "TRUE", "END", "other ", "TRUE", "END"});
  Put("LBCFG.DAT", kHeader + previous);
  Put("LBCFG.OLD", "an older version");
  // Both files are read-only (bit 1 of 21h and 23h), and the writer has to replace them all the
  // same.
  Protect("LBCFG.OLD", 0x21);
  Protect("LBCFG.DAT", 0x23);
  const bool values[] = {false, false, true};
  WriteConfigSection("TRAILMAP", values);
  // The other sections keep their places but come out trimmed and in capitals, "  slotspy" as
  // SLOTSPY. The new TRAILMAP values stand where the old ones were.
  EXPECT_EQ(Get("LBCFG.DAT"), Lines({"SLOTSPY", "TRUE", "FALSE", "END", "TRAILMAP", "FALSE",
                                     "FALSE", "TRUE", "END", "OTHER", "TRUE", "END"}));
  // The backup is the previous text with only the header gone, its spelling and blanks untouched.
  // It ends with plain archive, 20h.
  EXPECT_EQ(Get("LBCFG.OLD"), previous);
  EXPECT_EQ(Attributes("LBCFG.OLD"), 0x20);
  EXPECT_FALSE(There("LBCFG.TMP"));

  // And what it wrote reads back.
  ConfigSection s = ReadConfigSection("TRAILMAP", 3);
  EXPECT_EQ(s.Values, (std::vector<bool>{false, false, true}));
}

TEST_F(ConfigFile, WriterLeavesAFileAloneWhoseHeaderCouldNotBeStripped) {
  const std::string content = kHeader + Lines({"SLOTSPY", "TRUE", "FALSE", "END"});
  Put("LBCFG.DAT", content);
  fs::create_directory(Host("LBCFG.TMP"));  // the strip's copy can't be created
  const bool values[] = {true, true, false};
  Keys("\"x\"");  // the warning box's prompt
  WriteConfigSection("TRAILMAP", values);
  EXPECT_EQ(Get("LBCFG.DAT"), content);  // SLOTSPY's section is still there
  // The writer gives up after the warning and before making a backup. It also takes the I/O error
  // itself, where MaintainConfigFile alone leaves it pending.
  EXPECT_FALSE(There("LBCFG.OLD"));
  EXPECT_EQ(KeysLeft(), 0u);
  EXPECT_FALSE(runtime::IoPending());
}

TEST_F(ConfigFile, WriterAddsItsSectionAfterTheOthers) {
  Put("LBCFG.DAT", Lines({"SLOTSPY", "TRUE", "END"}));
  const bool values[] = {true};
  // A section the file doesn't have yet goes at the end; one already there is replaced in its
  // place.
  WriteConfigSection("TRAILMAP", values);
  EXPECT_EQ(Get("LBCFG.DAT"), Lines({"SLOTSPY", "TRUE", "END", "TRAILMAP", "TRUE", "END"}));
}

TEST_F(ConfigFile, WriterClosesTrailingLinesWithEnd) {
  // The line "loose" has no END of its own. It is kept, in capitals like a section name, and gets
  // an END so that the file finishes with a closed section.
  Put("LBCFG.DAT", Lines({"TRAILMAP", "TRUE", "END", "loose"}));
  const bool values[] = {false};
  WriteConfigSection("TRAILMAP", values);
  EXPECT_EQ(Get("LBCFG.DAT"), Lines({"TRAILMAP", "FALSE", "END", "LOOSE", "END"}));
}

}  // namespace
}  // namespace lb::common::testing
