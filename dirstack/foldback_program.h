// FOLDBACK as the frame knows it: its identity, hooks and main block, and its start order:
// the frame's sections, with FOLDBACK's own display detection in its place.
#pragma once

#include <array>

#include "common/program.h"
#include "common/startup.h"

namespace lb::dirstack {

constexpr std::array<common::StartSection, 16> FoldbackStartOrder(
    common::StartProc display_detection) {
  namespace section = common::section;
  return common::JoinSections(
      std::array{section::KitScreen, section::KitWindow, section::KitMouse, section::KitDate,
                 section::KitDosUtilities, section::Printer, section::KitLineEditor,
                 section::KitPick, section::KitEntry, section::ErrorState},
      std::array{common::StartSection{"FOLDBACK display detection", display_detection}},
      std::array{section::ScreenColumns, section::KitRunErrors, section::ErrorLog,
                 section::EnvironmentSwitch, section::KitMenu});
}

extern const common::ProgramDescriptor FoldbackProgram;

}  // namespace lb::dirstack
