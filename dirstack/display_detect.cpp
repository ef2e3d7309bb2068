/*
 * Settles the display adapter at start-up from the environment settings and the Hercules test, and
 * prints a short diagnostic on both sides of that work when TERMMODE is set. MonitorSetting is one
 * shared cell that holds TERMMODE and MONITOR by turns, so the order of the reads matters.
 */
#include "dirstack/display_detect.h"

#include <cstdint>
#include <string_view>

#include "common/color_schemes.h"
#include "common/display_setup.h"
#include "common/masterenv.h"
#include "kit/entry.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "runtime/textfile.h"

namespace lb::dirstack {

namespace {

constexpr kit::Attr kMonoEditingColor = 0x7F;

// TERMMODE into MonitorSetting; the diagnostic when it is set.
void DiagnoseWhenAsked() {
  common::MonitorSetting = std::string_view(common::ReadMasterSetting("TERMMODE"));
  if (!common::MonitorSetting.empty()) ShowShortDiagnostic();
}

}  // namespace

void DetectDisplay() {
  common::UseHercColors = false;
  common::MonitorSetting = std::string_view();
  common::FindMasterEnvironment(common::MasterEnvBlock);
  DiagnoseWhenAsked();
  common::RunHerculesTest();
  // Replaces the TERMMODE value that the first diagnostic left in MonitorSetting, so this read has
  // to come before the monitor choice.
  common::MonitorSetting = std::string_view(common::ReadMasterSetting("MONITOR"));
  common::ApplyMonitorChoice(false);
  if (common::UseHercColors || kit::ForcedAdapterKind != kit::DisplayAdapter::Detect)
    kit::RefreshVideoState();
  // Comes after the refresh, so it prints the final values; MonitorSetting holds TERMMODE again
  // from here on, not MONITOR.
  DiagnoseWhenAsked();
  if (common::ForceMonoColors) kit::SetEntryEditingColor(kMonoEditingColor);
}

void ShowShortDiagnostic() {
  runtime::WriteLn("CurrentDisplay (MonoHerc,CGA,MCGA,EGA,VGA,PGC): " +
                   kit::FormatLong(long(kit::DisplayAdapterKind)));
  runtime::WriteLn("Override Display value (-1 default): " +
                   kit::FormatLong(long(kit::ForcedAdapterKind)) + " Strike any key...");
  (void)runtime::ReadLn();
}

}  // namespace lb::dirstack
