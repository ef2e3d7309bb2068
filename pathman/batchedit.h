// Editing the PATH statements of a batch file (C:\AUTOEXEC.BAT by default): each statement's
// path becomes PATH while the batch menu runs on it, and the statement is written back with
// the path the menu left. The file's previous contents stay in its .BAK file.
#pragma once

#include <string>
#include <string_view>

namespace lb::pathman {

// Runs menu cycles until the menu is left; the dispatcher hands in TRAILMAP's.
using MenuCycles = void (*)();

// Menu item 36, its batch menus run by `cycles`. The PATH active before is active again
// afterwards.
void EditBatchFilePath(MenuCycles cycles);
// The batch-menu cycles for one statement: `path` is PATH (cleaned) while they run; returns
// the path they leave, cleaned. PATH is left as they leave it.
std::string RunBatchMenu(std::string_view path, MenuCycles cycles);

// The marker that tells the batch menu from the main menu, at the right end of the current
// window's first row, and the backdrop's shade that covers it again.
void WriteBatchMarker();
void EraseBatchMarker();

}  // namespace lb::pathman
