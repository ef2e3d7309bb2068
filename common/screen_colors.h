// The maker's colour constants of the screens and the monochrome settings, which the display
// set-up adjusts and the frame windows and screens use.
#pragma once

#include <array>
#include <cstdint>

namespace lb::common {

inline std::uint8_t MainColor = 0x1F;
// Window, frame and header colour of the frame windows.
inline std::array<std::uint8_t, 3> AccentColors{0x1F, 0x1F, 0x1F};
inline bool ForceMonoColors = false;

}  // namespace lb::common
