// TRAILMAP's persistent data: the path store TRAILMAP.DAT and the "TRAILMAP" section of
// LBCFG.DAT with its three options.
#pragma once

#include <array>

#include "common/display_setup.h"
#include "runtime/shortstring.h"

namespace lb::pathman {

using PathText = runtime::ShortString<127>;

// SelectPath[1..7]; index 0 is unused so the numbers stay those of the store's lines.
inline std::array<PathText, 8> SelectPath;
inline PathText DefaultPath;
inline bool PathStoreLoaded = false;

// The options of the configuration section (ForceMonoColors, the third, is the display
// set-up's).
inline bool VerifyFloppies = false;
inline bool FullProgramOnError = true;
inline bool ConfigCorrupt = false;
inline bool OptionsLoaded = false;
inline bool SetupFromMenu = false;

}  // namespace lb::pathman
