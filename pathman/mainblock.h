// TRAILMAP's main block: start-up of the frame, identity and program directory, the
// configuration section and colours, then the command-line option or the interactive loop
// of menu cycles.
#pragma once

#include "runtime/shortstring.h"

namespace lb::pathman {

// Initial picture of the add screen's sub-path field: "A:\" and 59 "!".
inline runtime::ShortString<255> SubPathPicture;

// The program body, after the start sections.
void TrailmapMainBlock();
// Menu cycles until the menu is left with Esc or the exit item.
void InteractiveLoop();

}  // namespace lb::pathman
