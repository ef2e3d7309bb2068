// What TRAILMAP's path screens share: the texts they work on, the current directory they read
// when they open, the key-hint line below their work area (drawn once per menu cycle), the
// "+" mark of a path that runs onto a second row, and the writing of paths and their headings
// into the work window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/module_state.h"
#include "pathman/pathstore.h"
#include "runtime/shortstring.h"

namespace lb::pathman {

// The module's state with its start values; `path_screen_state = PathScreenState{}` puts them
// back.
struct PathScreenState {
  // The sub-path being added or removed.
  runtime::ShortString<62> NewSubPath;
  // The path under edit, and the first line of the add screen's preview.
  PathText EditPath;
  // The second line of the add screen's preview; empty when the preview fits on one.
  runtime::ShortString<132> PathPreviewTail;
  // The default drive's current directory as read when a screen opened; empty when unreadable.
  PathText CurrentDirText;
  // Attribute of the "+" that flags a path continued on a second row.
  std::uint8_t OverflowMarkColor = 0x97;
  // The key-hint line: drawn in this menu cycle, which optional hints it holds, its text.
  bool KeyHintsShown = false;
  bool HintF1 = false;
  bool HintF2 = false;
  bool HintF3 = false;
  runtime::ShortString<132> KeyHintText;
};
inline kit::ModuleState<PathScreenState> path_screen_state;

inline runtime::ShortString<62>& NewSubPath = path_screen_state.NewSubPath;
inline PathText& EditPath = path_screen_state.EditPath;
inline runtime::ShortString<132>& PathPreviewTail = path_screen_state.PathPreviewTail;
inline PathText& CurrentDirText = path_screen_state.CurrentDirText;
inline std::uint8_t& OverflowMarkColor = path_screen_state.OverflowMarkColor;
inline bool& HintF1 = path_screen_state.HintF1;
inline bool& HintF2 = path_screen_state.HintF2;
inline bool& HintF3 = path_screen_state.HintF3;

inline constexpr std::uint8_t kMonoOverflowMarkColor = 0x87;
inline constexpr std::string_view kWorkWindowTitle = " Hit <Esc> to Exit without changes ";

// The start of a menu cycle: the hint line is drawn anew, the texts start empty.
void ResetPathScreensForCycle();

// The program's title as the boxes show it.
std::string ProgramTitleText();
// The default drive's current directory into CurrentDirText (empty when it cannot be read);
// true when it was read.
bool ReadCurrentDirText();

// Unless drawn in this menu cycle: the hint line built from "<F1> Help  ", f2, f3,
// "<Enter> Accept data  " and "<Esc> Exit ", each optional one left out while its flag is
// clear, trimmed, centred on row ScreenRows - 3 of the window. False when it was there already.
bool ShowKeyHintLine(std::string_view f2, std::string_view f3);

// From the cursor, in the current window narrowed by one column on each side: a text of
// `length` up to ScreenColumns - 5 centred in that many blanks after `lead`; a longer one after
// one blank, running onto the next row, with the "+" mark at the last column inside the frame
// of the first row below 132 columns unless it is exactly ScreenColumns - 4 long. The cursor
// ends after the text.
void WritePathLines(std::string_view text, int length, std::string_view lead);
// The heading " " + ten CDh + name + ten CDh centred in ScreenColumns - 5 blanks, with a line
// end.
void WritePathHeading(std::string_view name);
// A heading, an empty line and the path after a blank (upper-cased; a blank row when empty),
// with a line end and one more unless the path is exactly ScreenColumns - 4 long.
void WriteHeadedPath(std::string_view heading, std::string_view path);
// A title heading and row for the pick list and the editors: "\x19 title \x19" centred on
// `row` of the window in PathPromptColor, then the path ("No Path" when empty) from column 1 of
// row `row` + 2.
void ShowPathUnderTitle(int row, std::string_view title, std::string_view path, int length);
// In the work window, from the cursor: (ScreenRows - 10) / 4 empty lines, the active path
// under its heading, as many empty lines and `path` under `heading`, as many empty lines again,
// then the question (default yes) on the cursor's row. True when it was answered yes.
bool ConfirmPathOverPath(std::string_view heading, std::string_view path,
                         std::string_view question);

}  // namespace lb::pathman
