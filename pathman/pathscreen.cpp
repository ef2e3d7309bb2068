#include "pathman/pathscreen.h"

#include "common/color_schemes.h"
#include "common/exitframe.h"
#include "common/scramble.h"
#include "kit/edit.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "kit/window.h"
#include "pathman/pathmodel.h"
#include "runtime/dos_unit.h"
#include "runtime/io.h"

namespace lb::pathman {

namespace {

// The module's own names for its state.
bool& KeyHintsShown = path_screen_state.KeyHintsShown;
runtime::ShortString<132>& KeyHintText = path_screen_state.KeyHintText;

constexpr std::string_view kHelpHint = "<F1> Help  ";
constexpr std::string_view kEnterHint = "<Enter> Accept data  ";
constexpr std::string_view kEscHint = "<Esc> Exit ";
constexpr char kTitleArrow = char(0x19);
constexpr int kRuleLength = 10;
constexpr char kRuleChar = char(0xCD);

void Erase(std::string& text, std::string_view part) {
  const std::size_t at = text.find(part);
  if (at != std::string::npos) text.erase(at, part.size());
}

// Writes `f` with the current window one column narrower on each side.
template <typename F>
void InNarrowedWindow(F f) {
  kit::WindowEdge tl = kit::WindowTopLeft(), br = kit::WindowBottomRight();
  kit::SetWindowEdges({tl.col + 1, tl.row}, {br.col - 1, br.row});
  f();
  kit::SetWindowEdges(tl, br);
}

}  // namespace

void ResetPathScreensForCycle() {
  KeyHintsShown = false;
  EditPath = std::string_view();
  NewSubPath = std::string_view();
  PathPreviewTail = std::string_view();
}

std::string ProgramTitleText() {
  return common::UnscrambleText(common::ProgramTitle);
}

bool ReadCurrentDirText() {
  (void)runtime::TakeIoResult();
  CurrentDirText = std::string_view(runtime::CurrentDirectoryOf(0));
  if (runtime::TakeIoResult() != 0) CurrentDirText = std::string_view();
  return !CurrentDirText.empty();
}

bool ShowKeyHintLine(std::string_view f2, std::string_view f3) {
  if (KeyHintsShown) return false;
  KeyHintsShown = true;
  kit::CursorHide();
  std::string text = std::string(kHelpHint) + std::string(f2) + std::string(f3) +
                     std::string(kEnterHint) + std::string(kEscHint);
  if (!HintF1) Erase(text, kHelpHint);
  if (!HintF2) Erase(text, f2);
  if (!HintF3) Erase(text, f3);
  KeyHintText = std::string_view(kit::StripBoth(text));
  kit::PutTextCentered(kit::ScreenRows - 3, KeyHintText, kit::ActiveTextAttribute);
  return true;
}

void WritePathLines(std::string_view text, int length, std::string_view lead) {
  const int w = kit::ScreenColumns;
  InNarrowedWindow([&] {
    if (length > w - 5) {
      kit::ConsoleWrite(" " + std::string(text));
      if (w < 132 && length != w - 4) {
        kit::PutTextInWindow("+", kit::CursorRowInWindow() - 1, w - 3, OverflowMarkColor);
      }
    } else {
      kit::ConsoleWrite(kit::CenterInField(std::string(lead) + std::string(text), w - 5));
    }
  });
}

void WritePathHeading(std::string_view name) {
  const std::string rule = kit::RepeatChar(kRuleChar, kRuleLength);
  kit::ConsoleWriteLn(
      kit::CenterInField(" " + rule + std::string(name) + rule, kit::ScreenColumns - 5));
}

void WriteHeadedPath(std::string_view heading, std::string_view path) {
  // The path as it is: an empty one leaves its row blank (a screen that shows "No Path" for
  // it passes that text).
  WritePathHeading(heading);
  kit::ConsoleWriteLn();
  const int length = int(path.size());
  WritePathLines(kit::UpperString(path), length, " ");
  kit::ConsoleWriteLn();
  if (length != kit::ScreenColumns - 4) kit::ConsoleWriteLn();
}

void ShowPathUnderTitle(int row, std::string_view title, std::string_view path, int length) {
  const std::string heading = std::string(1, kTitleArrow) + std::string(title) + kTitleArrow;
  kit::PutTextCentered(row, heading, common::PathPromptColor);
  kit::PlaceCursorInWindow(row + 2, 1);
  if (IsNoPath(path)) {
    InNarrowedWindow(
        [] { kit::ConsoleWrite(kit::CenterInField(kNoPath, kit::ScreenColumns - 5)); });
  } else {
    WritePathLines(kit::UpperString(path), length, "");
  }
}

bool ConfirmPathOverPath(std::string_view heading, std::string_view path,
                         std::string_view question) {
  const int n = (kit::ScreenRows - 10) / 4;
  auto empty_lines = [n] {
    for (int i = 0; i < n; ++i) kit::ConsoleWriteLn();
  };
  empty_lines();
  WriteHeadedPath(" Current Path ", ActivePath);
  empty_lines();
  WriteHeadedPath(heading, path);
  empty_lines();
  kit::EditCoordsInWindow = true;
  return kit::AskYesNo(question, kit::CursorRowInWindow(), kit::ScreenColumns / 2 - 20,
                       kit::ActiveTextAttribute, 'Y');
}

}  // namespace lb::pathman
