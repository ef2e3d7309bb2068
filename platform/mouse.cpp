/*
 * Keeps the pointer's limits in one process-wide variable, which Reset puts back to defaults, and
 * reports clicks taken from the keyboard module.
 */
#include "platform/mouse.h"

#include "platform/keyboard.h"
#include "platform/machine.h"

namespace lb::platform::mouse {
namespace {
Limits limits;
}

bool Reset() {
  limits = Limits{};
  return machine().config.mouse;
}

void SetLimits(int min_col, int max_col, int min_row, int max_row) {
  limits = Limits{min_col, max_col, min_row, max_row};
}

Limits GetLimits() {
  return limits;
}

bool ButtonPressed(int& col, int& row) {
  int c = 0, r = 0;
  // Without a driver the script's clicks go nowhere.
  if (!keyboard::TakeMouseClick(c, r) || !machine().config.mouse) return false;
  // The caller's variables change only when a press is reported.
  col = c;
  row = r;
  return true;
}

}  // namespace lb::platform::mouse
