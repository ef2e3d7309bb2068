/*
 * Starts a simulated machine with a chosen video adapter and screen size, writes environment
 * variables into its master environment, and checks what the display code makes of them. The
 * detection runs first and leaves its findings in global settings. The colour choosers and the
 * diagnostics listing then read those settings, so the tests keep that order. The width check
 * stands apart: it either lets the program go on or opens an error window and ends it. Settings
 * that one test changes would leak into the next, so they are put back to start values at set-up
 * and again with each new machine.
 */
#include "common/display_setup.h"

#include <ostream>
#include <string>
#include <vector>

#include "common/color_schemes.h"
#include "common/masterenv.h"
#include "kit/entry.h"
#include "kit/menu.h"
#include "kit/pick.h"
#include "platform/guest.h"
#include "tests/common/frame_fixture.h"

namespace lb::common::testing {
namespace {

using platform::AdapterKind;

class DisplaySetup : public FrameTest {
 protected:
  void SetUp() override {
    ResetDisplay();
    FrameTest::SetUp();
  }

  // Static and free of machine access, so it can run before the machine exists and again inside a
  // loop of cases. BreakCheckFlag starts as true because a passed width check leaves it false;
  // starting from false, that check would prove nothing.
  static void ResetDisplay() {
    DisplayDiagnostics = false;
    MonitorSetting = std::string_view();
    UseHercColors = ForceMonoColors = false;
    PathPromptColor = 0x1F;
    PathFieldColor = 0x0B;
    kit::ForcedAdapterKind = kit::DisplayAdapter::Detect;
    kit::ShadowBufferFlag = kit::MonoColorMapFlag = false;
    kit::BreakCheckFlag = true;
    kit::MenuColors = {};
    kit::PickColors = {};
  }

  // A new machine with `video`, and the master-environment variables set.
  void StartOn(const platform::VideoConfig& video,
               const std::vector<std::pair<std::string, std::string>>& vars = {}) {
    // Tests with a loop of cases call StartOn several times, so SetUp alone would not keep one
    // case's forced kind or colours out of the next.
    ResetDisplay();
    StartMachine([&video](platform::MachineConfig& c) { c.video = video; });
    EnvBlock master;
    FindMasterEnvironment(master);
    // ASSERT_TRUE leaves the function with a plain return, which is why this helper returns void.
    // A name already present is given the new value's test only through SetEnvVariable's result.
    for (const auto& [name, value] : vars) ASSERT_TRUE(SetEnvVariable(master, name, value));
    // Also brings the cursor to the top, which PrintedLines relies on as the start of its count.
    ClearScreen();
  }

  static platform::VideoConfig Video(AdapterKind adapter, int columns = 80, int rows = 25) {
    platform::VideoConfig v;
    v.adapter = adapter;
    v.columns = columns;
    v.rows = rows;
    return v;
  }

