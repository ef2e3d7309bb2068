// Editing the PATH statements of a batch file (C:\AUTOEXEC.BAT by default): each statement's
// path becomes PATH while the batch menu runs on it, and the statement is written back with
// the path the menu left. The file's previous contents stay in its .BAK file.
#pragma once

#include <string_view>

namespace lb::pathman {

// Menu item 36. The PATH active before is active again afterwards.
void EditBatchFilePath();
// The batch-menu cycles for one statement, whose path is in ActivePath.
void RunBatchMenu();

// The marker that tells the batch menu from the main menu, at the right end of the current
// window's first row, and the backdrop's shade that covers it again.
void WriteBatchMarker();
void EraseBatchMarker();

}  // namespace lb::pathman
