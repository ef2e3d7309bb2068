/*
 * Brings the program from process start to its menus, in an order that matters. StartPathProgram
 * installs the exit handler first, finds the master environment, lets the early option check run,
 * and only then sets identity and directory, reads the options and picks colours.
 * TrailmapMainBlock adds the command-line option, the backdrop and the menu cycles, and leaves
 * through ErrorExit even on success.
 */
#include "pathman/mainblock.h"

#include <string>

#include "common/color_schemes.h"
#include "common/errorlog.h"
#include "common/exitframe.h"
#include "common/frame_windows.h"
#include "common/masterenv.h"
#include "common/progdir.h"
#include "common/program.h"
#include "common/scramble.h"
#include "common/tempshell.h"
#include "kit/drives.h"
#include "kit/edit.h"
#include "kit/keys.h"
#include "kit/menu.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "pathman/cmdline.h"
#include "pathman/menucycle.h"
#include "pathman/menus.h"
#include "pathman/pathmodel.h"
#include "pathman/pathscreen.h"
#include "pathman/pathstore.h"
#include "pathman/selectpaths.h"
#include "runtime/args.h"
#include "runtime/dos_unit.h"
#include "runtime/heap.h"

namespace lb::pathman {

namespace {

// The module's own names for its state.
runtime::ShortString<255>& SubPathPicture = main_block_state.SubPathPicture;

// Below this much free heap there is no room to start a command shell.
constexpr std::uint32_t kShellHeapNeed = 6400;

void UseMonoColors() {
  common::MainColor = 0x0F;
  common::AccentColors.fill(0x07);
  OverflowMarkColor = kMonoOverflowMarkColor;
  kit::ActiveTextAttribute = common::MainColor;
  kit::MonoColorMapFlag = true;
}

}  // namespace

void StartPathProgram(const PathProgramStart& start) {
  common::InstallProgramExitHandler();
  common::HideRuntimeLine = true;

  kit::MenuKeyReader = &SelectMenuIdleHook;
  kit::EntryKeyReader = start.StatusClock;
  kit::PickKeyReader = start.StatusClock;
  kit::EditKeyReader = start.StatusClock;
  // Kept in a variable as well, because ReadKeyWithClock calls whichever reader the starting
  // program supplied.
  StatusClockReader = start.StatusClock;

  kit::SetDosBreakCheck(false);
  runtime::LastDosError = 0;
  // With 6399 bytes free the shell is disabled and with 6400 it is not. When MeasureShellHeap is
  // off, ShellDisabled keeps its value.
  if (start.MeasureShellHeap) common::ShellDisabled = runtime::TotalFreeHeap() < kShellHeapNeed;

  common::FindMasterEnvironment(common::MasterEnvBlock);
  common::EnvFreeBytes = common::EnvironmentFreeBytes(common::MasterEnvBlock);
  // A zero segment means no master environment was found, and the run ends here before any option
  // is looked at.
  if (common::MasterEnvBlock.Segment == 0) common::ErrorExit(common::ExitKind::EnvReadFailed);

  kit::EditEchoAnswer = true;
  kit::EditHideCursorInPrompt = true;

  start.CheckOption();

  common::SetProgramIdentity();
  common::LocateProgramDir();

  ReadOptions();

  // The mono colours are set after the options are read and before the three choosers run.
  if (common::ForceMonoColors) UseMonoColors();
  common::ChooseMenuColors();
  common::ChoosePickColors();
  common::ChooseEditColors();
}

void TrailmapMainBlock() {
  StartPathProgram({.CheckOption = &CheckPathOption, .StatusClock = &ShowStatusClock});

  if (runtime::CommandLineArgumentCount() >= 1) RunPathOption();

  common::OpenBackdropWindow();
  common::EmptyHook();
  kit::ActiveTextAttribute = 0x07;
  common::PaintBackdrop();
  kit::ActiveTextAttribute = 0x0F;

  for (PathText& entry : SubPathTable) entry = std::string_view();
  // The picture is 3 + 59 = 62 characters long, as many as NewSubPath can hold.
  SubPathPicture = std::string_view("A:\\" + std::string(59, '!'));

  RunMenuCycles();

  common::CloseMainWindows();
  common::ErrorExit(common::ExitKind::Success);
}

}  // namespace lb::pathman