  // The rows the console wrote, from the top of the cleared screen to the cursor.
  static std::vector<std::string> PrintedLines() {
    std::vector<std::string> lines = ScreenLines();
    // The cursor row counts from 1 and its own row is left out: a cursor on row 1 gives no lines,
    // one on row 16 gives 15. Text not yet ended by a line break is therefore not returned.
    lines.resize(std::size_t(kit::CursorRowOnScreen() - 1));
    return lines;
  }
};

// One row of the detection table. The name becomes part of the test's name, so GoogleTest wants it
// unique and made of letters, digits and underscores.
struct MonitorCase {
  std::string name;
  AdapterKind adapter;
  std::string monitor;  // "" = not set
  int kind;             // DisplayAdapterKind after the detection
  int forced;           // ForcedAdapterKind as a signed byte
  bool mono_colors;     // ForceMonoColors
  bool herc_colors;     // UseHercColors
  bool mono_map;        // MonoColorMapFlag
};
// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const MonitorCase& c, std::ostream* os) {
  *os << c.name;
}

// Adds the parameter to the existing fixture through WithParamInterface, because the fixture
// already derives from a GoogleTest base.
class MonitorTable : public DisplaySetup, public ::testing::WithParamInterface<MonitorCase> {};

TEST_P(MonitorTable, SetsTheAdapterKindAndMonochromeSettings) {
  const MonitorCase& c = GetParam();
  std::vector<std::pair<std::string, std::string>> vars;
  // An empty string leaves the variable out altogether; it is not stored with an empty value.
  if (!c.monitor.empty()) vars.emplace_back("MONITOR", c.monitor);
  StartOn(Video(c.adapter), vars);

  DetectDisplay();

  // The two kinds are separate results: what the program takes the display for, and the override.
  // Compared as int, a failure shows plain numbers and the unset override reads as -1.
  EXPECT_EQ(int(kit::DisplayAdapterKind), c.kind);
  EXPECT_EQ(int(kit::ForcedAdapterKind), c.forced);
  EXPECT_EQ(ForceMonoColors, c.mono_colors);
  EXPECT_EQ(UseHercColors, c.herc_colors);
  EXPECT_EQ(kit::MonoColorMapFlag, c.mono_map);
  // ResetDisplay cleared this flag, so a true value here comes from the detection, whatever the
  // adapter or variable.
  EXPECT_TRUE(kit::ShadowBufferFlag);
  EXPECT_FALSE(DisplayDiagnostics);
  EXPECT_EQ(PrintedLines(), std::vector<std::string>{}) << "nothing printed without TERMMODE";
}

// The kinds count from 0 in the order the diagnostics print: MonoHerc, CGA, MCGA, EGA, VGA, PGC.
// Kind and override may differ: MONOCHROME on a VGA card overrides with 0 but gives kind 1, and
// PGC on an EGA card overrides with 5 but stays at 3. Words overlap too. MCGA contains CGA and
// must still give 2, and HERCMONO contains MONO but must set the Hercules colours alone.
INSTANTIATE_TEST_SUITE_P(
    DetectDisplay, MonitorTable,
    ::testing::Values(
        MonitorCase{"NoMonitorVga", AdapterKind::Vga, "", 4, -1, false, false, false},
        MonitorCase{"Mcga", AdapterKind::Vga, "MCGA", 2, 2, false, false, false},
        MonitorCase{"CgaInColourMode", AdapterKind::Vga, "CGA", 1, 1, false, false, false},
        MonitorCase{"CgaWithMode7", AdapterKind::Monochrome, "CGA", 0, 1, false, false, false},
        MonitorCase{"Ega", AdapterKind::Vga, "EGA", 3, 3, false, false, false},
        MonitorCase{"PgcKeepsTheDetectedKind", AdapterKind::Ega, "PGC", 3, 5, false, false, false},
        MonitorCase{"MonochromeOnAColourCard", AdapterKind::Vga, "MONOCHROME", 1, 0, true, false,
                    true},
        MonitorCase{"SvgaContainsVga", AdapterKind::Ega, "SVGA", 4, 4, false, false, false},
        MonitorCase{"HercMonoTakesTheHercRowOnly", AdapterKind::Vga, "HERCMONO", 1, 0, false, true,
                    true},
        MonitorCase{"TrimmedAndUpperCased", AdapterKind::Vga, "  mcga ", 2, 2, false, false, false},
        MonitorCase{"UnknownWordChangesNothing", AdapterKind::Ega, "PLASMA", 3, -1, false, false,
                    false},
        MonitorCase{"HerculesCardFound", AdapterKind::Hercules, "", 0, 0, false, true, true},
        MonitorCase{"PlainMonochromeCardIsNoHercules", AdapterKind::Monochrome, "", 0, -1, false,
                    false, false}),
    [](const ::testing::TestParamInfo<MonitorCase>& i) { return i.param.name; });

TEST_F(DisplaySetup, MonitorSettingIsTrimmedAndUpperCased) {
  // The value begins with a tab, so trimming has to take more than blanks.
  StartOn(Video(AdapterKind::Vga), {{"MONITOR", "\t svga  "}});
  DetectDisplay();
  EXPECT_EQ(MonitorSetting.str(), "SVGA");
}

TEST_F(DisplaySetup, HerculesCardShowingGraphicsIsSwitchedToText) {
  platform::VideoConfig v = Video(AdapterKind::Hercules);
  v.herc_graphics = true;
  StartOn(v);
  // Makes sure the machine really starts in graphics; otherwise the check after the detection
  // would hold without any switch.
  ASSERT_TRUE(kit::MonoCardInGraphics());
  DetectDisplay();
  EXPECT_FALSE(kit::MonoCardInGraphics());
  EXPECT_TRUE(UseHercColors);
}

// Differs from the test above in herc_light_pen alone. The card stays in graphics, yet the colour
// setting and the override both say Hercules, so recognising the card must not depend on a
// successful switch to text.
TEST_F(DisplaySetup, HerculesCardWithoutLightPenStaysInGraphicsButCountsAsHercules) {
  platform::VideoConfig v = Video(AdapterKind::Hercules);
  v.herc_graphics = true;
  v.herc_light_pen = false;
  StartOn(v);
  DetectDisplay();
  EXPECT_TRUE(kit::MonoCardInGraphics());
  EXPECT_TRUE(UseHercColors);
  EXPECT_EQ(kit::ForcedAdapterKind, kit::DisplayAdapter::MonoOrHercules);
}

TEST_F(DisplaySetup, MonochromeSetsTheEntryEditingColour) {
  // The short word MONO is enough; the table above uses the long form MONOCHROME.
  StartOn(Video(AdapterKind::Vga), {{"MONITOR", "MONO"}});
  DetectDisplay();
  EXPECT_EQ(NewFieldEditingAttr(), 0x7F);
}

TEST_F(DisplaySetup, BlankTermModeShowsNoDiagnostics) {
  // Three blanks count as not set. No key is scripted, so a listing shown by mistake would also
  // fail by running out of keys at its prompt.
  StartOn(Video(AdapterKind::Vga), {{"TERMMODE", "   "}});
  DetectDisplay();
  EXPECT_FALSE(DisplayDiagnostics);
  EXPECT_EQ(PrintedLines(), std::vector<std::string>{});
}

TEST_F(DisplaySetup, TermModeShowsTheDiagnosticsBeforeAndAfterTheDetection) {
  StartOn(Video(AdapterKind::Vga), {{"TERMMODE", "x"}, {"MONITOR", "hercmono"}});
  Keys("Enter Enter");
  DetectDisplay();
  EXPECT_TRUE(DisplayDiagnostics);
  EXPECT_EQ(KeysLeft(), 0u) << "each listing waits for Enter";
  // Two listings of six lines, each followed by the empty line that Enter leaves. The first shows
  // the state before the variable takes effect (kind 4, override -1), although the variable itself
  // is already read and upper-cased. After the Pos line the second shows kind 1 and override 0.
  // The text is compared exactly, and the label differs with the value: UseHerceColors goes with
  // False, UseHercColors with True.
  const std::vector<std::string> want{
      "CurrentDisplay (MonoHerc,CGA,MCGA,EGA,VGA,PGC): 4",
      "Override Display value (-1 default): -1",
      "UseHerceColors False",
      "ForceMonoColors False",
      "Monitor = HERCMONO",
      " Strike any key...",
      "",  // the line read, empty
      "Pos(HERC)",
      "CurrentDisplay (MonoHerc,CGA,MCGA,EGA,VGA,PGC): 1",
      "Override Display value (-1 default): 0",
      "UseHercColors True",
      "ForceMonoColors False",
      "Monitor = HERCMONO",
      " Strike any key...",
      "",
  };
  EXPECT_EQ(PrintedLines(), want);
}

TEST_F(DisplaySetup, DiagnosticsNameTheMonochromeChoiceAndPgc) {
  // MONO adds a Pos line before the second listing, while PGC goes straight to it, with kind 4
  // kept and override 5.
  const struct {
    const char* monitor;
    std::vector<std::string> second;  // the lines after the first listing and its empty line
  } cases[] = {
      {"MONO",
       {"Pos(MONO)", "CurrentDisplay (MonoHerc,CGA,MCGA,EGA,VGA,PGC): 1",
        "Override Display value (-1 default): 0", "UseHerceColors False", "ForceMonoColors True",
        "Monitor = MONO", " Strike any key...", ""}},
      {"PGC",
       {"CurrentDisplay (MonoHerc,CGA,MCGA,EGA,VGA,PGC): 4",
        "Override Display value (-1 default): 5", "UseHerceColors False", "ForceMonoColors False",
        "Monitor = PGC", " Strike any key...", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.monitor);
    StartOn(Video(AdapterKind::Vga), {{"TERMMODE", "ON"}, {"MONITOR", c.monitor}});
    Keys("Enter Enter");
    DetectDisplay();
    std::vector<std::string> lines = PrintedLines();
    // Guards the iterator below: begin() + 7 is valid only with at least seven lines, the six of
    // the first listing and its empty one.
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.end()), c.second);
  }
}

