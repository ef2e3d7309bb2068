// TRAILMAP as the frame knows it: its identity, start order and hooks. TMX runs the same
// start order.
#pragma once

#include "common/program.h"
#include "common/startup.h"

namespace lb::pathman {

namespace section = common::section;

inline constexpr common::StartSection kTrailmapStartOrder[] = {
    section::KitScreen,     section::KitMouse,          section::KitDate,
    section::KitRunErrors,  section::KitDosUtilities,   section::KitWindow,
    section::Printer,       section::KitLineEditor,     section::KitPick,
    section::KitEntry,      section::ErrorState,        section::Display,
    section::ScreenColumns, section::ErrorLog,          section::EnvironmentSwitch,
    section::KitMenu,       section::ConfigMaintenance,
};

extern const common::ProgramDescriptor TrailmapProgram;

}  // namespace lb::pathman
