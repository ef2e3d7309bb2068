/*
 * Settles which display adapter and colours the run uses, and ends a run whose screen width is out
 * of range. DetectDisplay reads TERMMODE and MONITOR from the master environment, probes for a
 * Hercules card and then applies the MONITOR value, so an adapter named there replaces the kind
 * the probe forced. The outcome is left in shared kit variables and in UseHercColors and
 * ForceMonoColors, and the video state is refreshed again once they are set. CheckScreenColumns
 * stands apart: it looks at the column count alone.
 */
#include "common/display_setup.h"

#include <array>
#include <cstdint>

#include "common/frame_windows.h"
#include "common/masterenv.h"
#include "kit/entry.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "runtime/system.h"
#include "runtime/textfile.h"

namespace lb::common {

namespace {

// The module's own names for its state.
kit::WindowHandle& ProgramErrorWindow = display_setup_state.ProgramErrorWindow;

// The run ends with this code (DOS keeps 255) when the screen cannot be used.
constexpr std::uint16_t kScreenUnusable = 32767;
constexpr std::uint8_t kMonoEditingColor = 0x7F;

// The four lines are padded to 28 characters each, so centring them one by one keeps them aligned;
// a changed line needs the same length.
constexpr std::array<std::string_view, 4> kUnsupportedWidthLines{
    "Unsupported or Indeterminate",
    "        Screen Width        ",
    "            ERROR           ",
    "      Program Aborted!      ",
};

std::string TrueFalse(bool b) {
  return b ? "True" : "False";
}

// Takes the screen as monochrome with the Hercules colours.
void UseHercules() {
  kit::ForcedAdapterKind = kit::DisplayAdapter::MonoOrHercules;
  UseHercColors = true;
  kit::MonoColorMapFlag = true;
}

}  // namespace

// FindMasterEnvironment must have filled MasterEnvBlock before this is called. The upper-casing
// lets a value typed as "mono" match MONO in ApplyMonitorChoice.
std::string ReadMasterSetting(std::string_view name) {
  return kit::UpperString(kit::StripBoth(GetEnvVariable(MasterEnvBlock, name)));
}

void RunHerculesTest() {
  if (!kit::HasMonoRetraceCard()) return;
  if (kit::MonoLightPenLatchWorks() && kit::MonoCardInGraphics()) kit::SwitchHerculesMode();
  // UseHercules sets only the forced kind; the current kind is set here as well, without waiting
  // for the next refresh.
  kit::DisplayAdapterKind = kit::DisplayAdapter::MonoOrHercules;
  UseHercules();
}

void ApplyMonitorChoice(bool show_choice_lines) {
  const std::string& m = MonitorSetting.str();
  auto has = [&m](std::string_view part) { return m.find(part) != std::string::npos; };
  // The first match wins, and MCGA has to be tested before CGA because it contains those letters:
  // MONITOR=MCGA would otherwise force Cga. Without a match, whatever the Hercules test set stays
  // in force.
  if (has("HERC")) {
    if (show_choice_lines) runtime::WriteLn("Pos(HERC)");
    UseHercules();
  } else if (has("MONO")) {
    if (show_choice_lines) runtime::WriteLn("Pos(MONO)");
    kit::ForcedAdapterKind = kit::DisplayAdapter::MonoOrHercules;
    ForceMonoColors = true;
    kit::MonoColorMapFlag = true;
  } else if (has("MCGA")) {
    kit::ForcedAdapterKind = kit::DisplayAdapter::Mcga;
  } else if (has("CGA")) {
    kit::ForcedAdapterKind = kit::DisplayAdapter::Cga;
  } else if (has("EGA")) {
    kit::ForcedAdapterKind = kit::DisplayAdapter::Ega;
  } else if (has("VGA")) {
    kit::ForcedAdapterKind = kit::DisplayAdapter::Vga;
  } else if (has("PGC")) {
    // The kit forces no such kind: the adapter is detected as without MONITOR.
    kit::ForcedAdapterKind = kit::DisplayAdapter::Pgc;
  }
}

void DetectDisplay() {
  kit::ShadowBufferFlag = true;
  kit::RefreshVideoState();
  UseHercColors = false;
  MonitorSetting = std::string_view();
  FindMasterEnvironment(MasterEnvBlock);
  if (!ReadMasterSetting("TERMMODE").empty()) DisplayDiagnostics = true;
  MonitorSetting = std::string_view(ReadMasterSetting("MONITOR"));
  // Shown before the probe and again after the choice, so the two listings can be compared.
  if (DisplayDiagnostics) ShowDisplayDiagnostics();
  RunHerculesTest();
  ApplyMonitorChoice(DisplayDiagnostics);
  if (UseHercColors || ForceMonoColors || kit::ForcedAdapterKind != kit::DisplayAdapter::Detect)
    kit::RefreshVideoState();
  if (DisplayDiagnostics) ShowDisplayDiagnostics();
  if (ForceMonoColors) kit::SetEntryEditingColor(kMonoEditingColor);
}

void ShowDisplayDiagnostics() {
  runtime::WriteLn("CurrentDisplay (MonoHerc,CGA,MCGA,EGA,VGA,PGC): " +
                   kit::FormatLong(long(kit::DisplayAdapterKind)));
  runtime::WriteLn("Override Display value (-1 default): " +
                   kit::FormatLong(long(kit::ForcedAdapterKind)));
  runtime::WriteLn(UseHercColors ? "UseHercColors True" : "UseHerceColors False");
  runtime::WriteLn("ForceMonoColors " + TrueFalse(ForceMonoColors));
  runtime::WriteLn("Monitor = " + MonitorSetting.str());
  runtime::WriteLn(" Strike any key...");
  (void)runtime::ReadLn();
}

void CheckScreenColumns() {
  if (kit::ScreenColumns < 80 || kit::ScreenColumns > 132) {
    ShowUnsupportedWidth();
    runtime::EndProgram(kScreenUnusable);
  }
  kit::BreakCheckFlag = false;
}

void OpenProgramErrorWindow() {
  kit::CursorHide();
  const kit::Attr a = kit::ActiveTextAttribute;
  // A failure to define or show the window ends the run here, so ShowUnsupportedWidth can draw
  // without a check of its own.
  if (!kit::DefineTextWindow(ProgramErrorWindow, 1, 1, kit::ScreenColumns, kit::ScreenRows, true,
                             true, true, a, a, a, " Lanternbrook (TM) Program Error ") ||
      !kit::ShowTextWindow(ProgramErrorWindow))
    runtime::EndProgram(kScreenUnusable);
  kit::CursorHide();
  kit::BlankWindow();
  kit::CursorHide();
}

void ShowUnsupportedWidth() {
  kit::CursorHide();
  OpenProgramErrorWindow();
  // With 25 rows m is 12: the four lines take rows 12 to 15, and the key prompt is given row 25.
  const int m = kit::ScreenRows / 2;
  for (int i = 0; i < int(kUnsupportedWidthLines.size()); ++i)
    kit::PutTextCentered(m + i, kUnsupportedWidthLines[std::size_t(i)], kit::ActiveTextAttribute,
                         kit::Coords::Screen);
  PressAnyKey(kit::ScreenRows);
  kit::DestroyTextWindow(ProgramErrorWindow);
}

}  // namespace lb::common
