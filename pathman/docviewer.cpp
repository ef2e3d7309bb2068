/*
 * Launches the documentation viewer as a child program and keeps a heap copy of the text screen
 * for the duration. RunDocViewer owns the buffer: it allocates it before the launch, since
 * ViewerExecHook fills it just before the child starts and reads it back afterwards, and frees it
 * once RunChildCommand returns. The hook must therefore run only while ScreenSave is not nil.
 */
#include "pathman/docviewer.h"

#include <cstring>
#include <vector>

#include "common/errorlog.h"
#include "common/frame_windows.h"
#include "kit/child.h"
#include "kit/filelookup.h"
#include "kit/filenames.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "pathman/menus.h"
#include "pathman/pathboxes.h"
#include "runtime/heap.h"

namespace lb::pathman {

namespace {

// The module's own names for its state.
platform::FarPtr& ScreenSave = doc_viewer_state.ScreenSave;
std::uint16_t& ScreenSaveSize = doc_viewer_state.ScreenSaveSize;

constexpr std::uint16_t kMissingViewerCode = 10;
constexpr std::string_view kMissingViewerText = "LEAFVIEW.EXE File missing for execution";
constexpr std::string_view kFailureTitle = "Lanternbrook (TM) Software";
constexpr unsigned kFailedStartPauseMs = 2500;
constexpr unsigned kAfterViewerPauseMs = 3000;

kit::Rect WholeScreen() {
  return kit::Rect{1, 1, kit::ScreenColumns, kit::ScreenRows};
}

// Takes at most one waiting key, so that an earlier keystroke is not read as an answer later.
void DiscardWaitingKey() {
  if (kit::KeyIsWaiting()) (void)kit::ReadCharKey();
}

void SaveScreen() {
  std::vector<kit::Cell> cells(ScreenSaveSize / 2);
  kit::SaveScreenRect(WholeScreen(), cells);
  std::uint8_t* to = runtime::HostPointer(ScreenSave);
  // Each cell takes two bytes, character first and attribute second; RestoreScreen relies on the
  // same order.
  for (const kit::Cell& c : cells) {
    *to++ = c.ch;
    *to++ = c.attr;
  }
}

void RestoreScreen() {
  std::vector<kit::Cell> cells(ScreenSaveSize / 2);
  const std::uint8_t* from = runtime::HostPointer(ScreenSave);
  for (kit::Cell& c : cells) {
    c.ch = *from++;
    c.attr = *from++;
  }
  kit::RestoreScreenRect(WholeScreen(), cells);
}

}  // namespace

void RunDocViewer() {
  kit::CursorHide();
  DiscardWaitingKey();
  ScreenSave = {};
  // A missing file leaves DocViewerUsable alone, because the menu looks for the file again in each
  // cycle.
  if (!kit::PlainFileExists(kDocViewerFile)) {
    common::LogError(kMissingViewerCode, kMissingViewerText);
    return;
  }
  // Two bytes a cell: 25 rows of 80 columns need 4000 bytes, which SaveScreen halves to 2000
  // cells. The product has to fit in 16 bits.
  ScreenSaveSize = std::uint16_t(kit::ScreenRows * kit::ScreenColumns * 2);
  // No room to keep the screen is the run-time's heap error; when the program's hook lets
  // the run go on, nothing is started.
  ScreenSave = runtime::GetMem(ScreenSaveSize);
  if (ScreenSave.IsNil()) return;
  const int result = kit::RunChildCommand(kDocViewerFile, true, &ViewerExecHook);
  runtime::FreeMem(ScreenSave, ScreenSaveSize);
  ScreenSave = {};
  if (result != 0) {
    ShowExecFailureBox(kFailureTitle);
    // DisableInapplicableItems reads this flag and greys the item from the next cycle on.
    DocViewerUsable = false;
  }
}

void ViewerExecHook(kit::ChildStage stage, std::uint16_t) {
  switch (stage) {
    case kit::ChildStage::BeforeStart:
      SaveScreen();
      common::HideCursorOnEntry();
      DiscardWaitingKey();
      break;
    case kit::ChildStage::AfterShellOrFailure:  // the viewer is no shell
      kit::PauseMs(kFailedStartPauseMs);
      AfterViewerPause();
      break;
    case kit::ChildStage::AfterChild:
      kit::ConsoleWriteLn("TEST");
      kit::PauseMs(kAfterViewerPauseMs);
      RestoreScreen();
      break;
    default:
      break;
  }
}

void AfterViewerPause() {
  common::PressAnyKey(kit::ScreenRows);
}

}  // namespace lb::pathman
