/*
 * Opens and closes the text windows behind the interactive screens, and runs the message boxes and
 * the clock shown while a key is awaited. The window handles live in frame_windows_state, so a
 * window stays open after its opener returns until some later call destroys it. A message box
 * opens through Hooks.OpenMainWindow, places its lines around the middle row, blocks in
 * PressAnyKey and then destroys MessageWindow. When a window cannot be had, OpenMainWindow,
 * OpenBackdropWindow and OpenWorkWindow end the run through ErrorExit, while OpenFramedWindow
 * returns false and leaves the decision to its caller.
 */
#include "common/frame_windows.h"

#include "common/color_schemes.h"
#include "common/exitframe.h"
#include "common/scramble.h"
#include "kit/date.h"
#include "kit/keys.h"
#include "kit/mouse.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "platform/keyboard.h"

namespace lb::common {

namespace {

// The module's own names for its state.
bool& WindowFailed = frame_windows_state.WindowFailed;

constexpr std::size_t kMaxHeader = 99;
constexpr std::uint8_t kShade = 0xB0;
constexpr kit::Attr kMarkerColor = 0xF4;
constexpr std::size_t kMaxClockText = 35;
constexpr std::string_view kFramedWindowTitle = "Lanternbrook (TM) Software";

// Padded to one width, so that the separately centred lines share their left and right edges.
constexpr std::string_view kWidthErrorLines[] = {
    " Unsupported or Indeterminate Screen Width ",
    "                   ERROR                   ",
    "             Selection Aborted!            ",
};

// Kept as hexadecimal text, two digits a character.
constexpr std::string_view kEnvSpaceAdviceHex[] = {
    "496E73756666696369656E74204F7065726174696E672053797374656D"
    "20456E7669726F6E6D656E7420537061636520617661696C61626C6521",
    "53656520796F7572204F7065726174696E672053797374656D206D616E"
    "75616C20726567617264696E6720434F4D4D414E442E434F4D20616E64",
    "7374617274696E67206120207365636F6E642020636F6D6D616E642020"
    "70726F636573736F7220207769746820616E2020696E63726561736564",
    "456E7669726F6E6D656E742073706163652E2020202020202020202020"
    "2020202020202020202020202020202020202020202020202020202020",
    "4974206973207265636F6D6D656E646564207468617420796F75206372"
    "656174652061205368656C6C2066726F6D2077697468696E20796F7572",
    "434F4E4649472E5359532075706F6E20426F6F742D75702C2020657370"
    "656369616C6C7920696620796F75206D616B6520657874656E73697665",
    "757365206F6620746865204F7065726174696E672053797374656D7320"
    "53455420636F6D6D616E6420616E6420746865204F7065726174696E67",
    "53797374656D7320456E7669726F6E6D656E74205661726961626C6573"
    "2E20202020202020202020202020202020202020202020202020202020",
    "41207265636F6D6D656E6465642073697A65206F662020353132204279"
    "7465732020697320626F746820766572736174696C652C207370616365",
    "636F6E7363696F75732C20616E64204F7074696D616C20666F72204C61"
    "6E7465726E62726F6F6B2070726F6772616D732075736167652E202020",
    "53656520204C616E7465726E62726F6F6B2028544D292050726F677261"
    "6D20477569646520202D20204C616E7465726E62726F6F6B2028544D29",
    "456E7669726F6E6D656E74205661726961626C65204F76657276696577"
    "2E2020202020202020202020202020202020202020202020202020202020",
};
// Row offsets for the entries of kEnvSpaceAdviceHex, index for index, so both arrays must keep the
// same length. The skipped offsets 2, 6, 11 and 14 are the blank rows between paragraphs.
constexpr int kEnvSpaceAdviceRows[] = {1, 3, 4, 5, 7, 8, 9, 10, 12, 13, 15, 16};

constexpr std::string_view kConfigCorruptLines[] = {
    " WARNING...                                      ",
    " the Lanternbrook Configuration File \"LBCFG.DAT\" ",
    " has been  corrupted.  However,  operation  will ",
    " continue with the original  Default Data setup. ",
    " It is  recommended  that you run this  programs ",
    " configuration  mode  to correct any Error(s) in ",
    " the  Configuration File  that relate to running ",
    " this Lanternbrook (TM) software program.        ",
};

int MiddleRow() {
  return kit::ScreenRows / 2;
}

// The fallback counts only for an empty title; either text is cut to kMaxHeader characters.
std::string Header(std::string_view title, std::string_view fallback) {
  std::string h = title.empty() ? std::string(fallback) : std::string(title);
  return h.substr(0, kMaxHeader);
}

// False when either step fails; a window that could not be defined is never shown.
bool DefineAndShow(kit::WindowHandle& w, int x1, int y1, int x2, int y2, std::string_view header) {
  return kit::DefineTextWindow(w, x1, y1, x2, y2, true, true, true, AccentColors[accent::Window],
                               AccentColors[accent::Frame], AccentColors[accent::Header], header) &&
         kit::ShowTextWindow(w);
}

// The row counts from the top of the screen, not of the current window, which is why callers
// derive it from MiddleRow.
void PutLine(int screen_row, std::string_view text) {
  kit::PutTextCentered(screen_row, text, kit::ActiveTextAttribute, kit::Coords::Screen);
}

// Takes at most one key and does not block when none is waiting.
void DiscardWaitingKey() {
  if (kit::KeyIsWaiting()) (void)kit::ReadCharKey();
}

}  // namespace

// Works on MessageWindow, not MainWindow. A message window still open is destroyed first, since
// the handle is about to be defined anew.
void OpenMainWindow(std::string_view title) {
  kit::CursorHide();
  if (MessageWindow) kit::DestroyTextWindow(MessageWindow);
  std::string header = Header(title, UnscrambleText(ProgramTitle));
  if (!DefineAndShow(MessageWindow, 1, 1, kit::ScreenColumns, kit::ScreenRows, header))
    ErrorExit(ExitKind::NoMemory);
  kit::CursorHide();
  kit::BlankWindow();
  kit::CursorHide();
}

// Goes through the hook slot, so a program that has put in its own body gets that one; a direct
// call to OpenMainWindow would bypass it.
void OpenTitledMainWindow(std::string_view title) {
  Hooks.OpenMainWindow(title);
}

// Stops one row short of the screen's bottom, leaving the last row uncovered. ShowStatusClock
// writes on this window's last row.
void OpenBackdropWindow() {
  std::string header = Header(UnscrambleText(ProgramTitle), "");
  if (!DefineAndShow(MainWindow, 1, 1, kit::ScreenColumns, kit::ScreenRows - 1, header))
    ErrorExit(ExitKind::NoMemory);
  kit::CursorHide();
}

void PaintBackdrop() {
  // BlankWindow takes no glyph of its own, so the fill character has to be set before the call.
  kit::FillGlyph = kShade;
  kit::BlankWindow();
  kit::CursorHide();
}

void OpenWorkWindow(std::string_view title) {
  // The placeholder 1 is replaced in the shared state itself, so the computed height also holds
  // for later calls until someone sets another.
  if (WorkWindowHeight == 1) WorkWindowHeight = std::uint8_t(kit::ScreenRows - 2);
  // On a 25-row screen the default height is 23 and m is 12, which puts the window on rows 1 (12 -
  // 11) to 24 (12 + 11 + 1).
  int h = WorkWindowHeight, m = MiddleRow();
  if (!DefineAndShow(WorkWindow, 1, m - h / 2, kit::ScreenColumns, m + h / 2 + h % 2,
                     Header(title, "")))
    ErrorExit(ExitKind::NoMemory);
  kit::BlankWindow();
  kit::CursorHide();
}

// FramedWindow is not among these; closing it as well is left to CloseAllWindowsBody.
void CloseMainWindows() {
  kit::DestroyTextWindow(MessageWindow);
  kit::DestroyTextWindow(WorkWindow);
  kit::DestroyTextWindow(MainWindow);
}

void HideCursorOnEntry() {
  kit::CursorHide();
}
void HideCursorOnExit() {
  kit::CursorHide();
}

// Takes both columns first and then both rows, unlike DefineTextWindow, which takes corner by
// corner. A coordinate off the screen falls back to the screen's edge on its side: with 80
// columns, x1 = 0 and x2 = 81 give 1 and 80, so zeros throughout ask for the full screen.
bool OpenFramedWindow(int x1, int x2, int y1, int y2, std::string_view title) {
  int cols = kit::ScreenColumns, rows = kit::ScreenRows;
  int left = x1 >= 1 && x1 <= cols ? x1 : 1;
  int right = x2 >= 1 && x2 <= cols ? x2 : cols;
  // Reversed columns keep the left one: 40 and 30 become 40 and 41.
  if (right <= left) right = left + 1;
  int top = y1 >= 1 && y1 <= rows ? y1 : 1;
  int bottom = y2 >= 1 && y2 <= rows ? y2 : rows;
  if (bottom < top) bottom = top + 1;
  if (FramedWindow) kit::DestroyTextWindow(FramedWindow);
  std::string header = Header(title, kFramedWindowTitle);
  if (!kit::DefineTextWindow(FramedWindow, left, top, right, bottom, true, true, true,
                             AccentColors[accent::Window], AccentColors[accent::Frame],
                             AccentColors[accent::Header], header)) {
    WindowFailed = true;
  }
  if (!WindowFailed && !kit::ShowTextWindow(FramedWindow)) WindowFailed = true;
  if (WindowFailed) return false;
  kit::BlankWindow();
  kit::CursorHide();
  return true;
}

// Blocks until a key comes, or a mouse button where a mouse is present, then puts back the text
// the prompt covered.
void PressAnyKey(int row) {
  kit::CursorHide();
  // A key typed before the prompt appeared would otherwise dismiss it unseen.
  DiscardWaitingKey();
  // 8 is half the prompt's 16 characters; on 80 columns it starts at column 32.
  int col = kit::ScreenColumns / 2 - 8;
  std::string under = kit::GetTextAt(row, col, int(kStrikeAnyKey.size()));
  kit::PutTextAt(kStrikeAnyKey, row, col, kit::ActiveTextAttribute);
  kit::CursorHide();
  if (kit::MousePresent) {
    (void)kit::WaitKeyOrButton();
  } else {
    (void)kit::ReadCharKey();
  }
  // Only characters were saved, so the old text returns in the active attribute, whatever colours
  // it had before.
  kit::PutTextAt(under, row, col, kit::ActiveTextAttribute);
  kit::CursorUnderline();
  DiscardWaitingKey();
}

void ShowWidthErrorBox(std::string_view title) {
  kit::CursorHide();
  // Stays set after the box closes, as a record for other code that the error has been shown.
  WidthErrorShown = true;
  Hooks.OpenMainWindow(title);
  // With 25 rows m is 12: the lines take rows 13 to 15 and the prompt row 16.
  int m = MiddleRow();
  for (int i = 0; i < 3; ++i) PutLine(m + 1 + i, kWidthErrorLines[i]);
  PressAnyKey(m + 4);
  kit::DestroyTextWindow(MessageWindow);
}

void ShowEnvSpaceAdvice(std::string_view title) {
  kit::CursorHide();
  Hooks.OpenMainWindow(title);
  // With 25 rows b is 4, so the text spans rows 5 to 20 and the prompt stands on row 21.
  int b = MiddleRow() - 8;
  for (std::size_t i = 0; i < std::size(kEnvSpaceAdviceHex); ++i)
    PutLine(b + kEnvSpaceAdviceRows[i], HexToText(kEnvSpaceAdviceHex[i]));
  PressAnyKey(b + 17);
  kit::DestroyTextWindow(MessageWindow);
}

void ShowConfigCorruptWarning(std::string_view title) {
  Hooks.OpenMainWindow(title);
  // With 25 rows b is 8: the eight lines take rows 9 to 16 and the prompt row 17.
  int b = MiddleRow() - 4;
  for (int i = 0; i < 8; ++i) PutLine(b + 1 + i, kConfigCorruptLines[i]);
  PressAnyKey(b + 9);
  kit::DestroyTextWindow(MessageWindow);
}

kit::KeyWord ShowStatusClock(std::string_view marker) {
  // KeyIsWaiting leaves the key in place for WaitKeyWord below. If one is already waiting on
  // entry, the clock is not drawn at all.
  while (!kit::KeyIsWaiting()) {
    platform::keyboard::Idle();
    std::string text = " " + kit::TodayWeekdayName() + " " + kit::TodayInPicture("mm/dd/yyyy") +
                       " " + kit::TimeNowInPicture("hh:mm:ss") + " ";
    text = text.substr(0, kMaxClockText);
    // Recomputed on each pass because the text's length varies with the weekday; 28 characters on
    // 80 columns start at column 26.
    int col = kit::ScreenColumns / 2 - int(text.size()) / 2;
    kit::PutTextAt(text, kit::ScreenRows - 1, col, ForceMonoColors ? 0x07 : MainColor);
  }
  if (!marker.empty()) {
    int c = kit::WindowBottomRight().col;
    // With c = 80, a marker of 5 characters takes columns 74 to 78, clear of the window's right
    // edge.
    kit::PutTextInWindow(marker, 1, c - int(marker.size()) - 1, kMarkerColor);
  }
  return kit::WaitKeyWord();
}

}  // namespace lb::common
