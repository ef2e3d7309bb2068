// The colours of the screens: the maker's colour constants and the monochrome settings,
// which the display set-up adjusts and the frame windows and screens use; the colour schemes
// of menus and pick lists; and the colour choice the main blocks make once their
// configuration is read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "kit/module_state.h"
#include "kit/types.h"

namespace lb::common {

// Places in AccentColors: window, frame and header colour of the frame windows.
namespace accent {
enum : std::size_t { Window, Frame, Header, Count };
}  // namespace accent

// The colours with their start values; `colors_state = ColorsState{}` puts them back.
struct ColorsState {
  std::uint8_t MainColor = 0x1F;
  std::array<std::uint8_t, accent::Count> AccentColors{0x1F, 0x1F, 0x1F};
  // Monochrome colours whatever the adapter: from MONITOR, or a program's configuration.
  bool ForceMonoColors = false;
  // A Hercules card was found, or MONITOR names one.
  bool UseHercColors = false;
  // Prompt and edited-field colours of the path editors.
  std::uint8_t PathPromptColor = 0x1F;
  std::uint8_t PathFieldColor = 0x0B;
};
inline kit::ModuleState<ColorsState> colors_state;

inline std::uint8_t& MainColor = colors_state.MainColor;
inline std::array<std::uint8_t, accent::Count>& AccentColors = colors_state.AccentColors;
inline bool& ForceMonoColors = colors_state.ForceMonoColors;
inline bool& UseHercColors = colors_state.UseHercColors;
inline std::uint8_t& PathPromptColor = colors_state.PathPromptColor;
inline std::uint8_t& PathFieldColor = colors_state.PathFieldColor;

// Index into MenuColorSchemes and PickColorSchemes.
enum class ColorScheme : std::uint8_t { Color, ColorTall, Mono, Hercules };

// frame, header, item, highlighted item, hot letter, help line, disabled item, shadow
inline constexpr std::array<kit::MenuColorSet, 4> MenuColorSchemes{{
    {0x1F, 0x1F, 0x1F, 0x1E, 0x1B, 0x0C, 0x19, 0x78},  // colour
    {0x1F, 0x1F, 0x1F, 0x1E, 0x1B, 0x0C, 0x19, 0x78},  // colour, more than 25 rows
    {0x0F, 0x0F, 0x0F, 0x70, 0x78, 0x0F, 0x07, 0x08},  // monochrome
    {0x0F, 0x0F, 0x0F, 0x70, 0x78, 0x0F, 0x07, 0x08},  // Hercules
}};
// item and window, frame and more indicator, header, highlighted item, alternate item,
// highlighted alternate item, unpickable item
inline constexpr std::array<kit::PickColorSet, 4> PickColorSchemes{{
    {0x1F, 0x1F, 0x1F, 0x1E, 0x17, 0x1E, 0x19},  // colour
    {0x1F, 0x1F, 0x1F, 0x1E, 0x17, 0x1E, 0x19},  // colour, more than 25 rows
    {0x0F, 0x0F, 0x0F, 0x70, 0x07, 0x78, 0x07},  // monochrome
    {0x0F, 0x0F, 0x0F, 0x70, 0x07, 0x78, 0x07},  // Hercules
}};

// An adapter kind of Cga or above without ForceMonoColors.
bool IsColorDisplay();
// The scheme the choosers take for the display, the row count and the monochrome settings.
ColorScheme ChosenColorScheme();
void ChooseMenuColors();  // into the kit's menu colour set
void ChoosePickColors();  // into the kit's pick-list colour set
// MainColor, AccentColors and the path editors' colours for the display.
void ChooseEditColors();

}  // namespace lb::common
