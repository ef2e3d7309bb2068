// SLOTSPY as the frame knows it. Its start order: the frame's sections, with SLOTSPY's
// own error-log start in its place (the frame's, whose width guard the earlier width check
// leaves nothing to do).
#pragma once

#include <array>

#include "common/errorlog.h"
#include "common/program.h"
#include "common/startup.h"

namespace lb::driveutil::slotspy {

constexpr std::array<common::StartSection, 16> SlotspyStartOrder(
    common::StartProc error_log_start) {
  return common::JoinSections(
      common::kStartThroughScreenColumns,
      std::array<common::StartSection, 3>{{{"SLOTSPY error-log start", error_log_start},
                                           common::section::EnvironmentSwitch,
                                           common::section::ConfigMaintenance}});
}

inline constexpr auto kSlotspyStartOrder = SlotspyStartOrder(&common::ErrorLogStart);

extern const common::ProgramDescriptor SlotspyProgram;

}  // namespace lb::driveutil::slotspy
