// The start sections of the kit's units, and all of them in the kit's own order for a program
// (or a test) that starts the kit as a whole.
#pragma once

namespace lb::kit {

struct KitStart {
  bool keep_dos_break = false;  // the screen unit leaves DOS break checking as it is
  bool mouse = true;            // false: without the mouse unit
  // Called at the end of the screen unit's start (the programs' SaveStartupAttribute).
  void (*after_screen_start)() = nullptr;
};

// Screen unit (with the keyboard and the key tables), mouse unit, date unit, window unit, pick
// unit, menu unit. Every setting of these units gets its start value.
void StartKit(const KitStart& start = {});

}  // namespace lb::kit
