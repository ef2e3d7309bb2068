#include "quickpath/cmdline.h"

#include <string_view>

#include "common/errorlog.h"
#include "common/exitframe.h"
#include "common/frame_windows.h"
#include "kit/screen.h"
#include "pathman/cmdline.h"
#include "pathman/defaultpath.h"
#include "pathman/selectpaths.h"
#include "pathman/setup_screen.h"

namespace lb::quickpath {

namespace {

// The error lines without "...Program Aborted!", then the end of the run.
[[noreturn]] void EndWithOptionError() {
  pathman::ShowInvalidSyntax(false);
  common::ErrorExit(common::ExitKind::OptionError);
}

[[noreturn]] void ReportInvalidOption() {
  pathman::CmdError = pathman::kInvalidOption;
  pathman::CmdOK = false;
  EndWithOptionError();
}

bool ValidOption() {
  return !pathman::CmdArg.empty() && IsQuickOptionLetter(pathman::CmdArg[0]);
}

// One of TRAILMAP's path screens on the backdrop, which goes with it.
void OnBackdrop(void (*screen)()) {
  common::OpenBackdropWindow();
  screen();
  common::CloseMainWindows();
}

}  // namespace

bool IsQuickOptionLetter(char c) {
  return c != '\0' && std::string_view("+-?CDHPS").find(c) != std::string_view::npos;
}

bool OptionUsesPathStore(char c) {
  return c != '\0' && std::string_view("DPS").find(c) != std::string_view::npos;
}

// Unlike TRAILMAP's, the check does not let an empty option pass: TMX needs one.
void CheckQuickOption() {
  pathman::BuildCmdArg();
  if (pathman::CmdArg == "?") ShowQuickSyntax();
  if (!ValidOption()) ReportInvalidOption();
  const char first = pathman::CmdArg[0];
  if (first == 'H' || first == '?') ShowQuickSyntax();
}

void RunQuickOption() {
  pathman::BuildCmdArg();
  if (!ValidOption()) ReportInvalidOption();
  common::Hooks.ShortPause();
  const char option = pathman::CmdArg[0];
  if (option == '?' || option == 'H') ShowQuickSyntax();
  pathman::LoadOptionsAndPath();
  if (OptionUsesPathStore(option)) pathman::LoadPathStoreWithNotice();
  switch (option) {
    case '+':
      pathman::AddSubPathCommand();
      break;
    case '-':
      pathman::RemoveSubPathCommand();
      break;
    case 'C':
      EditQuickSetup();
      break;
    case 'D':
      OnBackdrop(&pathman::EditDefaultPathScreen);
      break;
    case 'P':
      pathman::SelectPathCommand();
      break;
    case 'S':
      OnBackdrop(&pathman::EditSelectPathScreen);
      break;
  }
  if (!pathman::CmdOK) EndWithOptionError();
  common::ErrorExit(common::ExitKind::Success);
}

void ShowQuickSyntax() {
  common::DrawSeparatorLine();
  for (std::string_view line : {"Syntax... ", "TMX [option]", " s         -Select path maintenance",
                                " d         -Default path maintenance"})
    kit::ConsoleWriteLn(line);
  for (std::string_view line : pathman::kSharedUsageLines) kit::ConsoleWriteLn(line);
  common::ErrorExit(common::ExitKind::UsageShown);
}

void EditQuickSetup() {
  pathman::EditSetup(/*ask_full_program_on_error=*/false);
}

}  // namespace lb::quickpath
