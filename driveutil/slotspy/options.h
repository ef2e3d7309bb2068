// SLOTSPY's command line: at most two options, each one character after one leading and one
// trailing character of ! - / \ | is taken off (HELP and C are read before the validity test).
#pragma once

#include <string>
#include <string_view>

#include "kit/module_state.h"
#include "runtime/shortstring.h"

namespace lb::driveutil::slotspy {

inline constexpr std::string_view OptionStripChars = "!-/\\|";
inline constexpr std::string_view ValidOptionChars = "?ABEH1";

struct DriveOptions {
  bool Extended = false;  // the ErrorLevel is the tested drive's capacity
  bool AOnly = false;
  bool BOnly = false;
  bool FirstParamBad = false;
  bool SecondParamBad = false;
};

// The options and the working copies of the two parameters, with their start values;
// `options_state = OptionsState{}` puts them back.
struct OptionsState {
  DriveOptions Options;
  runtime::ShortString<255> FirstParam;
  runtime::ShortString<255> SecondParam;
};
inline kit::ModuleState<OptionsState> options_state;

inline bool& Extended = options_state.Options.Extended;
inline bool& AOnly = options_state.Options.AOnly;
inline bool& BOnly = options_state.Options.BOnly;
inline bool& FirstParamBad = options_state.Options.FirstParamBad;
inline bool& SecondParamBad = options_state.Options.SecondParamBad;
inline runtime::ShortString<255>& FirstParam = options_state.FirstParam;

// A parameter as the options are read: trimmed, upper-cased, one strip character off each end.
std::string CleanOption(std::string_view param);
// "?", "H" or "HELP".
bool IsHelpOption(std::string_view option);

// Fills the parameters and options, reads the configuration section and applies it; ends the
// run for the usage, option C, a bad parameter and a configuration without floppy drives.
void ParseDriveOptions();

}  // namespace lb::driveutil::slotspy