TEST_F(DisplaySetup, DiagnosticsWaitForAWholeLine) {
  StartOn(Video(AdapterKind::Vga));
  // Letters without Enter are read but do not end the wait, despite the prompt's wording, so the
  // script runs out.
  Keys("\"ab\"");
  EXPECT_THROW(ShowDisplayDiagnostics(), platform::keyboard::ScriptExhausted);
  Keys("\"ab\" Enter");
  ShowDisplayDiagnostics();
  EXPECT_EQ(KeysLeft(), 0u);
}

TEST_F(DisplaySetup, NoMasterEnvironmentReadsAsEmpty) {
  // The variables are written while the environment can still be found. They stay in memory, so
  // the empty results below come from the failed search and not from absent values.
  StartOn(Video(AdapterKind::Vga), {{"TERMMODE", "ON"}, {"MONITOR", "MCGA"}});
  // The interpreter's PSP no longer heads its block: the master environment is not found.
  std::uint16_t owner =
      platform::mem().Word(platform::kIvtSeg, platform::VectorSegmentOffset(0x2E));
  platform::mem().SetWord(platform::kIvtSeg, platform::VectorSegmentOffset(0x2E), 0);
  // With TERMMODE unread no listing appears, so no keys are needed, and the kind stays as found
  // from the card instead of following MCGA.
  DetectDisplay();
  platform::mem().SetWord(platform::kIvtSeg, platform::VectorSegmentOffset(0x2E), owner);
  EXPECT_FALSE(DisplayDiagnostics);
  EXPECT_EQ(MonitorSetting.str(), "");
  EXPECT_EQ(kit::DisplayAdapterKind, kit::DisplayAdapter::Vga);
}

