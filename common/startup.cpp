#include "common/startup.h"

#include "common/endmessage.h"
#include "common/errorlog.h"
#include "common/exitframe.h"
#include "common/masterenv.h"
#include "kit/date.h"
#include "kit/edit.h"
#include "kit/entry.h"
#include "kit/keys.h"
#include "kit/menu.h"
#include "kit/mouse.h"
#include "kit/pick.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "runtime/printer.h"

namespace lb::common {

namespace {

void ScreenUnitStart() {
  kit::StartScreenUnit(false);
  kit::StartKeyboardUnit();
  SaveStartupAttribute();
}

// Units whose start sets nothing up in this system (the kit's run-time error interception is
// switched on by ErrorLogStart; the DOS utilities keep no state).
void NoStartNeeded() {}

// The display detection, the screen-width check and the configuration maintenance take
// these places once the display set-up and configuration modules are built.
void DisplayDetectionPlace() {}
void ScreenWidthCheckPlace() {}
void ConfigMaintenancePlace() {}

constexpr StartSection kTrailmapOrder[] = {
    {"kit screen unit", &ScreenUnitStart},
    {"kit mouse unit", &kit::StartMouseUnit},
    {"kit date unit", &kit::StartDateUnit},
    {"kit run-time error interception", &NoStartNeeded},
    {"kit DOS utilities", &NoStartNeeded},
    {"kit window unit", &kit::StartWindowUnit},
    {"run-time printer support", &runtime::PrinterUnitStart},
    {"kit line editor", &kit::StartLineEditorUnit},
    {"kit pick-list unit", &kit::StartPickUnit},
    {"kit entry-screen unit", &kit::StartEntryUnit},
    {"ErrorStateStart", &ErrorStateStart},
    {"DetectDisplay", &DisplayDetectionPlace},
    {"CheckScreenColumns", &ScreenWidthCheckPlace},
    {"ErrorLogStart", &ErrorLogStart},
    {"EnvironmentSwitchStart", &EnvironmentSwitchStart},
    {"kit menu unit", &kit::StartMenuUnit},
    {"ConfigMaintenanceStart", &ConfigMaintenancePlace},
};

}  // namespace

std::span<const StartSection> TrailmapStartOrder() {
  return kTrailmapOrder;
}

void RunStartSections(std::span<const StartSection> order) {
  for (const StartSection& s : order) s.Start();
}

}  // namespace lb::common
