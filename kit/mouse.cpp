#include "kit/mouse.h"

#include "kit/screen.h"
#include "platform/mouse.h"
#include "runtime/system.h"

namespace lb::kit {

namespace {

void MouseExit() {
  runtime::ExitChain = mouse_unit.SavedExit;
  ResetMouse();
}

}  // namespace

void StartMouseUnit() {
  MousePresent = platform::mouse::Reset();
  if (!MousePresent) return;
  // Text cells are 8 x 8 pixels in the driver's virtual screen.
  platform::mouse::SetLimits(0, (ScreenColumns - 1) * 8, 0, (ScreenRows - 1) * 8);
  if (runtime::ExitChain == &MouseExit) return;  // started twice: one reset is enough
  mouse_unit.SavedExit = runtime::ExitChain;
  runtime::ExitChain = &MouseExit;
}

void ResetMouse() {
  if (MousePresent) platform::mouse::Reset();
}

}  // namespace lb::kit
