// Start sections: what runs before a program's main block, and the sections of the kit, the
// run-time and the frame that a program's start order is composed of. Each program's order
// is its own (it stands with the program's descriptor); these are its pieces.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "common/configfile.h"
#include "common/display_setup.h"
#include "common/endmessage.h"
#include "common/errorlog.h"
#include "common/masterenv.h"
#include "common/pendingerrors.h"
#include "kit/edit.h"
#include "kit/entry.h"
#include "kit/menu.h"
#include "kit/mouse.h"
#include "kit/pick.h"
#include "kit/window.h"
#include "runtime/printer.h"

namespace lb::common {

using StartProc = void (*)();

// A unit whose start sets nothing up here has no procedure: it stands in the order for its
// place (the kit's date unit, its run-time error interception, which the error-log start
// switches on, and its DOS utilities, which keep no state).
struct StartSection {
  std::string_view Name;
  StartProc Start = nullptr;
};

// Runs each section in turn; a section that ends the program ends it there.
void RunStartSections(std::span<const StartSection> order);

// The kit's screen unit (with its keyboard half): ending with SaveStartupAttribute; without
// it; leaving DOS break checking as it is, and without it.
void StartScreenSavingAttribute();
void StartScreenPlain();
void StartScreenKeepingBreak();

namespace section {
inline constexpr StartSection KitScreen{"kit screen unit", &StartScreenSavingAttribute};
inline constexpr StartSection KitScreenPlain{"kit screen unit", &StartScreenPlain};
inline constexpr StartSection KitScreenKeepingBreak{"kit screen unit", &StartScreenKeepingBreak};
inline constexpr StartSection KitMouse{"kit mouse unit", &kit::StartMouseUnit};
inline constexpr StartSection KitDate{"kit date unit"};
inline constexpr StartSection KitRunErrors{"kit run-time error interception"};
inline constexpr StartSection KitDosUtilities{"kit DOS utilities"};
inline constexpr StartSection KitWindow{"kit window unit", &kit::StartWindowUnit};
inline constexpr StartSection Printer{"run-time printer support", &runtime::PrinterUnitStart};
inline constexpr StartSection KitLineEditor{"kit line editor", &kit::StartLineEditorUnit};
inline constexpr StartSection KitLineEditorKeys{"kit line-editor keys", &kit::StartLineEditorUnit};
inline constexpr StartSection KitPick{"kit pick-list unit", &kit::StartPickUnit};
inline constexpr StartSection KitEntry{"kit entry-screen unit", &kit::StartEntryUnit};
inline constexpr StartSection KitMenu{"kit menu unit", &kit::StartMenuUnit};
inline constexpr StartSection ErrorState{"ErrorStateStart", &ErrorStateStart};
inline constexpr StartSection Display{"DetectDisplay", &DetectDisplay};
inline constexpr StartSection ScreenColumns{"CheckScreenColumns", &CheckScreenColumns};
inline constexpr StartSection ErrorLog{"ErrorLogStart", &ErrorLogStart};
inline constexpr StartSection EnvironmentSwitch{"EnvironmentSwitchStart", &EnvironmentSwitchStart};
inline constexpr StartSection ConfigMaintenance{"ConfigMaintenanceStart", &ConfigMaintenanceStart};
}  // namespace section

// The parts of a start order, one after the other.
template <std::size_t... N>
constexpr std::array<StartSection, (N + ...)> JoinSections(
    const std::array<StartSection, N>&... parts) {
  std::array<StartSection, (N + ...)> order{};
  std::size_t at = 0;
  ((std::copy(parts.begin(), parts.end(), order.begin() + std::ptrdiff_t(at)), at += N), ...);
  return order;
}

// The kit's units, the pending-error reset, the display detection and the screen-width check,
// as the programs with the frame's display set-up start them (TRAILMAP, TMX, SLOTSPY).
inline constexpr std::array<StartSection, 13> kStartThroughScreenColumns{
    {section::KitScreen, section::KitMouse, section::KitDate, section::KitRunErrors,
     section::KitDosUtilities, section::KitWindow, section::Printer, section::KitLineEditor,
     section::KitPick, section::KitEntry, section::ErrorState, section::Display,
     section::ScreenColumns}};

}  // namespace lb::common
