/*
 * Edits one line of text in a field after a prompt, and asks yes/no questions. EditLineAfterPrompt
 * turns the unit's settings into LineEditOptions, starts a LineEditState, then draws, reads a
 * command and passes it to ApplyLineEditKey until the outcome is no longer Editing.
 * ApplyLineEditKey changes only the state it is given and never draws. The caller's string is
 * written only when the edit ends without being abandoned.
 */
#include "kit/edit.h"

#include <algorithm>

#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "kit/window.h"

namespace lb::kit {

namespace {

bool IsWordChar(char c) {
  return c != ' ';
}

// Scrolls just far enough to show the cursor. With width 10 and first 0, a cursor at 10 gives
// first = 10 - 10 + 1 = 1, so positions 1 to 10 show. A width of 0 would push first past the
// cursor, hence the minimum of 1.
void KeepCursorVisible(LineEditState& s, const LineEditOptions& o) {
  const std::size_t width = std::max<std::size_t>(o.width, 1);
  if (s.cursor < s.first) s.first = s.cursor;
  if (s.cursor >= s.first + width) s.first = s.cursor - width + 1;
}

void TypeChar(LineEditState& s, char ch, const LineEditOptions& o) {
  if (o.upper_case) ch = UpperChar(ch);
  // At the end of the text there is nothing to overwrite, so overwrite mode appends there too.
  // Replacing a character cannot lengthen the text, so only this branch tests the length.
  if (s.insert || s.cursor == s.text.size()) {
    if (s.text.size() >= o.max_len) return;
    s.text.insert(s.text.begin() + static_cast<std::ptrdiff_t>(s.cursor), ch);
  } else {
    s.text[s.cursor] = ch;
  }
  // At the maximum length the cursor stays on the last character.
  if (s.cursor + 1 < o.max_len) ++s.cursor;
}

// Screen position of a row and column given to the unit, as EditCoordsInWindow says.
Pos ToScreen(int row, int col) {
  if (!EditCoordsInWindow) return {row, col};
  const WindowEdge tl = WindowTopLeft();
  return {tl.row + row, tl.col + col};
}

// Paints the full width, with blanks after the text, to wipe what a longer text left behind. The
// cursor must already lie within first and first + width - 1; no scrolling happens here.
void DrawField(const LineEditState& s, Pos at, std::size_t width, Attr field_attr, Attr ctrl_attr) {
  for (std::size_t i = 0; i < width; ++i) {
    const std::size_t t = s.first + i;
    const char ch = t < s.text.size() ? s.text[t] : ' ';
    const bool ctrl = static_cast<std::uint8_t>(ch) < 0x20;
    PutCellAt(at.row, at.col + static_cast<int>(i),
              Cell{static_cast<std::uint8_t>(ch), ctrl ? ctrl_attr : field_attr});
  }
  PlaceCursorOnScreen(at.row, at.col + static_cast<int>(s.cursor - s.first));
}

}  // namespace

LineEditState StartLineEdit(std::string_view text, const LineEditOptions& options) {
  LineEditState s;
  s.text = std::string(text.substr(0, options.max_len));
  s.cursor = s.text.size();
  // A full line puts the cursor on its last character: with max_len 8, 8 characters give 7, but 3
  // characters give 3. The test against 0 keeps max_len 0 from wrapping around.
  if (s.cursor >= options.max_len && s.cursor > 0) s.cursor = options.max_len - 1;
  KeepCursorVisible(s, options);
  return s;
}

LineEditOutcome ApplyLineEditKey(LineEditState& s, Command c, KeyWord key,
                                 const LineEditOptions& o) {
  // Whatever key comes first uses up fresh, even a cursor movement, so the old text is replaced
  // only when the very first key is printable.
  const bool first_key = s.fresh;
  s.fresh = false;
  auto result = LineEditOutcome::Editing;
  switch (c) {
    case cmd::None: {
      const auto ch = static_cast<char>(keys::CharOf(key));
      if (keys::CharOf(key) < 0x20) break;
      if (first_key && o.clear_on_first_key) {
        s.text.clear();
        s.cursor = s.first = 0;
      }
      TypeChar(s, ch, o);
      break;
    }
    case cmd::CharLeft:
      if (s.cursor > 0) --s.cursor;
      break;
    case cmd::CharRight:
      if (s.cursor < s.text.size() && s.cursor + 1 < o.max_len) ++s.cursor;
      break;
    case cmd::LineStart:
      s.cursor = 0;
      break;
    case cmd::LineEnd:
      s.cursor = std::min(s.text.size(), o.max_len > 0 ? o.max_len - 1 : 0);
      break;
    case cmd::WordLeft:
      while (s.cursor > 0 && !IsWordChar(s.text[s.cursor - 1])) --s.cursor;
      while (s.cursor > 0 && IsWordChar(s.text[s.cursor - 1])) --s.cursor;
      break;
    case cmd::WordRight:
      while (s.cursor < s.text.size() && IsWordChar(s.text[s.cursor])) ++s.cursor;
      while (s.cursor < s.text.size() && !IsWordChar(s.text[s.cursor])) ++s.cursor;
      break;
    case cmd::BackSpace:
      if (s.cursor > 0) s.text.erase(--s.cursor, 1);
      break;
    case cmd::DeleteChar:
      if (s.cursor < s.text.size()) s.text.erase(s.cursor, 1);
      break;
    case cmd::DeleteToEnd:
      // erase throws for a start beyond the text, so the cursor must stay within 0..size; at the
      // size itself nothing is removed.
      s.text.erase(s.cursor);
      break;
    case cmd::ToggleInsert:
      s.insert = !s.insert;
      break;
    case cmd::EditAccept:
      result = LineEditOutcome::Accepted;
      break;
    case cmd::EditAbandon:
      result = LineEditOutcome::Abandoned;
      break;
    default:  // a program's own command ends the edit like Enter
      result = LineEditOutcome::EndedByCommand;
      break;
  }
  KeepCursorVisible(s, o);
  return result;
}

void EditLineAfterPrompt(std::string_view prompt, int row, int col, std::size_t max_len,
                         Attr prompt_attr, Attr field_attr, Attr ctrl_attr, bool& escaped,
                         std::string& text) {
  escaped = false;
  const Pos at = ToScreen(row, col);
  PutTextAt(prompt, at.row, at.col, prompt_attr);
  const Pos field{at.row, at.col + static_cast<int>(prompt.size())};
  // The field never runs past the screen row; 0 means the rest of the row.
  const int room = std::max(1, ScreenColumns - field.col + 1);
  int width =
      EditVisibleWidth > 0 ? EditVisibleWidth : static_cast<int>(std::max<std::size_t>(max_len, 1));
  // On 80 columns a field starting at column 75 has room for 80 - 75 + 1 = 6, so a longer line
  // scrolls within 6 columns.
  width = std::min(width, room);

  LineEditOptions options;
  options.max_len = max_len;
  options.width = static_cast<std::size_t>(width);
  options.upper_case = EditUpperCaseInput;
  options.clear_on_first_key = EditClearOnFirstKey;
  LineEditState s = StartLineEdit(text, options);
  CursorUnderline();  // the editor shows its own cursor, whatever the caller left
  while (true) {
    DrawField(s, field, options.width, field_attr, ctrl_attr);
    KeyWord key = 0;
    const Command c = ReadCommand(KeyUnit::Edit, EditKeyReader, key);
    switch (ApplyLineEditKey(s, c, key, options)) {
      case LineEditOutcome::Editing:
        continue;
      case LineEditOutcome::Abandoned:
        EditLastCommand = cmd::EditAbandon;
        escaped = true;
        // The caller's text is still unchanged, so a new state built from it paints the original
        // line over the edited one.
        DrawField(StartLineEdit(text, options), field, options.width, field_attr, ctrl_attr);
        return;
      case LineEditOutcome::Accepted:
      case LineEditOutcome::EndedByCommand:
        EditLastCommand = c;
        text = s.text;
        // The finished line is shown from its start, with the cursor held inside the field because
        // DrawField does not scroll.
        s.first = 0;
        s.cursor = std::min(s.text.size(), options.width - 1);
        DrawField(s, field, options.width, field_attr, ctrl_attr);
        return;
    }
  }
}

bool AskYesNo(std::string_view question, int row, int col, Attr attr, char default_answer) {
  const bool default_yes = UpperChar(default_answer) == 'Y';
  const std::string text = std::string(question) + " [" + (default_yes ? "Y" : "N") + "] ";
  const Pos at = ToScreen(row, col);
  PutTextAt(text, at.row, at.col, attr);
  const Pos answer_at{at.row, at.col + static_cast<int>(text.size())};
  if (EditHideCursorInPrompt) {
    CursorHide();
  } else {
    PlaceCursorOnScreen(answer_at.row, answer_at.col);
    CursorUnderline();
  }
  bool yes = default_yes;
  while (true) {
    // Keys are taken straight from the reader, not through ReadCommand, so no command is looked up
    // for them.
    const KeyWord key = EditKeyReader();
    const std::uint8_t ch = keys::CharOf(key);
    if (ch == 'Y' || ch == 'y') {
      yes = true;
    } else if (ch == 'N' || ch == 'n') {
      yes = false;
    } else if (key == keys::Enter || ch == '\r' || key == keys::Esc) {
      // Leaving the question takes the answer it offers, as Enter does.
      yes = default_yes;
    } else if (key == keys::CtrlBreak) {
      yes = false;
    } else {
      continue;
    }
    break;
  }
  if (EditEchoAnswer) PutTextAt(yes ? "Y" : "N", answer_at.row, answer_at.col, attr);
  return yes;
}

void StartLineEditorUnit() {
  // Assigning into the existing object keeps the header's references to its members bound.
  edit_unit = EditUnitState{};
}

}  // namespace lb::kit
