// NAMEPEEK as the frame knows it. Its start order: the screen unit leaves the start-up
// attribute to NAMEPEEK's own error-log start, which runs in its place among the frame's
// sections.
#pragma once

#include <array>

#include "common/program.h"
#include "common/startup.h"
#include "driveutil/namepeek/frame.h"

namespace lb::driveutil::namepeek {

constexpr std::array<common::StartSection, 11> NamepeekStartOrder(
    common::StartProc error_log_start) {
  namespace section = common::section;
  return common::JoinSections(
      std::array{section::KitScreenPlain, section::KitMouse, section::KitDate,
                 section::KitRunErrors, section::KitDosUtilities, section::Printer,
                 section::ErrorState},
      std::array{common::StartSection{"NAMEPEEK error-log start", error_log_start}},
      std::array{section::KitWindow, section::KitLineEditorKeys, section::EnvironmentSwitch});
}

inline constexpr auto kNamepeekStartOrder = NamepeekStartOrder(&ErrorLogStart);

extern const common::ProgramDescriptor NamepeekProgram;

}  // namespace lb::driveutil::namepeek
