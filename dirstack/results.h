// FOLDBACK's result lines: the bodies of the error exit's kind hooks, each writing the lines of
// the operation that ended the run (ReturnState) before the closing line.
#pragma once

namespace lb::dirstack {

void OnExitSuccess();
void OnExitFileLost();
void OnExitDirInvalid();
void OnExitFileCorrupt();
void OnExitNothingToDo();
void OnExitRange();

}  // namespace lb::dirstack
