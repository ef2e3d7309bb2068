// TRAILMAP as the frame knows it: its identity, start order and hooks. TMX runs the same
// start order.
#pragma once

#include "common/program.h"
#include "common/startup.h"

namespace lb::pathman {

inline constexpr auto kTrailmapStartOrder =
    common::JoinSections(common::kStartThroughScreenColumns,
                         std::array{common::section::ErrorLog, common::section::EnvironmentSwitch,
                                    common::section::KitMenu, common::section::ConfigMaintenance});

extern const common::ProgramDescriptor TrailmapProgram;

}  // namespace lb::pathman
