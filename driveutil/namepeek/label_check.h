// NAMEPEEK: shows the volume label of a drive, or compares it with a given label, optionally
// asking for the right diskette until it is in the drive; the result is the ErrorLevel.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/exitframe.h"
#include "kit/module_state.h"
#include "runtime/shortstring.h"

namespace lb::driveutil::namepeek {

inline constexpr std::string_view LabelParamStripChars = "!-/:\\|";
inline constexpr unsigned LabelWaitMs = 1500;

// What the parameters ask for; the start values of the run.
struct LabelRequest {
  char DriveLetter = 0;
  runtime::ShortString<130> WantedLabel;  // "" asks for a disk without a label
  bool WaitForDisk = false;
  bool ShowOnly = false;
  bool FirstParamBad = false;
  bool SecondParamBad = false;
};

// The run's globals with their start values; `label_check_state = LabelCheckState{}` puts
// them back.
struct LabelCheckState {
  LabelRequest Request;
  runtime::ShortString<130> DriveParam;
  runtime::ShortString<130> WaitParam;
  runtime::ShortString<150> DriveRoot;
  runtime::ShortString<255> DiskLabel;
  char WaitKey = 0;
  // The kind the run ends with: Success in show mode; UsageShown or OptionError from the
  // usage, Unequal or CompareOkay from the comparison.
  common::ExitKind RunState = common::ExitKind::Success;
};
inline kit::ModuleState<LabelCheckState> label_check_state;

// The main block.
[[noreturn]] void CheckVolumeLabel();
// Fills the request; a parameter error shows the usage, which ends the run.
void ParseLabelParams();
// The usage lines, the invocation block and its error line, then the end.
[[noreturn]] void ShowLabelUsage();
// The label of drive `drive` (1 = A:) in `label` ("" without one). False when the drive can't
// be read.
bool ReadVolumeLabel(std::uint8_t drive, std::string& label);
// The prompt after a failed read: true (Y or Enter) reads again, false (N) gives up.
bool AskRetryDrive();
void ShowVolumeLabel();
void MatchVolumeLabel();
// The error exit with RunState's kind.
[[noreturn]] void SelectLabelResultKind();

}  // namespace lb::driveutil::namepeek
