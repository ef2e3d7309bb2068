/*
 * Pins down the order in which NAMEPEEK's units start, as section names, and checks that the
 * error-log procedure handed to the order builder ends up in its own slot.
 */
#include "tests/support/start_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driveutil/namepeek/namepeek_program.h"

namespace lb::driveutil::namepeek {
namespace {

using lb::testing::ExpectOwnSection;
using lb::testing::SectionNames;
using lb::testing::SectionProc;

void OwnErrorLogStart() {}

// NAMEPEEK's screen unit leaves the start-up attribute to its own error-log start.
TEST(NamepeekStartOrder, RunsItsOwnErrorLogStartInItsPlace) {
  // constexpr makes the order a compile-time value, so NamepeekStartOrder must stay usable in a
  // constant expression.
  constexpr auto order = NamepeekStartOrder(&OwnErrorLogStart);
  EXPECT_EQ(SectionNames(order),
            (std::vector<std::string>{"kit screen unit", "kit mouse unit", "kit date unit",
                                      "kit run-time error interception", "kit DOS utilities",
                                      "run-time printer support", "ErrorStateStart",
                                      "NAMEPEEK error-log start", "kit window unit",
                                      "kit line-editor keys", "EnvironmentSwitchStart"}));
  ExpectOwnSection(order, "NAMEPEEK error-log start", &OwnErrorLogStart);
  // The name list can't tell KitScreenPlain from KitScreen, which goes by the same name, so the
  // procedure is compared.
  EXPECT_EQ(SectionProc(order, "kit screen unit"), common::section::KitScreenPlain.Start);
}

}  // namespace
}  // namespace lb::driveutil::namepeek
