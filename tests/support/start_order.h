// Looking at a program's start order in tests: the sections' names, and the procedure of one.
#pragma once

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

// The names of the sections that have no procedure to run; only the kit's units that set
// nothing up may be among them, never a program's own section.
inline std::vector<std::string> SectionsWithoutProc(std::span<const common::StartSection> order) {
  std::vector<std::string> names;
  for (const common::StartSection& s : order)
    if (s.Start == nullptr) names.emplace_back(s.Name);
  return names;
}

}  // namespace lb::testing
