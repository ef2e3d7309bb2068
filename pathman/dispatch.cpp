#include "pathman/dispatch.h"

#include "common/exitframe.h"
#include "common/scramble.h"
#include "kit/menu.h"
#include "pathman/menus.h"
#include "pathman/pathboxes.h"
#include "pathman/pathmodel.h"
#include "pathman/pathstore.h"
#include "pathman/setup_screen.h"

namespace lb::pathman {

namespace {

// Screens of the menu that are not built yet. Each keeps its item reachable and records
// that it was reached; the real screen replaces it.
void ScreenNotBuilt(std::string_view name) {
  LastUnbuiltScreen = name;
}
void AddSubPathScreen() {
  ScreenNotBuilt("AddSubPathScreen");
}
void EditSelectPathScreen() {
  ScreenNotBuilt("EditSelectPathScreen");
}
void DeleteSubPathScreen() {
  ScreenNotBuilt("DeleteSubPathScreen");
}
void EditDefaultPathScreen() {
  ScreenNotBuilt("EditDefaultPathScreen");
}
void RemoveSelectPathScreen() {
  ScreenNotBuilt("RemoveSelectPathScreen");
}
void RestoreDefaultPathScreen() {
  ScreenNotBuilt("RestoreDefaultPathScreen");
}
void ActivateSelectPathScreen() {
  ScreenNotBuilt("ActivateSelectPathScreen");
}
void ViewCurrentPath() {
  ScreenNotBuilt("ViewCurrentPath");
}
void RunDosShell() {
  ScreenNotBuilt("RunDosShell");
}
void RunDocViewer() {
  ScreenNotBuilt("RunDocViewer");
}
void EditBatchFilePath() {
  ScreenNotBuilt("EditBatchFilePath");
}
// Creates nothing and asks nothing: it ends as a prompt left with Esc, so no failure is
// reported for a command that did not run.
bool MakeDirectoryPath(std::string_view /*path*/) {
  ScreenNotBuilt("MakeDirectoryPath");
  MakeDirAbandoned = true;
  return false;
}

// The batch menu's two items that set the path under edit directly.
void SetBatchPath(std::string_view path) {
  ActivePath = path;
  NormalizePath();
  ReadActivePath();
  kit::MenuLastCommand = kit::cmd::None;
}

}  // namespace

void DispatchMenuChoice() {
  switch (MenuChoice) {
    case item::AddSubPath:
      AddSubPathScreen();
      break;
    case item::EditSelectPaths:
      EditSelectPathScreen();
      break;
    case item::DeleteSubPath:
      HideBatchMarker = true;
      DeleteSubPathScreen();
      HideBatchMarker = false;
      break;
    case item::EditDefaultPath:
      EditDefaultPathScreen();
      break;
    case item::RemoveSelectPaths:
      RemoveSelectPathScreen();
      break;
    case item::RestoreDefaultPath:
      RestoreDefaultPathScreen();
      break;
    case item::ActivateSelectPath:
      ActivateSelectPathScreen();
      break;
    case item::ViewCurrentPath:
      ViewCurrentPath();
      break;
    case item::DosShell:
      RunDosShell();
      break;
    case item::Setup:
      SetupFromMenu = true;
      EditSetup();
      break;
    case item::Documentation:
      RunDocViewer();
      break;
    case item::MakeDirectory:
      RestoreDirAfterMake = true;
      if (!MakeDirectoryPath("") && !MakeDirAbandoned) {
        ShowExecFailureBox(common::UnscrambleText(common::ProgramTitle));
      }
      break;
    case item::Exit:
      kit::MenuLastCommand = kit::cmd::MenuEscaped;
      break;
    case item::EditBatchFile:
      EditBatchFilePath();
      // The batch-menu loop ended as escaped; the main loop goes on.
      kit::MenuLastCommand = kit::cmd::None;
      break;
    case item::OriginalBatchPath:
      SetBatchPath(BatchOriginalPath);
      break;
    case item::UseCurrentPath:
      SetBatchPath(SavedPath);
      break;
    default:
      break;
  }
}

}  // namespace lb::pathman
