// SLOTSPY as the frame knows it. Its start order: the frame's sections, with SLOTSPY's
// own error-log start in its place (the frame's, whose width guard the earlier width check
// leaves nothing to do).
#pragma once

#include <array>

#include "common/errorlog.h"
#include "common/program.h"
#include "common/startup.h"

namespace lb::driveutil {

constexpr std::array<common::StartSection, 16> SlotspyStartOrder(
    common::StartProc error_log_start) {
  namespace section = common::section;
  return {{
      section::KitScreen,
      section::KitMouse,
      section::KitDate,
      section::KitRunErrors,
      section::KitDosUtilities,
      section::KitWindow,
      section::Printer,
      section::KitLineEditor,
      section::KitPick,
      section::KitEntry,
      section::ErrorState,
      section::Display,
      section::ScreenColumns,
      {"SLOTSPY error-log start", error_log_start},
      section::EnvironmentSwitch,
      section::ConfigMaintenance,
  }};
}

inline constexpr auto kSlotspyStartOrder = SlotspyStartOrder(&common::ErrorLogStart);

extern const common::ProgramDescriptor SlotspyProgram;

}  // namespace lb::driveutil
