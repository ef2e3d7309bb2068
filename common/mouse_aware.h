// The frame routines that a mouse driver changes, for the programs that carry them (TMX,
// FOLDBACK, SLOTSPY, NAMEPEEK): the main window that pauses once it is open when the kit found
// a mouse driver, the pause that hides the cursor, and the status clock without a marker.
#pragma once

#include <string_view>

#include "kit/types.h"

namespace lb::common::mouse_aware {

// The program's ShortPause hook, then the cursor hidden.
void PauseAndHideCursor();
// The frame's OpenMainWindow, then, with a mouse driver, PauseAndHideCursor. A program puts it
// in the OpenMainWindow hook slot, so the message boxes open through it.
void OpenMainWindow(std::string_view title);
// The frame's status clock without a marker, as a key reader.
kit::KeyWord ShowStatusClock();

}  // namespace lb::common::mouse_aware
