/*
 * Draws the active path and a line of its figures in the shared work window and waits for one key.
 * The figures come from the path model's counters and are not computed here.
 */
#include "pathman/viewscreen.h"

#include <string>

#include "common/frame_windows.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "kit/window.h"
#include "pathman/menus.h"
#include "pathman/pathmodel.h"
#include "pathman/pathscreen.h"

namespace lb::pathman {

namespace {

constexpr std::size_t kMaxStatistics = 55;

std::string Padded(long value, int width) {
  return kit::BlankPadLeft(kit::FormatLong(value), width);
}

}  // namespace

void ShowPathStatistics() {
  std::string line = " SubPaths " + Padded(SubPathCount, 3) +
                     kit::BlankPadLeft(" Path Length ", 15) + Padded(PathLength, 4) +
                     kit::BlankPadLeft(" Largest SubPath ", 18) + Padded(LongestSubPath, 3);
  // The parts add up to 10 + 3 + 15 + 4 + 18 + 3 = 53 characters, so nothing is cut while the
  // numbers fit their widths.
  line = line.substr(0, kMaxStatistics);
  kit::ConsoleWrite(kit::CenterInField(line, kit::ScreenColumns - 5));
  kit::CursorHide();
}

void ViewCurrentPath() {
  const int w = kit::ScreenColumns;
  if (ActivePath.empty()) ActivePath = kNoPath;
  // At 80 columns a length of 76 still gets 8 rows; 77 gets 9.
  common::WorkWindowHeight = PathLength > w - 5 && PathLength != w - 4 ? 9 : 8;
  const std::string rule = kit::RepeatChar(char(0xCD), 10);
  common::OpenWorkWindow(" TRAIL+ " + rule + " Hit Any Key Exit " + rule + " TRAIL+ ");
  kit::ConsoleWriteLn();
  WriteHeadedPath(" Current Path ", ActivePath);
  ShowPathStatistics();
  (void)ReadKeyWithClock();
  kit::DestroyTextWindow(common::WorkWindow);
  kit::CursorHide();
}

}  // namespace lb::pathman
