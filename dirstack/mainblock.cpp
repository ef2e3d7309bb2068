/*
 * Takes the run from the end of the start sections to its one operation. The cheap option check
 * comes first, then colours, program directory and stack, and only then the full parse, whose
 * result goes into ReturnState for the operation to read.
 */
#include "dirstack/mainblock.h"

#include "common/color_schemes.h"
#include "common/errorlog.h"
#include "common/exitframe.h"
#include "common/mouse_aware.h"
#include "common/program.h"
#include "common/scramble.h"
#include "dirstack/cmdline.h"
#include "dirstack/envoffer.h"
#include "dirstack/promptmode.h"
#include "dirstack/stackfile.h"
#include "dirstack/stackops.h"
#include "kit/drives.h"
#include "kit/screen.h"
#include "runtime/args.h"
#include "runtime/dos_unit.h"

namespace lb::dirstack {

namespace {

constexpr std::size_t kMaxTitle = 83;

// Without a parameter the parser would see an empty word and answer Invalid, so the prompt mode is
// chosen before it is called.
std::uint8_t ReturnStateOfCommandLine() {
  const int count = runtime::CommandLineArgumentCount();
  if (count == 0) return state::Prompt;
  if (count > 2) return state::Invalid;
  return ParseReturnOption();
}

void RunOperation() {
  if (ReturnState == state::Prompt) {
    RunPromptMode();
  } else if (!RunStackOperation()) {
    ShowReturnSyntax();
  }
}

}  // namespace

void DirReturnMain() {
  common::HideRuntimeLine = true;
  // Plain for the rest of the run.
  common::ProgramTitle = common::UnscrambleText(common::ProgramTitle).substr(0, kMaxTitle);
  kit::SetDosBreakCheck(false);
  common::InstallProgramExitHandler();
  common::DrawSeparatorLine();
  // A bad option ends the run here, before the directory lookup can bring up its offer screen.
  PrecheckReturnOption();

  common::ChooseMenuColors();
  common::ChoosePickColors();
  common::ChooseEditColors();

  runtime::LastDosError = 0;
  kit::SetDosBreakCheck(false);
  kit::BreakCheckFlag = false;

  common::SetProgramIdentity();
  // The lookup ends the run when the user answers N, so the stack is read only after it.
  LocateProgramDir();
  StartDirStack();
  common::mouse_aware::PauseAndHideCursor();

  ReturnState = ReturnStateOfCommandLine();
  // H and HELP come this way; a bare ? was already answered by the early check.
  if (ReturnState == state::Help || ReturnState == state::Invalid) ShowReturnSyntax();
  // Each operation ends the run itself; only the prompt mode comes back, and the run then
  // ends with 0 without the error exit.
  RunOperation();
}

}  // namespace lb::dirstack
