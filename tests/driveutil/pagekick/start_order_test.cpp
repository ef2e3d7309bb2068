/*
 * Checks that PageKick starts just two sections, the screen before the printer, and that the
 * screen's slot holds StartScreenKeepingBreak.
 */
#include "tests/support/start_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driveutil/pagekick/pagekick_program.h"

namespace lb::driveutil::pagekick {
namespace {

using lb::testing::ExpectOwnSection;
using lb::testing::SectionNames;

TEST(PageKickStartOrder, ScreenKeepingDosBreakThenThePrinter) {
  EXPECT_EQ(SectionNames(kPageKickStartOrder),
            (std::vector<std::string>{"kit screen unit", "run-time printer support"}));
  // The name alone would match another screen start too.
  ExpectOwnSection(kPageKickStartOrder, "kit screen unit", &common::StartScreenKeepingBreak);
}

}  // namespace
}  // namespace lb::driveutil::pagekick
