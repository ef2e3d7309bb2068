// The dispatcher of TRAILMAP's menu cycle: runs the operation of the chosen item.
#pragma once

namespace lb::pathman {

// Runs the operation of MenuChoice; sets MenuLastCommand where an item ends the cycle loop
// (the exit item) or must not end the outer one (after batch-file editing and the batch
// path changes).
void DispatchMenuChoice();

}  // namespace lb::pathman
