#include "kit/mouse.h"

#include "kit/screen.h"
#include "platform/mouse.h"
#include "runtime/system.h"

namespace lb::kit {

namespace {

runtime::ExitProcedure saved_exit = nullptr;

void MouseExit() {
  runtime::ExitChain = saved_exit;
  ResetMouse();
}

}  // namespace

void StartMouseUnit() {
  MousePresent = platform::mouse::Reset();
  if (!MousePresent) return;
  // Text cells are 8 x 8 pixels in the driver's virtual screen.
  platform::mouse::SetLimits(0, (ScreenColumns - 1) * 8, 0, (ScreenRows - 1) * 8);
  if (runtime::ExitChain == &MouseExit) return;  // started twice: one reset is enough
  saved_exit = runtime::ExitChain;
  runtime::ExitChain = &MouseExit;
}

void ResetMouse() {
  if (MousePresent) platform::mouse::Reset();
}

}  // namespace lb::kit
