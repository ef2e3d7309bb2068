/*
 * Holds the start-up order of three programs to exact lists of section names. SLOTSPY and NAMEPEEK
 * take their error-log start as an argument and build the order from it, while PageKick's is a
 * ready constant. After the names, each test looks up single slots by name to compare the
 * procedure, since different screen starts go by the same section name.
 */
#include "tests/support/start_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driveutil/namepeek_program.h"
#include "driveutil/pagekick_program.h"
#include "driveutil/slotspy_program.h"

namespace lb::driveutil {
namespace {

using lb::testing::ExpectOwnSection;
using lb::testing::SectionNames;
using lb::testing::SectionProc;

// Stands in for both programs' error-log start; its address is what the tests look for.
void OwnErrorLogStart() {}

TEST(SlotspyStartOrder, RunsItsOwnErrorLogStartInItsPlace) {
  constexpr auto order = SlotspyStartOrder(&OwnErrorLogStart);
  // The window unit comes before the printer support here, unlike in NAMEPEEK's order, where it
  // follows the error-log start.
  EXPECT_EQ(SectionNames(order),
            (std::vector<std::string>{
                "kit screen unit", "kit mouse unit", "kit date unit",
                "kit run-time error interception", "kit DOS utilities", "kit window unit",
                "run-time printer support", "kit line editor", "kit pick-list unit",
                "kit entry-screen unit", "ErrorStateStart", "DetectDisplay", "CheckScreenColumns",
                "SLOTSPY error-log start", "EnvironmentSwitchStart", "ConfigMaintenanceStart"}));
  ExpectOwnSection(order, "SLOTSPY error-log start", &OwnErrorLogStart);
  EXPECT_EQ(SectionProc(order, "kit screen unit"), common::section::KitScreen.Start);
}

// NAMEPEEK's screen unit leaves the start-up attribute to its own error-log start.
TEST(NamepeekStartOrder, RunsItsOwnErrorLogStartInItsPlace) {
  constexpr auto order = NamepeekStartOrder(&OwnErrorLogStart);
  EXPECT_EQ(SectionNames(order),
            (std::vector<std::string>{"kit screen unit", "kit mouse unit", "kit date unit",
                                      "kit run-time error interception", "kit DOS utilities",
                                      "run-time printer support", "ErrorStateStart",
                                      "NAMEPEEK error-log start", "kit window unit",
                                      "kit line-editor keys", "EnvironmentSwitchStart"}));
  ExpectOwnSection(order, "NAMEPEEK error-log start", &OwnErrorLogStart);
  EXPECT_EQ(SectionProc(order, "kit screen unit"), common::section::KitScreenPlain.Start);
}

TEST(PageKickStartOrder, ScreenKeepingDosBreakThenThePrinter) {
  // Comparing whole vectors also catches an extra section, so adding a unit to PageKick means
  // changing this list.
  EXPECT_EQ(SectionNames(kPageKickStartOrder),
            (std::vector<std::string>{"kit screen unit", "run-time printer support"}));
  ExpectOwnSection(kPageKickStartOrder, "kit screen unit", &common::StartScreenKeepingBreak);
}

}  // namespace
}  // namespace lb::driveutil
