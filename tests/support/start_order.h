// Looking at a program's start order in tests: the sections' names, the procedure of one, and
// the program's own section in its place.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/startup.h"

namespace lb::testing {

inline std::vector<std::string> SectionNames(std::span<const common::StartSection> order) {
  std::vector<std::string> names;
  for (const common::StartSection& s : order) names.emplace_back(s.Name);
  return names;
}

inline common::StartProc SectionProc(std::span<const common::StartSection> order,
                                     std::string_view name) {
  for (const common::StartSection& s : order)
    if (s.Name == name) return s.Start;
  return nullptr;
}

// The program's own section `name` runs the program's procedure, and every section without a
// procedure is one of the kit's units that set nothing up.
inline void ExpectOwnSection(std::span<const common::StartSection> order, std::string_view name,
                             common::StartProc own) {
  EXPECT_EQ(SectionProc(order, name), own) << name;
  for (const common::StartSection& s : order) {
    if (s.Start != nullptr) continue;
    EXPECT_TRUE(s.Name == "kit date unit" || s.Name == "kit run-time error interception" ||
                s.Name == "kit DOS utilities")
        << s.Name << " has no procedure";
  }
}

}  // namespace lb::testing
