#include "pathman/selectpaths.h"

#include <algorithm>
#include <string>

#include "common/color_schemes.h"
#include "common/exitframe.h"
#include "common/frame_windows.h"
#include "common/scramble.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "pathman/menus.h"
#include "pathman/pathboxes.h"
#include "pathman/pathedit.h"
#include "pathman/pathmodel.h"
#include "pathman/pathscreen.h"
#include "pathman/pathstore.h"

namespace lb::pathman {

namespace {

// The module's own names for its state.
kit::MenuHandle& SelectMenu = select_paths_state.SelectMenu;
kit::WindowHandle& ValuesWindow = select_paths_state.ValuesWindow;
bool& ValuesWindowPending = select_paths_state.ValuesWindowPending;
bool& SkipEmptySelects = select_paths_state.SkipEmptySelects;

constexpr int kSelectPaths = 7;
constexpr int kMenuWidth = 23;
constexpr int kValuesLeft = 24;
constexpr std::uint8_t kRule = 0xCD;
// Long enough to read before the screen goes.
constexpr unsigned kAbortedMessageMs = 1500;

bool ChoiceIsSelectPath() {
  return MenuChoice >= 1 && MenuChoice <= kSelectPaths;
}

// True for a select path's number; any other choice becomes 8, which none is.
bool ChoiceOrNone() {
  if (ChoiceIsSelectPath()) return true;
  MenuChoice = 8;
  return false;
}

std::string SelectValue(int n) {
  return common::UnscrambleText(SelectPath[std::size_t(n)]);
}

bool SelectPathEmpty(int n) {
  return kit::StripBoth(SelectValue(n)).empty();
}

// The common beginning: the select menu; false when the screen ends there (a width box shown,
// or Esc). Esc is looked at first, also after a width box: it must not end the menu cycle loop
// as well.
bool ChooseForScreen() {
  kit::CursorHide();
  ChooseSelectPath();
  if (kit::MenuLastCommand == kit::cmd::MenuEscaped) {
    kit::MenuLastCommand = kit::cmd::MenuChosen;
    MenuChoice = 0;
    kit::CursorHide();
    return false;
  }
  if (common::WidthErrorShown) return false;
  LoadSelectPathForEdit();
  return true;
}

std::string ChoiceText() {
  return kit::FormatLong(MenuChoice);
}

// The chosen select path under the active one, with the question. True on yes.
bool ConfirmForChoice(std::string_view question) {
  if (kit::StripBoth(EditPath).empty()) EditPath = kNoPath;
  common::WorkWindowHeight = std::uint8_t(kit::ScreenRows - 2);
  common::OpenWorkWindow("");
  return ConfirmPathOverPath(" Select Path " + ChoiceText() + " ", EditPath,
                             std::string(question) + ChoiceText() + ".");
}

void CloseWorkWindow() {
  kit::DestroyTextWindow(common::WorkWindow);
  kit::CursorHide();
}

// The last value is written without a line end, and only as far as the list's window holds
// it: a value that ran past its last cell would scroll the list off its items.
void WriteLastValue(const std::string& value) {
  const kit::WindowEdge tl = kit::WindowTopLeft(), br = kit::WindowBottomRight();
  const int width = br.col - tl.col + 1, height = br.row - tl.row + 1;
  const int left =
      (height - kit::CursorRowInWindow()) * width + (width - kit::CursorColInWindow() + 1) - 1;
  kit::ConsoleWrite(value.substr(0, std::size_t(std::max(left, 0))));
}

}  // namespace

kit::KeyWord SelectMenuIdleHook() {
  kit::CursorHide();
  if (ValuesWindowPending && HideBatchMarker) {
    ValuesWindowPending = false;
    ShowCurrentValues();
  }
  return StatusClockReader();
}

void BuildSelectMenu(kit::MenuHandle& m) {
  kit::BeginMenuTree(m);
  kit::AddSubmenuFrame(m, 1, 2, 1, kit::Orientation::Vertical, kit::kDoubleFrame, kit::MenuColors,
                       " Hit <ESC> to Exit ");
  kit::FixSubmenuWidth(m, kMenuWidth);
  kit::FixSubmenuHeight(m, kit::ScreenRows - 2);
  for (int n = 1; n <= kSelectPaths; ++n) {
    const std::string text = "   Select Path " + std::to_string(n) + " \x1A";
    kit::AddKeyedMenuItem(m, text, kit::ScreenRows > 25 ? 5 * n : 3 * n - 1, 16, n, "");
  }
  kit::CloseSubmenuLevel(m);
  kit::HighlightFirstItems(m);
}

kit::MenuKey RunSelectMenu() {
  const BatchMarkerHidden hidden;
  kit::CursorHide();
  // After a width box the menu does not run; the flag goes with it, or the main menu's key reader
  // would open the value list over the main menu.
  if (common::WidthErrorShown) return 0;
  BuildSelectMenu(SelectMenu);
  if (SkipEmptySelects) {
    SkipEmptySelects = false;
    for (int n = 1; n <= kSelectPaths; ++n) {
      if (SelectPathEmpty(n)) kit::DisableItemByKey(SelectMenu, n);
    }
    kit::ReopenMenuFrames(SelectMenu);
  }
  kit::MenuKey key = 0;
  if (SelectMenu->failed) {
    // No memory for the menu: said so, and left as with Esc.
    ShowMemoryErrorBox(ProgramTitleText());
    kit::MenuLastCommand = kit::cmd::MenuEscaped;
  } else {
    kit::CursorHide();
    key = kit::RunMenu(SelectMenu);
    kit::CloseMenuFrames(SelectMenu, false);
    kit::DestroyTextWindow(ValuesWindow);
  }
  // The menu is built anew for the next run.
  kit::DisposeMenu(SelectMenu);
  ValuesWindowPending = true;
  kit::CursorHide();
  return key;
}

void ChooseSelectPath() {
  NewSubPath = std::string_view();
  MenuChoice = RunSelectMenu();
}

void ShowCurrentValues() {
  const kit::FrameGlyphSet kept = kit::WindowFrameGlyphs;
  kit::SetFrameGlyphs({kRule, kRule, kRule, kRule, kRule, ' '});
  const std::uint8_t c = common::MainColor;
  const bool shown =
      kit::DefineTextWindow(ValuesWindow, kValuesLeft, 2, kit::ScreenColumns, kit::ScreenRows - 1,
                            true, true, true, c, c, c, " Current Values ") &&
      kit::ShowTextWindow(ValuesWindow);
  kit::SetFrameGlyphs(kept);
  if (!shown) common::ErrorExit(common::ExitKind::NoMemory);
  kit::BlankWindow();
  ShowSelectValues();
  kit::CursorHide();
}

void ShowSelectValues() {
  kit::CursorHide();
  common::WidthErrorShown = false;
  const int fill = kit::ScreenColumns == 80 ? 128 : kit::ScreenColumns == 132 ? 255 : 0;
  if (fill == 0) {
    common::ShowWidthErrorBox(ProgramTitleText());
    return;
  }
  // Each value fills three rows of the list, so with these gaps it stands level with its item.
  const int lead = kit::ScreenRows > 25 ? 4 : 1, gap = kit::ScreenRows > 25 ? 2 : 0;
  for (int i = 0; i < lead; ++i) kit::ConsoleWriteLn();
  for (int n = 1; n <= kSelectPaths; ++n) {
    std::string value = SelectValue(n);
    if (kit::StripBoth(value).empty()) value = "No Path ";
    if (n == kSelectPaths) {
      WriteLastValue(value);
      break;
    }
    kit::ConsoleWriteLn(kit::BlankPadRight(value, fill));
    for (int i = 0; i < gap; ++i) kit::ConsoleWriteLn();
  }
}

void LoadSelectPathForEdit() {
  if (ChoiceOrNone()) EditPath = std::string_view(SelectValue(MenuChoice));
}

void LoadSelectPathOriginal() {
  if (ChoiceOrNone()) SavedPath = std::string_view(SelectValue(MenuChoice));
}

void StoreSelectPath() {
  if (!ChoiceIsSelectPath()) return;
  SelectPath[std::size_t(MenuChoice)] =
      std::string_view(common::ScrambleText(kit::UpperString(kit::StripBoth(EditPath))));
}

void ClearSelectPath() {
  if (ChoiceOrNone())
    SelectPath[std::size_t(MenuChoice)] = std::string_view(common::ScrambleText(" "));
}

void EditSelectPathScreen() {
  if (!ChooseForScreen()) return;
  RunPathEditor({
      .window_title = std::string(" Hit ESC to Exit without changes "),
      .title_line = [] { return "Editing Select Path " + ChoiceText() + "."; },
      .stored =
          [] {
            LoadSelectPathOriginal();
            return SavedPath.str();
          },
      .store =
          [] {
            StoreSelectPath();
            SavePathStore();
          },
      .activation = [] { return EditPath.str(); },
  });
}

void RemoveSelectPathScreen() {
  SkipEmptySelects = true;
  if (!ChooseForScreen()) return;
  if (ConfirmForChoice("Confirm Deletion Of Select Path ")) {
    common::HideCursorOnEntry();
    ClearSelectPath();
    SavePathStore();
  }
  CloseWorkWindow();
}

void ActivateSelectPathScreen() {
  if (!ChooseForScreen()) return;
  if (ConfirmForChoice("Confirm Environment Set Of Select Path ")) {
    if (kit::UpperString(kit::StripBoth(ActivePath)) ==
        kit::UpperString(kit::StripBoth(EditPath))) {
      kit::PutTextInWindow("Path Selected is identical to Active Path. Selection Aborted!",
                           kit::CursorRowInWindow() + 1, kit::ScreenColumns / 2 - 30,
                           kit::ActiveTextAttribute);
      kit::PauseMs(kAbortedMessageMs);
    } else {
      common::HideCursorOnEntry();
      if (!EnvHasRoom(PathGrowth(EditPath))) {
        common::HideCursorOnExit();
        common::ShowEnvSpaceAdvice(ProgramTitleText());
      } else {
        ActivePath = EditPath;
        NormalizePath();
      }
    }
  }
  CloseWorkWindow();
}

}  // namespace lb::pathman
