#include "common/startup.h"

#include <vector>

#include "platform/dos_system.h"
#include "tests/common/frame_fixture.h"

namespace lb::common::testing {
namespace {

class ScreenUnitStart : public FrameTest {};

// The screen unit of most programs ends by saving the attribute and selecting 0Bh; NAMEPEEK's
// and PageKick's leave the attribute as found, and PageKick's leaves DOS break checking on.
TEST_F(ScreenUnitStart, EachVariantDoesItsOwnSteps) {
  struct Case {
    const char* name;
    StartSection section;
    bool saves;
    bool keeps_break;
  };
  const Case cases[] = {
      {"saving the attribute", section::KitScreen, true, false},
      {"plain", section::KitScreenPlain, false, false},
      {"keeping DOS break checking", section::KitScreenKeepingBreak, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.section.Name, "kit screen unit");
    ClearScreen();
    platform::video::PutCell(0, 0, kit::Cell{' ', 0x1E});  // the attribute at the cursor
    SavedAttribute = 0x07;
    platform::dos::SetBreakFlag(true);
    c.section.Start();
    EXPECT_EQ(std::uint8_t(kit::ActiveTextAttribute), c.saves ? 0x0B : 0x1E);
    EXPECT_EQ(SavedAttribute, c.saves ? 0x1E : 0x07);
    EXPECT_EQ(platform::dos::GetBreakFlag(), c.keeps_break);
  }
}

TEST(StartSections, RunInTheirOrder) {
  static std::vector<int> ran;
  ran.clear();
  const StartSection order[] = {
      {"first", [] { ran.push_back(1); }},
      {"second", [] { ran.push_back(2); }},
      {"third", [] { ran.push_back(3); }},
  };
  RunStartSections(order);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace lb::common::testing
