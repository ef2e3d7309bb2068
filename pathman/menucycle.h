// TRAILMAP's menu cycle: the path re-read and cleaned, the menu of the current mode run and its
// choice dispatched, until the menu is left. The main block runs it on the main menu; the
// dispatcher hands it to the batch edit, which runs it on each statement's batch menu.
#pragma once

namespace lb::pathman {

// Menu cycles until the menu is left with Esc or the exit item; while a batch file is edited,
// the batch menu's, with its marker.
void RunMenuCycles();

}  // namespace lb::pathman
