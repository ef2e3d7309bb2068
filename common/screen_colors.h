// The maker's colour constants of the screens and the monochrome settings, which the display
// set-up adjusts and the frame windows and screens use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace lb::common {

inline std::uint8_t MainColor = 0x1F;
// Window, frame and header colour of the frame windows.
namespace accent {
enum : std::size_t { Window, Frame, Header, Count };
}  // namespace accent
inline std::array<std::uint8_t, accent::Count> AccentColors{0x1F, 0x1F, 0x1F};
// Monochrome colours whatever the adapter: from MONITOR, or a program's configuration.
inline bool ForceMonoColors = false;
// A Hercules card was found, or MONITOR names one.
inline bool UseHercColors = false;
// Prompt and edited-field colours of the path editors.
inline std::uint8_t PathPromptColor = 0x1F;
inline std::uint8_t PathFieldColor = 0x0B;

}  // namespace lb::common
