#include "common/tempshell.h"

#include <initializer_list>
#include <string>

#include "common/display_setup.h"
#include "common/endmessage.h"
#include "common/exitframe.h"
#include "common/frame_windows.h"
#include "common/masterenv.h"
#include "common/pendingerrors.h"
#include "common/propercase.h"
#include "kit/child.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "platform/dos_environment.h"
#include "runtime/dos_unit.h"
#include "runtime/heap.h"
#include "runtime/system.h"

namespace lb::common {

namespace {

// The module's own names for its state.
ShellOutcome& ShellResult = temp_shell_state.ShellResult;
kit::WindowHandle& ShellBoxWindow = temp_shell_state.ShellBoxWindow;

// The shell needs a memory figure above this (64 KB of free heap give 61).
constexpr std::uint32_t kLeastShellFigure = 60;
constexpr int kNarrowestScreen = 40;
constexpr std::uint16_t kUnsupportedWidthExit = 32767;

// About the memory the shell has, in K: the free heap div 1024, less 4 percent.
std::uint32_t MemoryFigure() {
  return runtime::TotalFreeHeap() / 1024 * 96 / 100;
}

// In the interpreter's PROMPT syntax $p is the current drive and directory.
std::string ShellPrompt(std::uint32_t k) {
  return "Approximately " + kit::FormatLong(long(k)) + "K available\r\n" +
         "Type EXIT to return to system\r\n" + "<HatchOut><$p>";
}

// The lines share their left column: the blanks are part of them.
void ShowShellBox(std::initializer_list<std::string_view> lines) {
  kit::CursorHide();
  OpenShellWindow();
  int row = kit::ScreenRows / 2 - 1;
  for (std::string_view line : lines) kit::PutTextCentered(row++, line, kit::ActiveTextAttribute);
  PressAnyKey(kit::ScreenRows);
  kit::DestroyTextWindow(ShellBoxWindow);
}

void PutCentredOnCursorRow(std::string_view text) {
  kit::PutTextCentered(kit::CursorRowOnScreen(), text, kit::ActiveTextAttribute,
                       kit::Coords::Screen);
}

// The failure's own line, or the report of the DOS exec error, then "Shell Aborted!" and the
// key prompt, below what the interpreter left on the screen.
void ReportShellFailure(ShellOutcome result) {
  WriteBlankLines(std::uint8_t(kit::ScreenRows / 2));
  kit::CursorHide();
  switch (result) {
    case ShellOutcome::Undetermined:
      PutCentredOnCursorRow("Undetermined Error...");
      break;
    case ShellOutcome::NoMemory:
    case ShellOutcome::ChildTooLittleMemory:
    case ShellOutcome::ChildReleaseFailed:
    case ShellOutcome::ChildNoRoomToSave:
      PutCentredOnCursorRow("Insufficient Memory Error...");
      break;
    case ShellOutcome::NoEnvironment:
      PutCentredOnCursorRow("Environment Retrieve Error...");
      break;
    case ShellOutcome::ChildNotReacquired:
      PutCentredOnCursorRow("SubProgram Processing Error...");
      break;
    default:
      // The exec's DOS error is what the report names, as the DOS unit's error cell holds it
      // after a failed exec. The run goes on to the menu, so the report must not end it.
      runtime::LastDosError = std::uint16_t(result);
      SetNoHaltOnce(true);
      ReportPendingErrors();
      SetNoHaltOnce(true);
      SetClearScreenOnExit(false);
      SetQuotedProperCase(true);
      break;
  }
  WriteBlankLines(1);
  PutCentredOnCursorRow("Shell Aborted!");
  WriteBlankLines(1);
  PressAnyKey(kit::ScreenRows);
}

}  // namespace

ShellOutcome RunPromptedShell(std::string_view prompt) {
  EnvBlock own;
  FindOwnEnvironment(own);
  if (own.Segment == 0) return ShellOutcome::NoEnvironment;
  std::string old = GetEnvVariable(own, "PROMPT=");
  std::uint32_t new_size = own.Size;
  if (prompt.size() > old.size()) new_size += std::uint32_t(prompt.size() - old.size());
  if (new_size > platform::dos::kEnvironmentMax) return ShellOutcome::NoMemory;
  EnvBlock copy;
  AllocEnvironment(copy, std::uint16_t(new_size));
  if (copy.Segment == 0) return ShellOutcome::NoMemory;
  CopyEnvironment(own, copy);
  std::string path = GetProgramPath();
  if (!SetEnvVariable(copy, "PROMPT=", prompt)) {
    FreeEnvironment(copy);
    return ShellOutcome::Undetermined;
  }
  (void)PutProgramPath(copy, path);
  ActivateEnvironment(copy);
  const int result = kit::RunChildCommand("", true, nullptr);
  ActivateEnvironment(own);
  if (result >= 0) FreeEnvironment(copy);
  // The kit's failures are outcomes of the same value; a DOS error stays itself.
  return ShellOutcome(result);
}

void RunDosShell() {
  ShellResult = ShellOutcome::Undetermined;
  if (ShellDisabled) {
    ShowShellDisabled();
    return;
  }
  ShellResult = ShellOutcome::Ran;
  const std::string prompt = ShellPrompt(MemoryFigure());
  if (MemoryFigure() <= kLeastShellFigure) {
    ShowShellMemoryError();
    ShellResult = ShellOutcome::NoMemory;
    return;
  }

  kit::CursorUnderline();
  const kit::Attr a = SavedAttribute;
  kit::WindowHandle shell;
  if (!kit::DefineTextWindow(shell, 1, 1, kit::ScreenColumns, kit::ScreenRows, false, true, true, a,
                             a, a, "") ||
      !kit::ShowTextWindow(shell)) {
    kit::DestroyTextWindow(shell);
    ShowShellMemoryError();
    ShellResult = ShellOutcome::NoMemory;
    return;
  }
  kit::BlankWindow();  // the screen cleared in the attribute found at start

  ShellResult = RunPromptedShell(prompt);
  if (ShellResult != ShellOutcome::Ran) ReportShellFailure(ShellResult);

  kit::DestroyTextWindow(shell);  // the screen as it was before the shell
  if (kit::ScreenColumns <= kNarrowestScreen) {
    ShowUnsupportedWidth();
    runtime::EndProgram(kUnsupportedWidthExit);
  }
  kit::CursorUnderline();
}

void OpenShellWindow() {
  kit::CursorHide();
  const kit::Attr a = kit::ActiveTextAttribute;
  if (!kit::DefineTextWindow(ShellBoxWindow, 1, 1, kit::ScreenColumns, kit::ScreenRows, true, true,
                             true, a, a, a, " Operating System Shell ")) {
    return;
  }
  if (!kit::ShowTextWindow(ShellBoxWindow)) {
    kit::DestroyTextWindow(ShellBoxWindow);
    return;
  }
  kit::CursorHide();
  kit::BlankWindow();
  kit::CursorHide();
}

void ShowShellMemoryError() {
  ShowShellBox({" Insufficient Memory available or Memory Allocation ",
                "                     ERROR                          ",
                "               Selection Aborted!                   "});
}

void ShowShellDisabled() {
  ShowShellBox(
      {" System Shell Disabled by Calling Program ", "               Selection Aborted!         "});
}

}  // namespace lb::common
