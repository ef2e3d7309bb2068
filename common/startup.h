// The fixed order in which the start sections run before a program's main block.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace lb::common {

struct StartSection {
  std::string_view Name;
  void (*Start)();
};

using StartProc = void (*)();

// TRAILMAP and TMX.
std::span<const StartSection> TrailmapStartOrder();
// The other programs, with the start sections of their own versions.
std::vector<StartSection> FoldbackStartOrder(StartProc foldback_display_detection);
std::vector<StartSection> SlotspyStartOrder(StartProc slotspy_error_log_start);
std::vector<StartSection> NamepeekStartOrder(StartProc namepeek_error_log_start);
// Runs each section in turn; a section that ends the program ends it there.
void RunStartSections(std::span<const StartSection> order);

}  // namespace lb::common
