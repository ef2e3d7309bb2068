#include "common/color_schemes.h"

#include "kit/menu.h"
#include "kit/pick.h"
#include "kit/screen.h"

namespace lb::common {

bool IsColorDisplay() {
  return kit::DisplayAdapterKind >= kit::DisplayAdapter::Cga && !ForceMonoColors;
}

ColorScheme ChosenColorScheme() {
  if (IsColorDisplay()) return kit::ScreenRows > 25 ? ColorScheme::ColorTall : ColorScheme::Color;
  return UseHercColors ? ColorScheme::Hercules : ColorScheme::Mono;
}

void ChooseMenuColors() {
  kit::MenuColors = MenuColorSchemes[std::size_t(ChosenColorScheme())];
}

void ChoosePickColors() {
  kit::PickColors = PickColorSchemes[std::size_t(ChosenColorScheme())];
}

void ChooseEditColors() {
  if (kit::DisplayAdapterKind < kit::DisplayAdapter::Cga) {
    MainColor = 0x0F;
    AccentColors = {0x07, 0x07, 0x07};
    kit::ActiveTextAttribute = 0x0F;
    kit::MonoColorMapFlag = true;
  }
  PathPromptColor = MainColor;
  PathFieldColor = IsColorDisplay() ? 0x0B : MainColor;
}

}  // namespace lb::common
