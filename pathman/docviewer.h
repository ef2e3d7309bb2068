// The documentation program of TRAILMAP's menu: LEAFVIEW.EXE, started through the command
// interpreter from the current directory, with TRAILMAP's screen saved around it.
#pragma once

#include <cstdint>

#include "kit/child.h"
#include "kit/module_state.h"
#include "platform/memory.h"

namespace lb::pathman {

// The module's state with its start values; `doc_viewer_state = DocViewerState{}` puts them
// back.
struct DocViewerState {
  // A copy of the whole text screen in the heap, while a launch runs; nil otherwise.
  platform::FarPtr ScreenSave;
  std::uint16_t ScreenSaveSize = 0;
};
inline kit::ModuleState<DocViewerState> doc_viewer_state;

// Menu item 32. A missing LEAFVIEW.EXE is logged; a failed start shows the failure box and
// disables the item for the rest of the run.
void RunDocViewer();
// The launch's stage routine: the screen saved before the child, restored after it; the wait
// after a failed start.
void ViewerExecHook(kit::ChildStage stage, std::uint16_t value);
void AfterViewerPause();

}  // namespace lb::pathman
