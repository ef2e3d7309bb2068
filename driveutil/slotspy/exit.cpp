/*
 * Ends a run of the drive test with an ErrorLevel and a closing text. RunState carries the outcome
 * into SelectDriveResultKind, which passes it to ErrorExit. ErrorExit first rewrites the matching
 * row of drive_result_rows for normal or extended mode and then calls the frame's exit, which gets
 * its rows through SlotspyExitTable. The order matters because the frame's exit does not return,
 * so the option flags and capacities must be final by then.
 */
#include "driveutil/slotspy/exit.h"

#include <array>
#include <string>

#include "common/errorlog.h"
#include "driveutil/commandline.h"
#include "driveutil/slotspy/diskette_test.h"
#include "driveutil/slotspy/options.h"
#include "kit/module_state.h"
#include "kit/screen.h"
#include "runtime/args.h"

namespace lb::driveutil::slotspy {

namespace {

using common::ExitCodeRow;
using K = common::ExitKind;
using enum common::ExitStep;
using common::ExitEnding::Message;

// clang-format off
constexpr std::array<ExitCodeRow, 4> kNormalRows{{
    {K::NoDrivesReady,   200, false, {HideCursor, None, None},    nullptr, Message, "... NO Drives Ready"},
    {K::DriveAReady,     201, false, {HideCursor, BeepOff, None}, nullptr, Message, "... Drive  A:  Ready Only"},
    {K::DriveBReady,     202, false, {HideCursor, BeepOff, None}, nullptr, Message, "... Drive  B:  Ready Only"},
    {K::BothDrivesReady, 203, false, {HideCursor, BeepOff, None}, nullptr, Message, "... Drives A: & B: Ready"},
}};
// clang-format on
// Extended mode's texts of the first three; both drives are never tested there.
constexpr std::array<const char*, kNormalRows.size()> kExtendedTexts = {
    "... Drive NOT Ready", "... Drive  A:  ", "... Drive  B:  ", nullptr};
constexpr std::uint16_t kNotReadyLevel = 98;

struct ExitState {
  // The rows the running table holds; ErrorExit fills the one of its kind for the mode.
  std::array<ExitCodeRow, 4> DriveResultRows = kNormalRows;
};
kit::ModuleState<ExitState> exit_state;
// Bound to the field inside exit_state, so it has to be declared after it.
std::array<ExitCodeRow, 4>& drive_result_rows = exit_state.DriveResultRows;

struct Rounding {
  char drive;
  std::int32_t measured, reported;
};
// Matched exactly and per drive: 354 on A becomes 360, while 354 on B has no row and stays 354. No
// reported size is also a measured one for the same drive, so rounding twice changes nothing.
constexpr Rounding kCapacityRounding[] = {
    {'A', 1185, 1200}, {'A', 354, 360},   {'A', 315, 320}, {'A', 175, 180},
    {'A', 156, 160},   {'B', 1423, 1440}, {'B', 713, 720},
};

// Extended mode: the capacities to their nominal sizes, and the tested drive's taken.
void TakeTestedCapacity() {
  ACapacity = CapacityRounding('A', ACapacity);
  BCapacity = CapacityRounding('B', BCapacity);
  // AOnly wins when both flags are set; with neither set the result is 0.
  TestedCapacity = AOnly ? ACapacity : BOnly ? BCapacity : 0;
}

void PrepareDriveResultRow(K kind) {
  for (std::size_t i = 0; i < kNormalRows.size(); ++i) {
    // A kind without a row here, such as UsageShown, matches nothing and leaves the rows alone, so
    // ErrorExit can pass on whatever kind it gets.
    if (kNormalRows[i].Kind != kind) continue;
    ExitCodeRow row = kNormalRows[i];
    // BothDrivesReady keeps its normal row, since its extended text is a null pointer. Example:
    // DriveAReady with AOnly and an ACapacity of 1185 gives TestedCapacity 1200, and so ErrorLevel
    // 1200 instead of 201.
    if (Extended && kind != K::BothDrivesReady) {
      TakeTestedCapacity();
      row.Text = kExtendedTexts[i];
      row.ErrorLevel =
          kind == K::NoDrivesReady ? kNotReadyLevel : std::uint16_t(TestedCapacity & 0xFFFF);
    }
    drive_result_rows[i] = row;
  }
}

bool HelpAsked() {
  return IsHelpOption(FirstParam);
}

}  // namespace

const common::ExitTable SlotspyExitTable{
    .Rows = drive_result_rows,
    .Base = &common::FrameExitTable,
    .HaltRestoresAttribute = true,
};

std::int32_t CapacityRounding(char drive, std::int32_t measured_kb) {
  for (const Rounding& r : kCapacityRounding)
    if (r.drive == drive && r.measured == measured_kb) return r.reported;
  return measured_kb;
}

void SelectDriveResultKind() {
  kit::CursorUnderline();
  // The qualifier is needed: the argument's type lives in common, so argument-dependent lookup
  // would also bring in common::ErrorExit, which skips the row preparation.
  slotspy::ErrorExit(RunState);
}

void ShowDriveUsage() {
  RunState = K::UsageShown;
  common::DrawSeparatorLine();
  for (const char* line : {
           "  SLOTSPY [Option] [Option] ....",
           "            -E    for Extended Mode",
           "            -A    for Check of Drive A: Only Mode",
           "            -B    for Check of Drive B: Only Mode",
           "            -1    for One Floppy Drive Mode (Check A: Only)",
           "            -?    this help display",
       })
    kit::ConsoleWriteLn(line);
  if (kit::ScreenRows > 25) common::DrawSeparatorLine();
  for (const char* line : {
           "  returns ErrorLevel 203 if there is a Readable Disk in Both Drives",
           "  returns ErrorLevel 202 if there is a Readable Disk in Drive B:",
           "  returns ErrorLevel 201 if there is a Readable Disk in Drive A:",
           "  returns ErrorLevel 200 if NO Readable Disk in Floppy Drive(s)",
           "  returns ErrorLevel Equal to Disk Capacity of specified Drive in Extended Mode",
       })
    kit::ConsoleWriteLn(line);
  common::DrawSeparatorLine();
  // UsageShown, set at the top, lasts to the end if help was asked for, or if there were no
  // arguments and WriteParameterError returns false; otherwise the run ends as OptionError.
  if (!HelpAsked()) {
    if (runtime::CommandLineArgumentCount() >= 1) {
      RunState = K::OptionError;
      kit::ConsoleWrite("Program Invocation... ");
      kit::ConsoleWriteLn(JoinCommandLine());
    }
    if (WriteParameterError(FirstParamBad, SecondParamBad, /*quiet_without_parameters=*/false))
      RunState = K::OptionError;
  }
  SelectDriveResultKind();
}

void ErrorExit(common::ExitKind kind) {
  PrepareDriveResultRow(kind);
  common::ErrorExit(kind);
}

}  // namespace lb::driveutil::slotspy
