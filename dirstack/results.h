// FOLDBACK's result lines: the bodies of the error exit's kind hooks, each writing the lines of
// the operation that ended the run (ReturnState) before the closing line.
#pragma once

namespace lb::dirstack {

void OnExitSuccess();      // kind 0
void OnExitFileLost();     // kind 5
void OnExitDirInvalid();   // kind 6
void OnExitFileCorrupt();  // kind 7
void OnExitNothingToDo();  // kind 17
void OnExitRange();        // kind 18

}  // namespace lb::dirstack
