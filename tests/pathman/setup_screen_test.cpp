/*
 * Runs EditSetup with scripted keys and checks the configuration section it writes, the option
 * globals, the screen and how the run ends. Keys queues the answers, LookingReader pictures the
 * screen before it waits for a key, and Halted gives the exit code of a run that ends. The
 * pictures collect in the file-wide sights, which SetUp empties so that a test sees its own
 * questions alone. Failures are forced by a directory where a file should go, or by taking the
 * heap.
 */
#include "pathman/setup_screen.h"

#include <filesystem>

#include "common/color_schemes.h"
#include "kit/keys.h"
#include "pathman/pathstore.h"
#include "runtime/heap.h"
#include "tests/pathman/store_fixture.h"

namespace lb::pathman {
namespace {

using testing::kConfig;

// What the screen showed each time a question waited for its key.
struct Sight {
  std::vector<std::string> lines;
  kit::Attr question_attr;  // the first question's first cell (screen row 8, column 16)
};
std::vector<Sight> sights;

// Takes the picture before it waits, so it shows the question still open; the key itself comes
// from the ordinary wait.
kit::KeyWord LookingReader() {
  std::vector<std::string> lines;
  for (int r = 0; r < platform::video::Rows(); ++r) {
    std::string line;
    for (int c = 0; c < platform::video::Columns(); ++c)
      line.push_back(char(platform::video::GetCell(r, c).ch));
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the line becomes
    // empty.
    lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
  }
  sights.push_back({lines, platform::video::GetCell(7, 15).attr});
  return kit::WaitKeyWord();
}

class SetupScreen : public testing::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    common::Hooks.ShortPause = &common::EmptyHook;
    sights.clear();
    kit::EditKeyReader = &LookingReader;
  }
  std::string Config() const { return Get(kConfig); }
  // The values stand in question order: floppies verified, full program on error, monochrome.
  static std::string Section(const char* a, const char* b, const char* c) {
    return std::string("TRAILMAP\r\n") + a + "\r\n" + b + "\r\n" + c + "\r\nEND\r\n";
  }
};

TEST_F(SetupScreen, FromTheCommandLineItAsksWritesAndEndsWithZero) {
  // No Enter follows the letters: one key settles a question, in either case.
  Keys("\"y\" \"N\" \"y\"");
  EXPECT_EQ(Halted([] { EditSetup(); }), 0);
  EXPECT_EQ(Config(), Section("TRUE", "FALSE", "TRUE"));
  EXPECT_TRUE(VerifyFloppies);
  EXPECT_FALSE(FullProgramOnError);
  EXPECT_TRUE(common::ForceMonoColors);

  // The three questions, each with the default it offers, in a frame titled with the
  // program's title; the last row stays outside the window.
  ASSERT_EQ(sights.size(), 3u);
  // The third picture still holds the first two questions, so it serves for checking all three.
  // The first still shows the [N] it offered, though y was the answer.
  const std::vector<std::string>& shown = sights[2].lines;
  EXPECT_NE(shown[0].find(" Lanternbrook TrailMap "), std::string::npos);
  // C8h is the lower left corner of a double frame, so the frame ends on row 23 of 0 to 24.
  EXPECT_EQ(shown[23].substr(0, 1), "\xC8");
  EXPECT_EQ(shown[7].substr(0, 67),
            "\xBA" + std::string(14, ' ') + "Verify All Paths including on Drives A: and B: ? [N]");
  EXPECT_EQ(shown[12].substr(15, 50), "Execute Full program upon Command Line Error?  [Y]");
  EXPECT_EQ(shown[17].substr(15, 49), "Execute TrailMap in Monographics (B&W) mode?  [N]");
  EXPECT_EQ(sights[0].question_attr, common::MainColor);
}

struct DefaultsCase {
  const char* name;
  bool verify, full, mono;
};
// googletest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const DefaultsCase& c, std::ostream* os) {
  *os << c.name;
}

class SetupDefaults : public SetupScreen, public ::testing::WithParamInterface<DefaultsCase> {};

// Enter takes the answer offered, which is the option as it stands.
TEST_P(SetupDefaults, EnterKeepsEachOption) {
  const DefaultsCase& c = GetParam();
  VerifyFloppies = c.verify;
  FullProgramOnError = c.full;
  common::ForceMonoColors = c.mono;
  Keys("Enter Enter Enter");
  EXPECT_EQ(Halted([] { EditSetup(); }), 0);
  auto word = [](bool b) { return b ? "TRUE" : "FALSE"; };
  EXPECT_EQ(Config(), Section(word(c.verify), word(c.full), word(c.mono)));
  ASSERT_EQ(sights.size(), 3u);
  // Column 64 is one frame cell, 14 blanks and 49 characters of question text before the bracket.
  EXPECT_EQ(sights[0].lines[7].substr(64, 3), c.verify ? "[Y]" : "[N]");
}

