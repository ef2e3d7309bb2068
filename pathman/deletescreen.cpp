/*
 * Lets the user pick one entry of the active path, or press a key for a wider removal, and
 * rewrites the path accordingly. The screen first settles which keys apply, then sizes the list
 * from SubPathCount and LongestSubPath, and after the list closes reads PickLastCommand to see
 * what was asked. Single removals go through RemoveSubPath, while clearing the whole path assigns
 * ActivePath directly; both finish with NormalizePath.
 */
#include "pathman/deletescreen.h"

#include <algorithm>

#include "common/color_schemes.h"
#include "common/exitframe.h"
#include "common/frame_windows.h"
#include "kit/keys.h"
#include "kit/pick.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "kit/window.h"
#include "pathman/menus.h"
#include "pathman/pathboxes.h"
#include "pathman/pathmodel.h"
#include "pathman/pathscreen.h"
#include "runtime/io.h"

namespace lb::pathman {

namespace {

// The module's own names for its state.
std::uint16_t& PickedSubPathIndex = delete_screen_state.PickedSubPathIndex;

constexpr int kMostRows = 11;
// The list never starts above the work window's first row inside its frame.
constexpr int kTopmostRow = 2;

// Where the list goes for n entries of at most `longest` characters, and its columns and least
// rows.
struct PickLayout {
  kit::Rect corners;
  int columns = 1;
  int least_rows = 1;
};

// The widest layout that fits wins, and the box is centred on the screen. With 80 columns, 25
// rows, longest 20 and n 10, w is 23, below 78 / 3 = 26, so there are three columns; c is 23 + 11
// + 1 = 35, giving x from 5 to 75, and y runs from 11 to 14 with at least 4 rows.
PickLayout LayOut(int n, int longest) {
  const int W = kit::ScreenColumns, H = kit::ScreenRows;
  const int w = longest + 3;  // the item and one column of space
  PickLayout l;
  kit::Rect& r = l.corners;
  if (w < (W - 2) / 3) {
    const int c = w + w / 2 + w % 2;
    l.columns = 3;
    r = {W / 2 - c, H / 2 - (n / 3) / 2, W / 2 + c, H / 2 + (n / 3) / 2 + n % 3};
    l.least_rows = n / 3 + (n % 3 != 0 ? 1 : 0);
  } else if (w < (W - 2) / 2) {
    l.columns = 2;
    r = {W / 2 - w, H / 2 - (n / 2) / 2, W / 2 + w, H / 2 + (n / 2) / 2 + n % 2};
    l.least_rows = n / 2 + n % 2;
  } else {
    l.columns = 1;
    r.x1 = w <= 20 ? W / 2 - 10 : W / 2 - w / 2;
    r.x2 = w <= 20 ? W / 2 + 10 : W / 2 + w / 2 + w % 2;
    r.y1 = n >= 2 ? H / 2 - n / 2 : H / 2 - n;
    r.y2 = n >= 2 ? H / 2 + n / 2 + n % 2 : H / 2 + n;
    l.least_rows = n;
  }
  // On screens of fewer than 43 rows the top edge moves up as the list grows: by 0 rows below 12
  // entries, 1 from 12, 2 from 18 and 3 from 24.
  if (H < 43) {
    r.y1 -= 3;
    if (n < 12)
      r.y1 += 3;
    else if (n < 18)
      r.y1 += 2;
    else if (n < 24)
      r.y1 += 1;
  }
  if (l.columns == 1 && n >= kMostRows) {
    l.least_rows = kMostRows;
    r.y1 = 3;
    r.y2 = 14;
  }
  r.y1 = std::max(r.y1, kTopmostRow);
  return l;
}

void ShowPickKeyHints() {
  (void)ShowKeyHintLine("<F2> Current  ", "<F3> Null Path  ");
}

// The current directory is offered for removal while it is an entry of the path, or when it
// cannot be read.
bool CurrentDirOnPath() {
  if (CurrentDirText.empty() || SubPathCount == 0) return true;
  // Entries are numbered from 1. StripBoth takes off the spaces SubPathItemText puts around an
  // entry, so the bare texts are compared.
  for (std::uint16_t i = 1; i <= SubPathCount; ++i) {
    if (CurrentDirText == kit::StripBoth(SubPathItemText(i))) return true;
  }
  return false;
}

}  // namespace

std::string SubPathItemText(std::uint16_t index) {
  return " " + SubPathTable[index].str() + " ";
}

void RemoveSubPath(std::string_view entry) {
  if (entry.empty() || IsNoPath(ActivePath)) return;
  // The removal works on a copy, so ActivePath is assigned only once RemovePathEntry has
  // succeeded.
  std::string path = ActivePath;
  if (!RemovePathEntry(path, entry)) common::ErrorExit(common::ExitKind::Fatal);
  ActivePath = std::string_view(path);
  NormalizePath();
}

void DeleteSubPathScreen() {
  const int H = kit::ScreenRows;
  const BatchMarkerHidden hidden;
  kit::PickLastCommand = kit::cmd::None;
  (void)runtime::TakeIoResult();
  kit::CursorHide();
  ReadCurrentDirText();

  HintF1 = false;
  HintF2 = CurrentDirOnPath();
  HintF3 = true;
  if (HintF2) {
    // A key that cannot be bound loses its flag here, and the flag is tested again after the list
    // before the key's command is carried out.
    if (!kit::BindPickKey(kit::keys::F2, kRemoveCurrentDir)) HintF2 = false;
  } else {
    (void)kit::BindPickKey(kit::keys::F2, kit::cmd::None);
  }
  if (!kit::BindPickKey(kit::keys::F3, kRemoveWholePath)) HintF3 = false;

  NewSubPath = std::string_view();
  common::WorkWindowHeight = std::uint8_t(H - 2);
  common::OpenWorkWindow(kWorkWindowTitle);
  kit::PickTypeAheadMode = kit::PickTypeAhead::MoveByTyped;

  const int n = SubPathCount;
  const PickLayout layout = LayOut(n, LongestSubPath);
  kit::PickColumnCount = layout.columns;
  ShowPickKeyHints();
  if (HintF2) {
    ShowPathUnderTitle(H - 8, " Current <DIR> ", CurrentDirText, int(CurrentDirText.size()));
  } else {
    ShowPathUnderTitle(H - 8, " Current Path ", ActivePath, PathLength);
  }
  kit::CursorHide();
  kit::PickMostRows = kMostRows;
  kit::PickLeastRows = layout.least_rows;

  // False is reported as a memory error. Otherwise PickLastCommand decides, and a command that
  // matches no branch, as after Esc, leaves the path unchanged.
  if (!kit::PickFromList(&SubPathItemText, std::uint16_t(n), layout.corners, true, kit::PickColors,
                         " Select SubPath ", PickedSubPathIndex)) {
    ShowMemoryErrorBox(ProgramTitleText());
  } else if (kit::PickLastCommand == kit::cmd::PickPicked) {
    kit::CursorHide();
    const std::string entry = kit::StripBoth(SubPathItemText(PickedSubPathIndex));
    NewSubPath = entry;
    // The removal gets the full entry, not NewSubPath, which may hold a shortened copy.
    RemoveSubPath(entry);
  } else if (kit::PickLastCommand == kRemoveCurrentDir && HintF2) {
    NewSubPath = kit::StripBoth(CurrentDirText);
    RemoveSubPath(kit::StripBoth(CurrentDirText));
  } else if (kit::PickLastCommand == kRemoveWholePath && HintF3) {
    NewSubPath = std::string_view();
    ActivePath = std::string_view();
    NormalizePath();
  }
  kit::DestroyTextWindow(common::WorkWindow);
  kit::CursorHide();
}

}  // namespace lb::pathman