// The colour choice.

struct SchemeCase {
  std::string name;
  AdapterKind adapter;
  int rows;
  std::string monitor;
  bool config_mono;  // ForceMonoColors set by the configuration after the detection
  ColorScheme scheme;
};
void PrintTo(const SchemeCase& c, std::ostream* os) {
  *os << c.name;
}

// Runs the choice on top of a real detection, so the cases also cover how the two work together.
class SchemeTable : public DisplaySetup, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(SchemeTable, ChoosersCopyTheSchemeOfTheDisplay) {
  const SchemeCase& c = GetParam();
  std::vector<std::pair<std::string, std::string>> vars;
  if (!c.monitor.empty()) vars.emplace_back("MONITOR", c.monitor);
  // The width stays at 80; the row count is what separates Color from ColorTall.
  StartOn(Video(c.adapter, 80, c.rows), vars);
  DetectDisplay();
  // Can only switch the setting on. A false in the table keeps what the detection decided, as for
  // MONOCHROME on a VGA card, which gets Mono by itself.
  if (c.config_mono) ForceMonoColors = true;

  // Checked apart from the copies, because some table entries hold equal bytes and the copied
  // colours could not tell those schemes apart.
  EXPECT_EQ(ChosenColorScheme(), c.scheme);
  ChooseMenuColors();
  ChoosePickColors();
  // The scheme's number is the index into both tables, so the enumerators and the entries must
  // keep the same order.
  EXPECT_EQ(kit::MenuColors, MenuColorSchemes[std::size_t(c.scheme)]);
  EXPECT_EQ(kit::PickColors, PickColorSchemes[std::size_t(c.scheme)]);
}

