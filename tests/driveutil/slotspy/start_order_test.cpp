/*
 * Fixes SLOTSPY's start-up sequence by section name, then looks inside two slots to see which
 * procedures they hold: the caller's error-log start and the kit's screen start.
 */
#include "tests/support/start_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driveutil/slotspy/slotspy_program.h"

namespace lb::driveutil::slotspy {
namespace {

using lb::testing::ExpectOwnSection;
using lb::testing::SectionNames;
using lb::testing::SectionProc;

// Empty because the test needs just its address.
void OwnErrorLogStart() {}

TEST(SlotspyStartOrder, RunsItsOwnErrorLogStartInItsPlace) {
  constexpr auto order = SlotspyStartOrder(&OwnErrorLogStart);
  // The error-log start must come after ErrorStateStart and the two display checks, so a moved
  // section fails here even if none is lost.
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

}  // namespace
}  // namespace lb::driveutil::slotspy
