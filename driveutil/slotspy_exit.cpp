/*
 * Ends a run of the drive test, with the outcome held as a number in RunState.
 * SelectDriveResultKind translates that number to an exit kind, and ErrorExit prepares the row of
 * a drive result before it calls the frame's exit, which does not return. In extended mode the
 * preparation reuses RunState for the tested drive's capacity, so the outcome must have become a
 * kind by then. ShowDriveUsage takes the same way out after writing its text.
 */
#include "driveutil/slotspy_exit.h"

#include <array>
#include <string>

#include "common/errorlog.h"
#include "driveutil/commandline.h"
#include "driveutil/diskette_test.h"
#include "driveutil/slotspy_options.h"
#include "kit/screen.h"
#include "runtime/args.h"

namespace lb::driveutil::slotspy {

namespace {

using common::ExitCodeRow;
using K = common::ExitKind;
using enum common::ExitStep;
using common::ExitEnding::Message;

// These four must stay consecutive and in the order of kNormalRows: ErrorExit tests them as a
// range, PrepareDriveResultRow subtracts the first to get an index, and SelectDriveResultKind
// computes them from 200 to 203.
constexpr K kNoDrivesReady = K{24};
constexpr K kDriveAReady = K{25};
constexpr K kDriveBReady = K{26};
constexpr K kBothDrivesReady = K{27};

// clang-format off
constexpr std::array<ExitCodeRow, 4> kNormalRows{{
    {kNoDrivesReady,   200, false, {HideCursor, None, None},    nullptr, Message, "... NO Drives Ready"},
    {kDriveAReady,     201, false, {HideCursor, BeepOff, None}, nullptr, Message, "... Drive  A:  Ready Only"},
    {kDriveBReady,     202, false, {HideCursor, BeepOff, None}, nullptr, Message, "... Drive  B:  Ready Only"},
    {kBothDrivesReady, 203, false, {HideCursor, BeepOff, None}, nullptr, Message, "... Drives A: & B: Ready"},
}};
// clang-format on
constexpr const char* kExtendedTexts[] = {"... Drive NOT Ready",
                                          "... Drive  A:  ", "... Drive  B:  "};
constexpr std::uint16_t kNotReadyLevel = 98;

// The rows the running table holds; ErrorExit fills the one of its kind for the mode.
std::array<ExitCodeRow, 4> drive_result_rows = kNormalRows;

struct Rounding {
  char drive;
  std::int32_t measured, reported;
};
constexpr Rounding kCapacityRounding[] = {
    {'A', 1185, 1200}, {'A', 354, 360},   {'A', 315, 320}, {'A', 175, 180},
    {'A', 156, 160},   {'B', 1423, 1440}, {'B', 713, 720},
};

// Extended mode: the capacities to their nominal sizes, and RunState the tested drive's.
void TakeTestedCapacity() {
  // Overwrites the outcome, and leaves 0 as the capacity when neither single-drive flag is set.
  RunState = 0;
  ACapacity = CapacityRounding('A', ACapacity);
  BCapacity = CapacityRounding('B', BCapacity);
  if (AOnly) {
    RunState = ACapacity;
  } else if (BOnly) {
    RunState = BCapacity;
  }
}

void PrepareDriveResultRow(K kind) {
  // The kind must lie within 24 to 27, which ErrorExit checks; a smaller one would wrap to a huge
  // index. Example: 26 - 24 = 2, the row of drive B.
  const std::size_t i = std::size_t(kind) - std::size_t(kNoDrivesReady);
  ExitCodeRow row = kNormalRows[i];
  // kExtendedTexts has only three entries, so index 3, both drives ready, must not get in here.
  // Example: kind 25 with AOnly and an ACapacity of 354 leaves RunState and the ErrorLevel at 360.
  if (Extended && kind != kBothDrivesReady) {
    TakeTestedCapacity();
    row.Text = kExtendedTexts[i];
    row.ErrorLevel = kind == kNoDrivesReady ? kNotReadyLevel : std::uint16_t(RunState & 0xFFFF);
  }
  // The copy started from the constant row, so nothing of an earlier extended text or level can
  // linger in the table.
  drive_result_rows[i] = row;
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
  const std::uint16_t state = std::uint16_t(RunState & 0xFFFF);
  K kind = K::Fatal;
  if (state == 3) kind = K::OptionError;
  if (state == 60) kind = K::UsageShown;
  // 200 becomes kind 24 and 203 becomes 27. A value matched by none of the three tests, 204 for
  // instance, stays Fatal.
  if (state >= 200 && state <= 203) kind = K(state - 200 + 24);
  slotspy::ErrorExit(kind);
}

void ShowDriveUsage() {
  RunState = 60;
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
  if (!HelpAsked()) {
    const int count = runtime::CommandLineArgumentCount();
    if (count >= 1) {
      // From here on the run counts as an option error, no longer as a plain usage display.
      RunState = 3;
      kit::ConsoleWrite("Program Invocation... ");
      kit::ConsoleWriteLn(JoinCommandLine());
    }
    // Only the first error found is reported, so with both parameters bad the second goes
    // unmentioned. The argument is shown as typed, not in its cleaned form.
    if (FirstParamBad) {
      kit::ConsoleWriteLn("Error In First Parameter... (" + runtime::CommandLineArgument(1) + ")");
    } else if (SecondParamBad) {
      kit::ConsoleWriteLn("Error In Second Parameter... (" + runtime::CommandLineArgument(2) + ")");
    } else if (count > 2) {
      kit::ConsoleWriteLn("Too Many CommandLine Parameters provided or Undetermined Error");
    } else {
      // A count of 0 skipped the assignment above, so it is made here.
      RunState = 3;
      kit::ConsoleWriteLn("No CommandLine Parameters provided or Undetermined Error");
    }
  }
  SelectDriveResultKind();
}

void ErrorExit(common::ExitKind kind) {
  // Other kinds have no row in this table, and indexing with them would run outside it.
  if (kind >= kNoDrivesReady && kind <= kBothDrivesReady) PrepareDriveResultRow(kind);
  common::ErrorExit(kind);
}

}  // namespace lb::driveutil::slotspy