// Monochrome goes before the row count: 50 rows with the configuration switch give Mono, not
// ColorTall. The Hercules setting counts only together with monochrome: HERC on a VGA card stays
// Color, and with the switch it becomes Hercules.
INSTANTIATE_TEST_SUITE_P(
    ColorChoice, SchemeTable,
    ::testing::Values(
        SchemeCase{"Vga25Rows", AdapterKind::Vga, 25, "", false, ColorScheme::Color},
        SchemeCase{"Vga50Rows", AdapterKind::Vga, 50, "", false, ColorScheme::ColorTall},
        SchemeCase{"Vga50RowsMonoByConfiguration", AdapterKind::Vga, 50, "", true,
                   ColorScheme::Mono},
        SchemeCase{"Cga25Rows", AdapterKind::Cga, 25, "", false, ColorScheme::Color},
        SchemeCase{"MonochromeMonitorOnVga", AdapterKind::Vga, 25, "MONOCHROME", false,
                   ColorScheme::Mono},
        SchemeCase{"MonochromeCard", AdapterKind::Monochrome, 25, "", false, ColorScheme::Mono},
        SchemeCase{"HerculesCard", AdapterKind::Hercules, 25, "", false, ColorScheme::Hercules},
        SchemeCase{"HercMonitorOnVgaStaysColour", AdapterKind::Vga, 25, "HERC", false,
                   ColorScheme::Color},
        SchemeCase{"HercMonitorWithMonoConfiguration", AdapterKind::Vga, 50, "HERC", true,
                   ColorScheme::Hercules}),
    [](const ::testing::TestParamInfo<SchemeCase>& i) { return i.param.name; });

// The bytes are written out here because the test above compares copies with the same tables and
// would pass after an accidental change to an entry.
TEST_F(DisplaySetup, SchemesHoldTheMakersBytes) {
  const kit::MenuColorSet menu_color{0x1F, 0x1F, 0x1F, 0x1E, 0x1B, 0x0C, 0x19, 0x78};
  const kit::MenuColorSet menu_mono{0x0F, 0x0F, 0x0F, 0x70, 0x78, 0x0F, 0x07, 0x08};
  const kit::PickColorSet pick_color{0x1F, 0x1F, 0x1F, 0x1E, 0x17, 0x1E, 0x19};
  const kit::PickColorSet pick_mono{0x0F, 0x0F, 0x0F, 0x70, 0x07, 0x78, 0x07};
  EXPECT_EQ(MenuColorSchemes, (std::array{menu_color, menu_color, menu_mono, menu_mono}));
  EXPECT_EQ(PickColorSchemes, (std::array{pick_color, pick_color, pick_mono, pick_mono}));
}

TEST_F(DisplaySetup, EditColoursOnColourAndMonochromeDisplays) {
  // On a colour display the prompt and field keep their start values 0x1F and 0x0B. Forced
  // monochrome colours change the field alone, to 0x1F, while a monochrome card changes the whole
  // set.
  const struct {
    const char* what;
    AdapterKind adapter;
    bool force_mono;
    std::uint8_t main, accent, active, prompt, field;
    bool mono_map;
  } cases[] = {
      {"colour", AdapterKind::Vga, false, 0x1F, 0x1F, 0x0B, 0x1F, 0x0B, false},
      {"colour card, monochrome colours", AdapterKind::Vga, true, 0x1F, 0x1F, 0x0B, 0x1F, 0x1F,
       false},
      {"monochrome card", AdapterKind::Monochrome, false, 0x0F, 0x07, 0x0F, 0x0F, 0x0F, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartOn(Video(c.adapter));
    DetectDisplay();
    // Overwrites what the detection set. The last case has false here and still gets the
    // monochrome set, so for these colours the card decides and not this setting alone.
    ForceMonoColors = c.force_mono;
    kit::ActiveTextAttribute = 0x0B;
    ChooseEditColors();
    EXPECT_EQ(MainColor, c.main);
    EXPECT_EQ(AccentColors, (std::array<std::uint8_t, 3>{c.accent, c.accent, c.accent}));
    EXPECT_EQ(kit::Attr(kit::ActiveTextAttribute), c.active);
    EXPECT_EQ(PathPromptColor, c.prompt);
    EXPECT_EQ(PathFieldColor, c.field);
    // The detection leaves this flag false for a plain monochrome card, as the monitor table
    // shows, so the true of the last case comes from ChooseEditColors.
    EXPECT_EQ(kit::MonoColorMapFlag, c.mono_map);
  }
}

// The screen-width check.

TEST_F(DisplaySetup, WidthsFrom80To132Pass) {
  // Both ends of the accepted range, which are themselves included.
  for (int columns : {80, 132}) {
    SCOPED_TRACE(columns);
    StartOn(Video(AdapterKind::Vga, columns, 25));
    CheckScreenColumns();
    // StartOn sets the flag to true in each round, so false proves that the check ran to its last
    // step.
    EXPECT_FALSE(kit::BreakCheckFlag);
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_FALSE(display_setup_state.ProgramErrorWindow);
  }
}

TEST_F(DisplaySetup, NarrowScreenShowsTheErrorWindowAndEndsWith32767) {
  StartOn(Video(AdapterKind::Vga, 40, 25));
  // Dots in place of blanks, so that a restored screen can be told from one that was merely
  // cleared.
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 40; ++c) platform::video::PutCell(r, c, kit::Cell{'.', 0x07});
  kit::ActiveTextAttribute = 0x0B;
  Keys("Space");
  // Halted runs the call and hands back the exit code with which it ended the program.
  EXPECT_EQ(Halted([] { CheckScreenColumns(); }), 32767);
  EXPECT_EQ(KeysLeft(), 0u);
  EXPECT_FALSE(display_setup_state.ProgramErrorWindow);
  EXPECT_TRUE(kit::BreakCheckFlag) << "the check ends the program before its last step";
  EXPECT_EQ(Row(1), std::string(40, '.')) << "the screen under the window is back";
}

