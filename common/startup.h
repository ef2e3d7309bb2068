// The fixed order in which the start sections run before a program's main block.
#pragma once

#include <span>
#include <string_view>

namespace lb::common {

struct StartSection {
  std::string_view Name;
  void (*Start)();
};

// TRAILMAP and TMX.
std::span<const StartSection> TrailmapStartOrder();
// Runs each section in turn; a section that ends the program ends it there.
void RunStartSections(std::span<const StartSection> order);

}  // namespace lb::common
