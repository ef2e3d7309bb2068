// The kit's line-editor unit: one-line editing after a prompt, and yes/no questions. Keys come
// through EditKeyReader and the edit key table. The settings are globals that stay as the last
// screen left them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "kit/module_state.h"
#include "kit/types.h"

namespace lb::kit {

// The unit's settings with their start values; its start section puts them back.
struct EditUnitState {
  bool EditUpperCaseInput = false;      // typed letters become capitals
  bool EditClearOnFirstKey = false;     // a first typed character replaces the shown text
  bool EditCoordsInWindow = false;      // rows and columns are the current window's
  int EditVisibleWidth = 0;             // columns of the field; 0 = the rest of the row
  bool EditEchoAnswer = false;          // yes/no: the answer letter is written after it
  bool EditHideCursorInPrompt = false;  // yes/no: no cursor while the question waits
  Command EditLastCommand = cmd::None;  // the command that ended the last edit
};
inline ModuleState<EditUnitState> edit_unit;

inline bool& EditUpperCaseInput = edit_unit.EditUpperCaseInput;
inline bool& EditClearOnFirstKey = edit_unit.EditClearOnFirstKey;
inline bool& EditCoordsInWindow = edit_unit.EditCoordsInWindow;
inline int& EditVisibleWidth = edit_unit.EditVisibleWidth;
inline bool& EditEchoAnswer = edit_unit.EditEchoAnswer;
inline bool& EditHideCursorInPrompt = edit_unit.EditHideCursorInPrompt;
inline Command& EditLastCommand = edit_unit.EditLastCommand;

// The editing itself, apart from the screen: text, cursor and scroll of one line.
struct LineEditState {
  std::string text;
  std::size_t cursor = 0;  // 0..text.size()
  std::size_t first = 0;   // first text position shown
  bool insert = true;
  bool fresh = true;  // no key has been handled yet
};

struct LineEditOptions {
  std::size_t max_len = 255;
  std::size_t width = 80;  // visible columns, at least 1
  bool upper_case = false;
  bool clear_on_first_key = false;
};

enum class LineEditOutcome { Editing, Accepted, Abandoned, EndedByCommand };

// A fresh state for `text` with the cursor after its last character.
LineEditState StartLineEdit(std::string_view text, const LineEditOptions& options);
// One key: `c` is the command the edit table gives it (0 for a key bound to nothing, whose
// character is then typed when it is printable).
LineEditOutcome ApplyLineEditKey(LineEditState& s, Command c, KeyWord key,
                                 const LineEditOptions& options);

// Writes the prompt at (row, col) in prompt_attr and edits `text` in the field right after
// it (control characters in ctrl_attr). Enter, or a program's command bound in the edit table
// (EditLastCommand tells which), stores the edited text; Esc, Ctrl-Break and anything bound to
// EditAbandon set `escaped` and leave `text` as it was. At most max_len characters.
void EditLineAfterPrompt(std::string_view prompt, int row, int col, std::size_t max_len,
                         Attr prompt_attr, Attr field_attr, Attr ctrl_attr, bool& escaped,
                         std::string& text);

// Writes the question and the default in brackets at (row, col) in attr and waits for Y or N
// (either case); Enter and Esc take the default, Ctrl-Break answers no, other keys are
// ignored. The question stays on the screen.
bool AskYesNo(std::string_view question, int row, int col, Attr attr, char default_answer);

// Start section of the line editor: the settings as at the start of a run.
void StartLineEditorUnit();

}  // namespace lb::kit
