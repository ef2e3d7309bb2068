#include "common/startup.h"

#include "common/configfile.h"
#include "common/display_setup.h"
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

// NAMEPEEK saves the start-up attribute in its own error-log start.
void PlainScreenUnitStart() {
  kit::StartScreenUnit(false);
  kit::StartKeyboardUnit();
}

// Units whose start sets nothing up in this system (the kit's run-time error interception is
// switched on by ErrorLogStart; the DOS utilities keep no state).
void NoStartNeeded() {}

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
    {"DetectDisplay", &DetectDisplay},
    {"CheckScreenColumns", &CheckScreenColumns},
    {"ErrorLogStart", &ErrorLogStart},
    {"EnvironmentSwitchStart", &EnvironmentSwitchStart},
    {"kit menu unit", &kit::StartMenuUnit},
    {"ConfigMaintenanceStart", &ConfigMaintenanceStart},
};

}  // namespace

std::span<const StartSection> TrailmapStartOrder() {
  return kTrailmapOrder;
}

std::vector<StartSection> FoldbackStartOrder(StartProc foldback_display_detection) {
  return {
      {"kit screen unit", &ScreenUnitStart},
      {"kit window unit", &kit::StartWindowUnit},
      {"kit mouse unit", &kit::StartMouseUnit},
      {"kit date unit", &kit::StartDateUnit},
      {"kit DOS utilities", &NoStartNeeded},
      {"run-time printer support", &runtime::PrinterUnitStart},
      {"kit line editor", &kit::StartLineEditorUnit},
      {"kit pick-list unit", &kit::StartPickUnit},
      {"kit entry-screen unit", &kit::StartEntryUnit},
      {"ErrorStateStart", &ErrorStateStart},
      {"FOLDBACK display detection", foldback_display_detection},
      {"CheckScreenColumns", &CheckScreenColumns},
      {"kit run-time error interception", &NoStartNeeded},
      {"ErrorLogStart", &ErrorLogStart},
      {"EnvironmentSwitchStart", &EnvironmentSwitchStart},
      {"kit menu unit", &kit::StartMenuUnit},
  };
}

std::vector<StartSection> SlotspyStartOrder(StartProc slotspy_error_log_start) {
  return {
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
      {"DetectDisplay", &DetectDisplay},
      {"CheckScreenColumns", &CheckScreenColumns},
      {"SLOTSPY error-log start", slotspy_error_log_start},
      {"EnvironmentSwitchStart", &EnvironmentSwitchStart},
      {"ConfigMaintenanceStart", &ConfigMaintenanceStart},
  };
}

std::vector<StartSection> NamepeekStartOrder(StartProc namepeek_error_log_start) {
  return {
      {"kit screen unit", &PlainScreenUnitStart},
      {"kit mouse unit", &kit::StartMouseUnit},
      {"kit date unit", &kit::StartDateUnit},
      {"kit run-time error interception", &NoStartNeeded},
      {"kit DOS utilities", &NoStartNeeded},
      {"run-time printer support", &runtime::PrinterUnitStart},
      {"ErrorStateStart", &ErrorStateStart},
      {"NAMEPEEK error-log start", namepeek_error_log_start},
      {"kit window unit", &kit::StartWindowUnit},
      {"kit line-editor keys", &kit::StartLineEditorUnit},
      {"EnvironmentSwitchStart", &EnvironmentSwitchStart},
  };
}

void RunStartSections(std::span<const StartSection> order) {
  for (const StartSection& s : order) s.Start();
}

}  // namespace lb::common