INSTANTIATE_TEST_SUITE_P(Options, SetupDefaults,
                         ::testing::Values(DefaultsCase{"AsAtStart", false, true, false},
                                           DefaultsCase{"AllOn", true, true, true},
                                           DefaultsCase{"AllOff", false, false, false}),
                         [](const ::testing::TestParamInfo<DefaultsCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(SetupScreen, MonochromeQuestionsInBrightWhite) {
  // Set before the run, so the first question is already drawn in 0Fh, bright white on black; the
  // n given to the third question comes too late to change that.
  common::ForceMonoColors = true;
  Keys("\"n\" \"n\" \"n\"");
  EXPECT_EQ(Halted([] { EditSetup(); }), 0);
  ASSERT_FALSE(sights.empty());
  EXPECT_EQ(sights[0].question_attr, 0x0F);
  EXPECT_EQ(Config(), Section("FALSE", "FALSE", "FALSE"));
}

TEST_F(SetupScreen, FromTheMenuItReturnsWithTheScreenAsItWas) {
  SetupFromMenu = true;
  ClearScreen();
  kit::ConsoleWriteLn("menu underneath");
  // Changed after the text is written, so that an attribute left over from the set-up window would
  // show in the last checks.
  kit::ActiveTextAttribute = 0x1B;
  const std::vector<std::string> before = ScreenLines();
  Keys("\"n\" \"n\" \"n\"");
  // Called without Halted: with SetupFromMenu set, a successful run returns to its caller.
  EditSetup();
  EXPECT_EQ(ScreenLines(), before);
  EXPECT_EQ(kit::ActiveTextAttribute, 0x1B);
  EXPECT_EQ(Config(), Section("FALSE", "FALSE", "FALSE"));
  EXPECT_EQ(KeysLeft(), 0u);
}

// What lay under the warning box, and its title.
std::string under_box_row22;
std::string box_title;
// Reads the row before passing the call on, because the box then covers it.
void LookingOpenMainWindow(std::string_view title) {
  under_box_row22 = kit::GetTextAt(22, 1, 80);
  box_title = std::string(title);
  common::OpenMainWindow(title);
}

TEST_F(SetupScreen, ConfigFileThatCannotBeWrittenEndsTheRunAsFatal) {
  SetupFromMenu = true;
  std::filesystem::create_directory(HostPath(kConfig));  // a directory in the file's place
  common::Hooks.OpenMainWindow = &LookingOpenMainWindow;
  Keys("Enter Enter Enter Enter");  // the last one for the warning box
  // Coming from the menu makes no difference here: a failed write ends the run instead of
  // returning.
  EXPECT_EQ(Halted([] { EditSetup(); }), 999);
  EXPECT_EQ(KeysLeft(), 0u);
  // The notice was on the set-up window when the rewrite failed.
  EXPECT_EQ(under_box_row22.substr(22, 35), "Writing Default settings to Disk...");
  EXPECT_EQ(box_title, " Lanternbrook TrailMap ");
}

TEST_F(SetupScreen, SettingsKeptFromAFileThatCouldNotBeRewrittenAreNoSuccess) {
  const std::string content =
      std::string(common::DataFileHeader) + "SLOTSPY\r\nTRUE\r\nFALSE\r\nEND\r\n";
  Put(kConfig, content);
  std::filesystem::create_directory(HostPath("C:\\LB\\LBCFG.TMP"));  // no header strip
  Keys("Enter Enter Enter Enter");  // the last one for the warning box
  EXPECT_EQ(Halted([] { EditSetup(); }), 999);
  // The file stays byte for byte as it was, with its header and without a TRAILMAP section.
  EXPECT_EQ(Config(), content);
  EXPECT_EQ(KeysLeft(), 0u);
}

TEST_F(SetupScreen, NoMemoryForTheWindow) {
  lb::testing::HeapTaken full;
  // The run ends with 20 before the first question, so no keys are queued and no picture is taken.
  EXPECT_EQ(Halted([] { EditSetup(); }), 20);
  EXPECT_TRUE(sights.empty());
}

}  // namespace
}  // namespace lb::pathman
