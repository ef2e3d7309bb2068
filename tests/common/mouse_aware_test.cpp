/*
 * Checks the mouse-aware forms of the pause, the main window and the status clock against the
 * frame's plain behaviour. The frame reaches the program's own versions through the slots in
 * Hooks, which a test fills after the machine start, since that start resets them. Pauses are
 * measured on the simulated clock as differences of a running total.
 */
#include "common/mouse_aware.h"

#include <string>
#include <vector>

#include "common/frame_windows.h"
#include "common/scramble.h"
#include "kit/mouse.h"
#include "platform/clock.h"
#include "tests/common/frame_fixture.h"

namespace lb::common::testing {
namespace {

class MouseAware : public FrameTest {
 protected:
  void StartWithMouse(bool mouse) {
    StartMachine([mouse](platform::MachineConfig& c) { c.mouse = mouse; });
    ASSERT_EQ(kit::MousePresent, mouse);
    // Set after the start, which would otherwise put the title back to its start value.
    ProgramTitle = ScrambleText(" Mouse Test ");
  }
};

TEST_F(MouseAware, PauseIsTheProgramsShortPauseThenTheCursorHidden) {
  // Static so that the hook's lambda can use it without a capture; it is cleared because it
  // outlives the test body.
  static std::vector<std::string> steps;
  steps.clear();
  Hooks.ShortPause = [] {
    steps.push_back(platform::video::CursorVisible() ? "pause, cursor shown" : "pause");
  };
  kit::CursorUnderline();
  mouse_aware::PauseAndHideCursor();
  // The hook saw the cursor still shown, which proves that the pause comes before the hiding.
  EXPECT_EQ(steps, (std::vector<std::string>{"pause, cursor shown"}));
  EXPECT_FALSE(platform::video::CursorVisible());

  // A program whose ShortPause is empty only hides the cursor.
  Hooks.ShortPause = &EmptyHook;
  const unsigned long paused = platform::clock::TotalPausedMs();
  kit::CursorUnderline();
  mouse_aware::PauseAndHideCursor();
  EXPECT_EQ(platform::clock::TotalPausedMs(), paused);
  EXPECT_FALSE(platform::video::CursorVisible());
}

// Every message box opens through the hook slot: with a mouse driver it pauses once after the
// window is open (the frame's 150 ms), without one it does not.
TEST_F(MouseAware, MainWindowPausesOnlyWithAMouseDriver) {
  for (bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "no mouse");
    StartWithMouse(mouse);
    Hooks.OpenMainWindow = &mouse_aware::OpenMainWindow;
    const unsigned long paused = platform::clock::TotalPausedMs();
    Keys(R"("x")");
    ShowWidthErrorBox("");
    EXPECT_EQ(platform::clock::TotalPausedMs() - paused, mouse ? 150u : 0u);
    EXPECT_EQ(KeysLeft(), 0u);
  }
}

TEST_F(MouseAware, MainWindowIsTheFramesWithTheCursorHidden) {
  StartWithMouse(true);
  ClearScreen();
  mouse_aware::OpenMainWindow("");
  ASSERT_TRUE(MessageWindow);
  EXPECT_EQ(MessageWindow->spec.corners, (kit::Rect{1, 1, 80, 25}));
  EXPECT_EQ(MessageWindow->spec.header_text, " Mouse Test ");
  EXPECT_FALSE(platform::video::CursorVisible());
  // A second one replaces the first.
  mouse_aware::OpenMainWindow(" Other ");
  EXPECT_EQ(MessageWindow->spec.header_text, " Other ");
  // A single layer shows that the first window was destroyed and not just covered.
  EXPECT_EQ(kit::LayerCount(), 1);
}

TEST_F(MouseAware, StatusClockHasNoMarker) {
  OpenWorkWindow(" Work ");
  const std::string first_row = Row(2);
  Keys(R"("y")");
  EXPECT_EQ(mouse_aware::ShowStatusClock(), 0x1579);
  EXPECT_EQ(Row(2), first_row);
  // The 30-character clock starts at 40 - 15 = 25, the same place as the frame's own.
  EXPECT_EQ(Text(24, 25, 10), " Thursday ") << Row(24);
}

}  // namespace
}  // namespace lb::common::testing
