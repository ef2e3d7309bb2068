/*
 * Turns the command line into the option flags that steer the rest of the run. ParseDriveOptions
 * cleans and judges up to two parameters, leaves for the usage screen if help is wanted, and only
 * then touches the configuration. The options are applied after that, and the installed drives
 * have the last word. ShowDriveUsage and ErrorExit do not return, so the code after such a call
 * relies on its condition being false.
 */
#include "driveutil/slotspy/options.h"

#include "common/configfile.h"
#include "common/exitframe.h"
#include "driveutil/slotspy/drive_config.h"
#include "driveutil/slotspy/exit.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "runtime/args.h"

namespace lb::driveutil::slotspy {

namespace {

// The module's own names for its state.
runtime::ShortString<255>& SecondParam = options_state.SecondParam;

bool IsStripChar(char c) {
  return OptionStripChars.find(c) != std::string_view::npos;
}

bool Valid(std::string_view option) {
  // An empty option fails too, so a lone "-", which CleanOption reduces to "", counts as a bad
  // parameter.
  return option.size() == 1 && ValidOptionChars.find(option[0]) != std::string_view::npos;
}

void ApplyOption(std::string_view option) {
  if (option == "E") Extended = true;
  if (option == "A" || option == "1") AOnly = true;
  if (option == "B") BOnly = true;
}

}  // namespace

std::string CleanOption(std::string_view param) {
  std::string option = kit::UpperString(kit::StripBoth(param));
  if (!option.empty() && IsStripChar(option.front())) option.erase(0, 1);
  // Tested for empty again because the line above may have removed the only character. Example: "
  // -e/ " becomes "E", but "--E" keeps one dash and is judged bad.
  if (!option.empty() && IsStripChar(option.back())) option.pop_back();
  return option;
}

bool IsHelpOption(std::string_view option) {
  return option == "?" || option == "H" || option == "HELP";
}

void ParseDriveOptions() {
  // Cleared before the count check because ShowDriveUsage reads FirstParam: with three arguments
  // it finds an empty one and treats the call as an error, not as a request for help.
  FirstParam = "";
  SecondParam = "";
  const int count = runtime::CommandLineArgumentCount();
  if (count > 2) ShowDriveUsage();
  if (count >= 1) {
    FirstParam = CleanOption(runtime::CommandLineArgument(1));
    FirstParamBad = !Valid(FirstParam);
  }
  if (count >= 2) {
    SecondParam = CleanOption(runtime::CommandLineArgument(2));
    SecondParamBad = !Valid(SecondParam);
  }
  if (IsHelpOption(FirstParam) || IsHelpOption(SecondParam)) ShowDriveUsage();

  common::QuietMaintenance = true;
  common::MaintainConfigFile(common::HomeDir);
  ReadDriveSection();

  ApplyOption(FirstParam);
  ApplyOption(SecondParam);
  // The dialog is acted on before the parameters are judged: C works in either place.
  if (FirstParam == "C" || SecondParam == "C") {
    if (!DialogRan) AskInstalledDrives();
    slotspy::ErrorExit(common::ExitKind::Success);
  }
  if (FirstParamBad || SecondParamBad) ShowDriveUsage();

  // Comes after ApplyOption so that it overrides the command line: without a drive B, even option
  // B ends up testing A.
  if (!BInstalled) {
    AOnly = true;
    BOnly = false;
    if (!AInstalled) {
      kit::ConsoleWriteLn("Configuration shows no Floppy Drives installed");
      slotspy::ErrorExit(common::ExitKind::Fatal);
    }
  }
}

}  // namespace lb::driveutil::slotspy
