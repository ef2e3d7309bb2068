// The colour schemes of menus and pick lists, and the colour choice the main blocks make once
// their configuration is read.
#pragma once

#include <array>
#include <cstdint>

#include "kit/types.h"

namespace lb::common {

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

// An adapter kind of 1 or more without ForceMonoColors.
bool IsColorDisplay();
// The scheme the choosers take for the display, the row count and the monochrome settings.
ColorScheme ChosenColorScheme();
void ChooseMenuColors();  // into the kit's menu colour set
void ChoosePickColors();  // into the kit's pick-list colour set
// MainColor, AccentColors and the path editors' colours for the display.
void ChooseEditColors();

}  // namespace lb::common
