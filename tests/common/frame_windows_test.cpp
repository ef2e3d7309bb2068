/*
 * Drives the frame's windows on a simulated machine and reads characters and colour attributes
 * back from its screen. Keys scripts the input ahead of a call. When the script runs out, the
 * prompt's wait throws ScriptExhausted, which leaves a box on the screen to be examined. Many
 * tests fill the screen with a pattern and take a snapshot, so that a window which fails to
 * restore what it covered shows up as a difference. The open windows, colours and flags are
 * globals shared with the code under test, and StartMachine puts them back to their start values.
 */
#include "common/frame_windows.h"

#include "common/color_schemes.h"
#include "common/scramble.h"
#include "kit/keys.h"
#include "kit/mouse.h"
#include "runtime/heap.h"
#include "tests/common/frame_fixture.h"

namespace lb::common::testing {
namespace {

class FrameWindows : public FrameTest {};

// Rows are kept relative to the middle row so that one table serves both screen sizes. Row 4 is
// screen row 12 + 4 = 16 on 25 rows and 21 + 4 = 25 on 43 rows.
struct BoxCase {
  const char* what;
  void (*show)(std::string_view);
  std::vector<std::pair<int, std::string>> lines;  // screen row less M (rows div 2), text
  int prompt_row;                                  // the same
};

TEST_F(FrameWindows, MessageBoxesCentreTheirLinesOnTheirRows) {
  const BoxCase cases[] = {
      {"width error",
       &ShowWidthErrorBox,
       {{1, " Unsupported or Indeterminate Screen Width "},
        {2, "                   ERROR                   "},
        {3, "             Selection Aborted!            "}},
       4},
      {"environment space advice",
       &ShowEnvSpaceAdvice,
       {{-7, "Insufficient Operating System Environment Space available!"},
        {-5, "See your Operating System manual regarding COMMAND.COM and"},
        {-4, "starting a  second  command  processor  with an  increased"},
        {-3, "Environment space.                                        "},
        {-1, "It is recommended that you create a Shell from within your"},
        {0, "CONFIG.SYS upon Boot-up,  especially if you make extensive"},
        {1, "use of the Operating Systems SET command and the Operating"},
        {2, "Systems Environment Variables.                            "},
        {4, "A recommended size of  512 Bytes  is both versatile, space"},
        {5, "conscious, and Optimal for Lanternbrook programs usage.   "},
        {7, "See  Lanternbrook (TM) Program Guide  -  Lanternbrook (TM)"},
        {8, "Environment Variable Overview.                             "}},
       9},
      {"configuration corrupt",
       &ShowConfigCorruptWarning,
       {{-3, " WARNING...                                      "},
        {-2, " the Lanternbrook Configuration File \"LBCFG.DAT\" "},
        {-1, " has been  corrupted.  However,  operation  will "},
        {0, " continue with the original  Default Data setup. "},
        {1, " It is  recommended  that you run this  programs "},
        {2, " configuration  mode  to correct any Error(s) in "},
        {3, " the  Configuration File  that relate to running "},
        {4, " this Lanternbrook (TM) software program.        "}},
       5},
  };
  struct Geometry {
    int columns, rows;
  };
  for (Geometry g : {Geometry{80, 25}, Geometry{132, 43}}) {
    for (const BoxCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(g.columns) + "x" +
                   std::to_string(g.rows));
      // A new machine for each box also clears WidthErrorShown, which the width error box of an
      // earlier round has set; the last check of the loop depends on that.
      StartMachine([g](platform::MachineConfig& config) {
        config.video.columns = g.columns;
        config.video.rows = g.rows;
      });
      ASSERT_EQ(kit::ScreenColumns, g.columns);
      ASSERT_EQ(kit::ScreenRows, g.rows);
      const int m = g.rows / 2;
      AccentColors = {0x1E, 0x1C, 0x1A};
      FillPattern();
      // The snapshot is taken before the box opens and serves the restore check after the second
      // call.
      const auto before = Screen();
      // Without keys the run stops in the prompt's wait, with the box on the screen.
      EXPECT_THROW(c.show(" Box Title "), platform::keyboard::ScriptExhausted);
      for (const auto& [row, text] : c.lines) {
        // A line of 43 characters on 80 columns starts at 40 - 21 + 1 = 20; the halves are integer
        // divisions, so an odd length loses its half column.
        int col = g.columns / 2 - int(text.size()) / 2 + 1;
        EXPECT_EQ(Text(m + row, col, int(text.size())), text) << row;
        EXPECT_EQ(CellAt(m + row, col).attr, 0x1E) << row;
      }
      // The 16 characters of the prompt start at 40 - 8 = 32 on 80 columns, one column left of
      // where the formula for the text lines would put them.
      const int prompt_col = g.columns / 2 - 8;
      EXPECT_EQ(Text(m + c.prompt_row, prompt_col, 16), " Strike any key ");
      EXPECT_EQ(CellAt(m + c.prompt_row, prompt_col).attr, 0x1E);
      EXPECT_NE(Row(1).find(" Box Title "), std::string::npos) << Row(1);
      EXPECT_EQ(CellAt(1, 1).attr, 0x1C);               // frame colour
      EXPECT_EQ(CellAt(g.rows, g.columns).attr, 0x1C);  // the box covers the whole screen
      // The exception left the box open. It must go before the second call, or that call would
      // save and restore the box instead of the pattern.
      CloseAllWindowsBody();

      // With a key the box goes and the screen comes back as it was.
      Keys("Enter");
      c.show("");
      EXPECT_EQ(Screen(), before);
      EXPECT_FALSE(MessageWindow);
      EXPECT_EQ(KeysLeft(), 0u);
      // WidthErrorShown must be set by the width error box and stay clear for the other two.
      EXPECT_EQ(WidthErrorShown, c.show == &ShowWidthErrorBox);
    }
  }
}

// Without memory for the message window the run ends with the memory kind.
TEST_F(FrameWindows, MessageWindowWithoutMemoryEndsTheRun) {
  StartMachine([](platform::MachineConfig& c) { c.heap_limit = 4096; });
  // Holds the heap while the box tries to open, so the window finds no memory even under the small
  // limit.
  HeapTaken taken;
  ClearScreen();
  EXPECT_EQ(Halted([] { ShowWidthErrorBox(""); }), 20);
  EXPECT_FALSE(MessageWindow);
  EXPECT_TRUE(OnScreen("ERROR: 20 ... Insufficient (Or Allocation Of) Memory Error...")) << Row(1);
}

// ProgramTitle is stored scrambled, so finding the plain text in row 1 shows that it was
// unscrambled on the way to the window header.
TEST_F(FrameWindows, EmptyTitleGivesTheProgramTitle) {
  ProgramTitle = ScrambleText(" Lanternbrook Test ");
  EXPECT_THROW(ShowConfigCorruptWarning(""), platform::keyboard::ScriptExhausted);
  EXPECT_NE(Row(1).find(" Lanternbrook Test "), std::string::npos) << Row(1);
}

TEST_F(FrameWindows, PromptPutsBackTheCharactersInTheWindowColour) {
  FillPattern();
  const auto before = Screen();
  // The prompt takes its colour from the active attribute. That colour stays on columns 32 to 47
  // after the key, while the characters under the prompt come back.
  kit::ActiveTextAttribute = 0x4E;
  EXPECT_THROW(PressAnyKey(7), platform::keyboard::ScriptExhausted);
  EXPECT_EQ(Text(7, 32, 16), " Strike any key ");
  for (int c = 32; c < 48; ++c) EXPECT_EQ(CellAt(7, c).attr, 0x4E);

  // The first call ended by exception with the prompt still on row 7, so the pattern is drawn
  // again to match the snapshot.
  FillPattern();
  Keys("\"x\"");
  PressAnyKey(7);
  const auto after = Screen();
  for (int c = 1; c <= 80; ++c) {
    kit::Cell was = before.At(7, c);
    kit::Cell now = after.At(7, c);
    EXPECT_EQ(now.ch, was.ch) << c;
    EXPECT_EQ(now.attr, c >= 32 && c < 48 ? 0x4E : was.attr) << c;
  }
  EXPECT_TRUE(platform::video::CursorVisible());
}

// With a mouse the wait goes through the key-or-button wait: a click does not end it, a key
// does.
TEST_F(FrameWindows, PromptWithAMouseWaitsForAKey) {
  StartMachine([](platform::MachineConfig& c) { c.mouse = true; });
  ASSERT_TRUE(kit::MousePresent);
  FillPattern();
  std::string row = Row(7);
  Keys("Click(40,7) \"x\"");
  PressAnyKey(7);
  // Nothing left in the script means that the wait went past the click and took the key as well.
  EXPECT_EQ(KeysLeft(), 0u);
  EXPECT_EQ(Row(7), row);
  EXPECT_FALSE(kit::KeyIsWaiting());
}

TEST_F(FrameWindows, PromptDiscardsOneKeyTypedBeforeIt) {
  // If the waiting "a" ended the prompt, "b" would remain in the script and KeysLeft would be 1.
  Keys("\"a\" \"b\"");
  platform::keyboard::Idle();  // "a" is typed before the prompt shows
  ASSERT_TRUE(kit::KeyIsWaiting());
  PressAnyKey(5);
  EXPECT_EQ(KeysLeft(), 0u);
  EXPECT_FALSE(kit::KeyIsWaiting());
}

TEST_F(FrameWindows, ExtendedKeyEndsTheWaitAndLeavesNothing) {
  // An extended key arrives as two reads, a zero and then its code. Both must be taken, or the
  // second would answer the next wait.
  Keys("F2");
  PressAnyKey(5);
  EXPECT_FALSE(kit::KeyIsWaiting());
  EXPECT_EQ(KeysLeft(), 0u);

  // Typed before the prompt, its second half ends the wait at once.
  Keys("F2 \"x\"");
  platform::keyboard::Idle();
  PressAnyKey(5);
  // The discard takes the first half of F2 and the wait takes the second, so "x" is still
  // unplayed.
  EXPECT_EQ(KeysLeft(), 1u);
}

TEST_F(FrameWindows, FramedWindowCornersAreClamped) {
  struct Case {
    int x1, x2, y1, y2;
    kit::Rect expected;
    std::string header;
  };
  // The arguments go x1, x2, y1, y2, but the rectangle goes left, top, right, bottom. Corners off
  // the screen fall back to the screen's edges. An end before its start becomes start + 1, as rows
  // 8 and 3 give 8 and 9. Equal columns are widened too, 10 and 10 to 10 and 11, while equal rows
  // stay as they are.
  const Case cases[] = {
      {0, 0, 0, 0, {1, 1, 80, 25}, "Lanternbrook (TM) Software"},
      {10, 10, 5, 5, {10, 5, 11, 5}, "T"},
      {10, 5, 8, 3, {10, 8, 11, 9}, "T"},
      {81, 90, 26, 30, {1, 1, 80, 25}, "T"},
      {5, 20, 3, 10, {5, 3, 20, 10}, "T"},
  };
  for (const Case& c : cases) {
    // An empty header asks for the default one, which the first case expects. The windows are not
    // destroyed between rounds, so opening must cope with one that is already there.
    ASSERT_TRUE(OpenFramedWindow(c.x1, c.x2, c.y1, c.y2, c.header == "T" ? "T" : ""));
    ASSERT_TRUE(FramedWindow);
    EXPECT_EQ(FramedWindow->spec.corners, c.expected) << c.x1 << " " << c.y1;
    EXPECT_EQ(FramedWindow->spec.header_text, c.header);
  }
  kit::DestroyTextWindow(FramedWindow);
}

TEST_F(FrameWindows, FramedWindowFailureSticks) {
  StartMachine([](platform::MachineConfig& c) { c.heap_limit = 4096; });
  HeapTaken taken;
  EXPECT_FALSE(OpenFramedWindow(1, 40, 1, 10, "T"));
  EXPECT_TRUE(frame_windows_state.WindowFailed);
  taken.GiveBack();
  // The memory is back by now, but WindowFailed is still set and the opening is refused on its
  // account.
  EXPECT_FALSE(OpenFramedWindow(1, 40, 1, 10, "T"));
  kit::DestroyTextWindow(FramedWindow);
}

TEST_F(FrameWindows, WorkWindowRows) {
  OpenWorkWindow(" Work ");
  ASSERT_TRUE(WorkWindow);
  EXPECT_EQ(WorkWindow->spec.corners, (kit::Rect{1, 1, 80, 24}));
  // The height is the bottom row less the top row, not a count of rows: 24 - 1 = 23 here, and 17 -
  // 8 = 9 for the window below.
  EXPECT_EQ(WorkWindowHeight, 23);
  kit::DestroyTextWindow(WorkWindow);
  WorkWindowHeight = 9;
  OpenWorkWindow(" Work ");
  EXPECT_EQ(WorkWindow->spec.corners, (kit::Rect{1, 8, 80, 17}));
}

TEST_F(FrameWindows, BackdropLeavesTheLastRowAndPaintsShade) {
  ProgramTitle = ScrambleText("Title");
  FillPattern();
  kit::Cell last = CellAt(25, 1);
  OpenBackdropWindow();
  PaintBackdrop();
  EXPECT_EQ(MainWindow->spec.corners, (kit::Rect{1, 1, 80, 24}));
  EXPECT_EQ(CellAt(2, 2).ch, 0xB0);
  EXPECT_EQ(CellAt(25, 1), last);
  // The shade is painted by way of the fill character, which must be a blank again afterwards, or
  // later clears would draw shade.
  EXPECT_EQ(kit::FillGlyph, ' ');
}

TEST_F(FrameWindows, ClosingWithoutWindowsDoesNothing) {
  FillPattern();
  const auto before = Screen();
  CloseMainWindows();
  CloseMainWindows();
  CloseAllWindowsBody();
  EXPECT_EQ(Screen(), before);

  OpenMainWindow("x");
  OpenWorkWindow("y");
  // One call closes both the message window and the work window, and the pattern under them must
  // be whole again.
  CloseMainWindows();
  EXPECT_FALSE(MessageWindow);
  EXPECT_FALSE(WorkWindow);
  EXPECT_EQ(Screen(), before);
}

TEST_F(FrameWindows, StatusClockWithAKeyWaitingReturnsItAtOnce) {
  FillPattern();
  std::string row24 = Row(24);
  Keys("\"x\"");
  platform::keyboard::Idle();
  // The result has the scan code in the high byte and the character in the low byte: 0x2D and 0x78
  // for "x". With the key already there, the clock is not drawn at all.
  EXPECT_EQ(ShowStatusClock(""), 0x2D78);
  EXPECT_EQ(Row(24), row24);
}

TEST_F(FrameWindows, StatusClockShowsTheTimeWhileWaiting) {
  FillPattern();
  MainColor = 0x3E;
  Keys("\"y\"");
  EXPECT_EQ(ShowStatusClock(""), 0x1579);
  // The seconds are left out of the comparison, as the machine's clock may move on during the
  // wait.
  std::string clock = " Thursday 12/31/2026 08:00:";
  int col = 40 - 30 / 2;  // " Thursday 12/31/2026 08:00:00 " is 30 long
  EXPECT_EQ(Text(24, col, int(clock.size())), clock) << Row(24);
  EXPECT_EQ(CellAt(24, col).attr, 0x3E);

  // Forced mono takes precedence over MainColor, which still holds 0x3E.
  ForceMonoColors = true;
  Keys("\"y\"");
  (void)ShowStatusClock("");
  EXPECT_EQ(CellAt(24, col).attr, 0x07);
}

// A marker goes at the right end of the current window's first row once the key has come.
TEST_F(FrameWindows, StatusClockWritesItsMarkerWhenTheKeyComes) {
  OpenWorkWindow(" Work ");
  const std::string before = Row(2);
  Keys("\"y\"");
  (void)ShowStatusClock("");
  EXPECT_EQ(Row(2), before);
  Keys("\"y\"");
  (void)ShowStatusClock(" EDITTING BATFILE PATH ");
  int c = kit::WindowBottomRight().col;
  // The marker is 23 characters long and starts 24 columns short of the window's right column;
  // adding the window's left column turns that into a screen column.
  int screen_col = kit::WindowTopLeft().col + (c - 24);
  EXPECT_EQ(Text(2, screen_col, 23), " EDITTING BATFILE PATH ");
  EXPECT_EQ(CellAt(2, screen_col).attr, 0xF4);
}

}  // namespace
}  // namespace lb::common::testing
