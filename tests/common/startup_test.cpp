#include "common/startup.h"

#include <string>
#include <vector>

#include "tests/common/frame_fixture.h"

namespace lb::common::testing {
namespace {

void FoldbackDisplay() {}
void SlotspyLogStart() {}
void NamepeekLogStart() {}

std::vector<std::string> Names(std::span<const StartSection> order) {
  std::vector<std::string> names;
  for (const StartSection& s : order) names.emplace_back(s.Name);
  return names;
}

StartProc ProcNamed(std::span<const StartSection> order, std::string_view name) {
  for (const StartSection& s : order)
    if (s.Name == name) return s.Start;
  return nullptr;
}

struct OrderCase {
  const char* program;
  std::vector<StartSection> order;
  std::vector<std::string> names;
  const char* own_section;  // the program's own version, passed in
  StartProc own;
};

TEST(StartOrder, OtherProgramsRunTheirOwnSectionsInTheirPlaces) {
  const OrderCase cases[] = {
      {"FOLDBACK",
       FoldbackStartOrder(&FoldbackDisplay),
       {"kit screen unit", "kit window unit", "kit mouse unit", "kit date unit",
        "kit DOS utilities", "run-time printer support", "kit line editor", "kit pick-list unit",
        "kit entry-screen unit", "ErrorStateStart", "FOLDBACK display detection",
        "CheckScreenColumns", "kit run-time error interception", "ErrorLogStart",
        "EnvironmentSwitchStart", "kit menu unit"},
       "FOLDBACK display detection",
       &FoldbackDisplay},
      {"SLOTSPY",
       SlotspyStartOrder(&SlotspyLogStart),
       {"kit screen unit", "kit mouse unit", "kit date unit", "kit run-time error interception",
        "kit DOS utilities", "kit window unit", "run-time printer support", "kit line editor",
        "kit pick-list unit", "kit entry-screen unit", "ErrorStateStart", "DetectDisplay",
        "CheckScreenColumns", "SLOTSPY error-log start", "EnvironmentSwitchStart",
        "ConfigMaintenanceStart"},
       "SLOTSPY error-log start",
       &SlotspyLogStart},
      {"NAMEPEEK",
       NamepeekStartOrder(&NamepeekLogStart),
       {"kit screen unit", "kit mouse unit", "kit date unit", "kit run-time error interception",
        "kit DOS utilities", "run-time printer support", "ErrorStateStart",
        "NAMEPEEK error-log start", "kit window unit", "kit line-editor keys",
        "EnvironmentSwitchStart"},
       "NAMEPEEK error-log start",
       &NamepeekLogStart},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.program);
    EXPECT_EQ(Names(c.order), c.names);
    EXPECT_EQ(ProcNamed(c.order, c.own_section), c.own);
    for (const StartSection& s : c.order) EXPECT_NE(s.Start, nullptr) << s.Name;
  }
  // The shared sections are the same procedures in every order.
  std::span<const StartSection> trailmap = TrailmapStartOrder();
  for (const char* shared : {"ErrorStateStart", "EnvironmentSwitchStart", "CheckScreenColumns"}) {
    EXPECT_EQ(ProcNamed(cases[0].order, shared), ProcNamed(trailmap, shared)) << shared;
  }
  EXPECT_EQ(ProcNamed(cases[0].order, "ErrorLogStart"), ProcNamed(trailmap, "ErrorLogStart"));
}

class ScreenUnitStart : public FrameTest {};

// Every program's screen unit but NAMEPEEK's ends by saving the attribute and selecting 0Bh.
TEST_F(ScreenUnitStart, SavesTheStartAttributeExceptInNamepeek) {
  struct Case {
    const char* program;
    std::vector<StartSection> order;
    bool saves;
  };
  std::span<const StartSection> trailmap = TrailmapStartOrder();
  const Case cases[] = {
      {"TRAILMAP", {trailmap.begin(), trailmap.end()}, true},
      {"FOLDBACK", FoldbackStartOrder(&FoldbackDisplay), true},
      {"SLOTSPY", SlotspyStartOrder(&SlotspyLogStart), true},
      {"NAMEPEEK", NamepeekStartOrder(&NamepeekLogStart), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    ClearScreen();
    platform::video::PutCell(0, 0, kit::Cell{' ', 0x1E});  // the attribute at the cursor
    SavedAttribute = 0x07;
    ProcNamed(c.order, "kit screen unit")();
    EXPECT_EQ(std::uint8_t(kit::ActiveTextAttribute), c.saves ? 0x0B : 0x1E);
    EXPECT_EQ(SavedAttribute, c.saves ? 0x1E : 0x07);
  }
}

}  // namespace
}  // namespace lb::common::testing
