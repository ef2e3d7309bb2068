/*
 * Repeats the menu cycle until MenuLastCommand is MenuEscaped, whether the menu or a dispatched
 * operation set it. The path is read and normalized before each menu, whose disabled items depend
 * on it.
 */
#include "pathman/menucycle.h"

#include "kit/menu.h"
#include "kit/screen.h"
#include "pathman/batchedit.h"
#include "pathman/dispatch.h"
#include "pathman/menus.h"
#include "pathman/pathmodel.h"
#include "pathman/pathscreen.h"

namespace lb::pathman {

void RunMenuCycles() {
  do {
    ResetPathScreensForCycle();
    ReadActivePath();
    NormalizePath();
    if (BatchEditMode) WriteBatchMarker();
    kit::CursorHide();
    MenuChoice = RunMainMenu();
    kit::CursorHide();
    if (kit::MenuLastCommand != kit::cmd::MenuEscaped) DispatchMenuChoice();
  } while (kit::MenuLastCommand != kit::cmd::MenuEscaped);
}

}  // namespace lb::pathman
