#include "common/mouse_aware.h"

#include "common/exitframe.h"
#include "common/frame_windows.h"
#include "kit/mouse.h"
#include "kit/screen.h"

namespace lb::common::mouse_aware {

void PauseAndHideCursor() {
  Hooks.ShortPause();
  kit::CursorHide();
}

void OpenMainWindow(std::string_view title) {
  common::OpenMainWindow(title);
  if (kit::MousePresent) PauseAndHideCursor();
}

kit::KeyWord ShowStatusClock() {
  return common::ShowStatusClock({});
}

}  // namespace lb::common::mouse_aware
