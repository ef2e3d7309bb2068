#include "kit/kit.h"

#include "kit/date.h"
#include "kit/edit.h"
#include "kit/entry.h"
#include "kit/menu.h"
#include "kit/mouse.h"
#include "kit/pick.h"
#include "kit/screen.h"
#include "kit/window.h"

namespace lb::kit {

void StartKit(const KitStart& start) {
  StartScreenUnit(start.keep_dos_break);
  if (start.after_screen_start) start.after_screen_start();
  if (start.mouse) StartMouseUnit();
  StartWindowUnit();
  StartLineEditorUnit();
  StartPickUnit();
  StartEntryUnit();
  StartMenuUnit();
}

}  // namespace lb::kit