TEST_F(DisplaySetup, UnsupportedWidthWindowWhileItWaits) {
  StartOn(Video(AdapterKind::Vga, 40, 25));
  kit::ActiveTextAttribute = 0x1E;
  // With no key scripted the wait throws, which leaves the window open for inspection.
  EXPECT_THROW(ShowUnsupportedWidth(), platform::keyboard::ScriptExhausted);
  ASSERT_TRUE(display_setup_state.ProgramErrorWindow);
  // Framed over the whole screen, headed, in the attribute in force.
  EXPECT_EQ(CellAt(1, 1).ch, 0xC9);
  // 0xC9 and 0xBC are the double-line top left and bottom right corners of code page 437.
  EXPECT_EQ(CellAt(25, 40).ch, 0xBC);
  EXPECT_NE(Row(1).find(" Lanternbrook (TM) Program Error "), std::string::npos);
  EXPECT_EQ(CellAt(1, 1).attr, 0x1E);
  EXPECT_EQ(CellAt(5, 5).attr, 0x1E);
  // Four lines centred from the middle row on; the prompt over the bottom frame line.
  EXPECT_EQ(Text(12, 7, 28), "Unsupported or Indeterminate");
  // The longest line has 28 characters, so (40 - 28) / 2 = 6 cells stay free and the text starts
  // in column 7. Shorter lines are centred too: Screen Width has 12 characters and gets 8 blanks
  // on either side.
  EXPECT_EQ(Text(13, 7, 28), "        Screen Width        ");
  EXPECT_EQ(Text(14, 7, 28), "            ERROR           ");
  EXPECT_EQ(Text(15, 7, 28), "      Program Aborted!      ");
  EXPECT_EQ(CellAt(12, 7).attr, 0x1E);
  EXPECT_EQ(Text(25, 12, 16), " Strike any key ");
  EXPECT_FALSE(platform::video::CursorVisible());
  // The exception skipped the normal closing, so the test has to release the window itself.
  kit::DestroyTextWindow(display_setup_state.ProgramErrorWindow);
}

TEST_F(DisplaySetup, ErrorWindowWithoutMemoryEndsAtOnceWithoutAMessage) {
  // Called directly because StartOn offers no way to limit the heap.
  ResetDisplay();
  StartMachine([](platform::MachineConfig& c) {
    c.video.columns = 40;
    c.heap_limit = 4096;
  });
  ClearScreen();
  // Stays in scope until the test ends, so the window finds no memory. No key is scripted either:
  // the exit must come without a prompt, with the same code as the normal path.
  HeapTaken full;
  EXPECT_EQ(Halted([] { OpenProgramErrorWindow(); }), 32767);
  EXPECT_FALSE(display_setup_state.ProgramErrorWindow);
  EXPECT_EQ(Row(1), std::string(40, ' '));
}

}  // namespace
}  // namespace lb::common::testing
