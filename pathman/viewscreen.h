// The view of the current path: the path with its sub-path count, length and longest
// sub-path in a small framed window, until a key is pressed.
#pragma once

namespace lb::pathman {

// Menu item "View current path". An empty ActivePath becomes "No Path" for the rest of the
// cycle; nothing else changes.
void ViewCurrentPath();
// " SubPaths ", the count, " Path Length ", the length, " Largest SubPath " and the longest,
// centred at the cursor, without a line end.
void ShowPathStatistics();

}  // namespace lb::pathman
