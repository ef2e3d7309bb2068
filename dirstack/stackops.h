// The six stack operations the command line and the prompt mode run. Outside the prompt mode
// each ends the run through ErrorExit with its kind; in it, a failure is reported in the
// result window and the operation returns.
#pragma once

namespace lb::dirstack {

// Pushes the current drive and directory.
void SaveCurrentDir();
// After a save: changes to the directory the second parameter names, when it exists.
void ChangeDirAfterSave();
// Pops the newest level and changes to it.
void RestoreLastDir();
// Empties the stack and deletes the file.
void DeleteSavedDirs();
// Lists the stored levels in the result window.
void ViewSavedDirs();
// Changes to level 1 and empties the stack.
void RestoreOriginalDir();
// Changes to level SpecificLevel and drops it with every level above it.
void RestoreDirLevel();

// Runs the operation of ReturnState, one of the above; false when ReturnState names none.
bool RunStackOperation();

}  // namespace lb::dirstack
