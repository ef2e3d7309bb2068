// FOLDBACK's start-up variants in the test process: its display detection (the short
// diagnostic, MONITOR's monochrome choice, nothing kept for the end of the run) and the offer
// screen with its bells and its message-window pause with and without a mouse driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/display_setup.h"
#include "dirstack/display_detect.h"
#include "dirstack/envoffer.h"
#include "kit/mouse.h"
#include "platform/clock.h"
#include "tests/dirstack/dirstack_fixture.h"

namespace lb::dirstack::testing {
namespace {

using FoldbackStartup = DirstackTest;

TEST_F(FoldbackStartup, TermmodeDiagnosticBeforeAndAfterTheChoice) {
  StartFoldback({{"TERMMODE", "on"}, {"MONITOR", "EGA"}});
  Keys("Enter Enter");
  DetectDisplay();
  EXPECT_EQ(KeysLeft(), 0u) << "each diagnostic waits for Enter";
  const std::vector<std::string> lines = ScreenLines();
  const std::vector<std::string> expected = {
      "CurrentDisplay (MonoHerc,CGA,MCGA,EGA,VGA,PGC): 4",
      "Override Display value (-1 default): -1 Strike any key...",
      "",
      "CurrentDisplay (MonoHerc,CGA,MCGA,EGA,VGA,PGC): 3",
      "Override Display value (-1 default): 3 Strike any key...",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5), expected);
  EXPECT_EQ(kit::DisplayAdapterKind, kit::DisplayAdapter::Ega);
  // Nothing is kept for the end of the run.
  EXPECT_FALSE(common::DisplayDiagnostics);
}

TEST_F(FoldbackStartup, MonitorMonoForcesMonochromeAndTheEditingColour) {
  StartFoldback({{"MONITOR", " mono "}});
  DetectDisplay();
  EXPECT_TRUE(common::ForceMonoColors);
  EXPECT_EQ(kit::ForcedAdapterKind, kit::DisplayAdapter::MonoOrHercules);
  EXPECT_EQ(ScreenLines().front(), "") << "no diagnostic without TERMMODE";
  EXPECT_EQ(NewFieldEditingAttr(), 0x7F);
}

// The offer opens through FOLDBACK's message window: with a mouse driver the window's pause
// runs FOLDBACK's ShortPause, which is empty, so neither run waits; the cursor is hidden.
TEST_F(FoldbackStartup, OfferWithItsBellsAndNoPauseWithOrWithoutAMouse) {
  for (bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "no mouse");
    StartFoldback({}, mouse);
    ASSERT_EQ(kit::MousePresent, mouse);
    const int bells = platform::video::BellCount();
    Keys("Enter");
    const unsigned long paused = platform::clock::TotalPausedMs();
    OfferEnvironmentSetting();
    EXPECT_TRUE(offer_state.OfferAnswer);
    EXPECT_EQ(platform::video::BellCount() - bells, 3);
    // The alarm's own two gaps between its bells, nothing more.
    EXPECT_EQ(platform::clock::TotalPausedMs() - paused, 125u);
    EXPECT_FALSE(common::MessageWindow) << "removed after the answer";
  }
  StartFoldback();
  Keys("\"n\"");
  OfferEnvironmentSetting();
  EXPECT_FALSE(offer_state.OfferAnswer);
}

}  // namespace
}  // namespace lb::dirstack::testing
