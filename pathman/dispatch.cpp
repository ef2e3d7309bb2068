/*
 * Turns the item number in MenuChoice into one screen or action, and steers the surrounding
 * RunMenuCycles loop through MenuLastCommand. MenuEscaped ends that loop and None keeps it going.
 * Editing a batch file nests another run of the same loop, so the dispatcher can be entered again
 * before its first call has returned.
 */
#include "pathman/dispatch.h"

#include "common/exitframe.h"
#include "common/makedir.h"
#include "common/scramble.h"
#include "common/tempshell.h"
#include "kit/menu.h"
#include "pathman/addscreen.h"
#include "pathman/batchedit.h"
#include "pathman/defaultpath.h"
#include "pathman/deletescreen.h"
#include "pathman/docviewer.h"
#include "pathman/menucycle.h"
#include "pathman/menus.h"
#include "pathman/pathboxes.h"
#include "pathman/pathmodel.h"
#include "pathman/pathstore.h"
#include "pathman/selectpaths.h"
#include "pathman/setup_screen.h"
#include "pathman/viewscreen.h"

namespace lb::pathman {

namespace {

// The batch menu's two items that set the path under edit directly.
void SetBatchPath(std::string_view path) {
  ActivePath = path;
  NormalizePath();
  // The path is read back after NormalizePath, so that the next menu works on the path as written
  // and not on the text passed in.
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
      DeleteSubPathScreen();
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
      common::RunDosShell();
      break;
    case item::Setup:
      SetupFromMenu = true;
      EditSetup();
      break;
    case item::Documentation:
      RunDocViewer();
      break;
    case item::MakeDirectory:
      common::RestoreDirAfterMake = true;
      // The box appears only for a real failure; when the user abandoned the entry,
      // MakeDirAbandoned keeps it away.
      if (!common::MakeDirectoryPath("") && !common::MakeDirAbandoned) {
        ShowExecFailureBox(common::UnscrambleText(common::ProgramTitle));
      }
      break;
    case item::Exit:
      // Leaving by the exit item takes the same way out as Esc, because RunMenuCycles tests only
      // for this command.
      kit::MenuLastCommand = kit::cmd::MenuEscaped;
      break;
    case item::EditBatchFile:
      EditBatchFilePath(&RunMenuCycles);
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
