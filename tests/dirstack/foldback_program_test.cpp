/*
 * Checks the list of start sections that FoldbackStartOrder builds around the display detection
 * routine passed to it. The names are compared in full and in order, then the routines behind
 * three of them by address.
 */
#include "dirstack/foldback_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errorlog.h"
#include "tests/support/start_order.h"

namespace lb::dirstack {
namespace {

using lb::testing::ExpectOwnSection;
using lb::testing::SectionNames;
using lb::testing::SectionProc;

void OwnDisplayDetection() {}

TEST(FoldbackStartOrder, RunsItsOwnDisplayDetectionInItsPlace) {
  // Being constexpr, the list is built at compile time, so FoldbackStartOrder must remain usable
  // in a constant expression.
  constexpr auto order = FoldbackStartOrder(&OwnDisplayDetection);
  EXPECT_EQ(
      SectionNames(order),
      (std::vector<std::string>{"kit screen unit", "kit window unit", "kit mouse unit",
                                "kit date unit", "kit DOS utilities", "run-time printer support",
                                "kit line editor", "kit pick-list unit", "kit entry-screen unit",
                                "ErrorStateStart", "FOLDBACK display detection",
                                "CheckScreenColumns", "kit run-time error interception",
                                "ErrorLogStart", "EnvironmentSwitchStart", "kit menu unit"}));
  // A matching name does not show which routine stands behind it, so the address is compared too.
  ExpectOwnSection(order, "FOLDBACK display detection", &OwnDisplayDetection);
  EXPECT_EQ(SectionProc(order, "kit screen unit"), common::section::KitScreen.Start);
  EXPECT_EQ(SectionProc(order, "ErrorLogStart"), &common::ErrorLogStart);
}

}  // namespace
}  // namespace lb::dirstack
