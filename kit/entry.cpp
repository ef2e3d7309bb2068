/*
 * Runs a form of prompted picture fields and moves values between them and the caller's variables.
 * A screen is prepared, given its area and hooks, and filled by the Add functions, which copy the
 * unit's current settings into each new field; RunEntryScreen then draws it and edits one field at
 * a time. A value goes from load through PictureFieldText into the field's text, is edited by
 * ApplyPictureKey, and returns through AcceptField to store. Fields hold heap records until
 * FreeEntryScreen gives them back.
 */
#include "kit/entry.h"

#include <algorithm>

#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "kit/window.h"
#include "runtime/heap.h"
#include "runtime/system.h"

namespace lb::kit {

namespace {

// The settings for the fields added next.

// Heap bytes of a field record besides its text, and of the state of a running screen.
constexpr std::uint32_t kFieldRecordBytes = 48;
constexpr std::uint32_t kRunRecordBytes = 64;

constexpr const char* kTooManyFieldsText = "Too many edit fields.";
constexpr const char* kNoMemoryText = "Insufficient memory";
// The exit code of a run the unit ends after a failure of its own.
constexpr std::uint16_t kScreenFailedExit = 1;

// The unit's own failure: the hook hears of it, then the run ends.
[[noreturn]] void FailScreen(EntryScreen& s, std::uint8_t code, std::string_view message) {
  // The hook may return but this function does not, so callers need no failure path after it.
  // Without a hook the program ends with no message from here.
  if (s.error_hook) s.error_hook(s, code, message);
  runtime::EndProgram(kScreenFailedExit);
}

// Edit positions, and the run of consecutive edit positions a position lies in.
std::size_t NextEditPos(const std::string& pic, std::size_t pos) {
  for (std::size_t i = pos + 1; i < pic.size(); ++i) {
    if (IsPictureEditPosition(pic[i])) return i;
  }
  // With no later edit position the position itself comes back; callers compare for equality to
  // notice the end.
  return pos;
}
std::size_t PrevEditPos(const std::string& pic, std::size_t pos) {
  // Decrementing inside the test lets index 0 be examined and ends the loop before a wrapped value
  // is used.
  for (std::size_t i = pos; i-- > 0;) {
    if (IsPictureEditPosition(pic[i])) return i;
  }
  return pos;
}
std::size_t FirstEditPos(const std::string& pic) {
  for (std::size_t i = 0; i < pic.size(); ++i) {
    if (IsPictureEditPosition(pic[i])) return i;
  }
  return 0;
}
// Deleting shifts text only within such a run, so literals stay in place. In "AA-!!!" position 0
// gives 1 and position 3 gives 5.
std::size_t RunEnd(const std::string& pic, std::size_t pos) {  // last position of the run
  while (pos + 1 < pic.size() && IsPictureEditPosition(pic[pos + 1])) ++pos;
  return pos;
}

bool Accepts(char picture_char, char ch) {
  if (picture_char == 'A') return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
  return true;
}
// Letters are capitals in every edit position: the drive letter as the rest.
char Shape(char picture_char, char ch) {
  return IsPictureEditPosition(picture_char) ? UpperChar(ch) : ch;
}

// Pulls the rest of the run one place left and blanks its last position. A character that its new
// place does not accept becomes a blank: with picture "A!" and text "B7", deleting at 0 leaves two
// blanks.
void DeleteAt(PictureEditState& s, std::size_t pos) {
  const std::size_t end = RunEnd(s.picture, pos);
  for (std::size_t i = pos; i < end; ++i) {
    s.text[i] = Accepts(s.picture[i], s.text[i + 1]) ? s.text[i + 1] : ' ';
  }
  s.text[end] = ' ';
}

void KeepVisible(PictureEditState& s, std::size_t width) {
  width = std::max<std::size_t>(width, 1);
  if (s.pos < s.first) s.first = s.pos;
  if (s.pos >= s.first + width) s.first = s.pos - width + 1;
}

// Position after the last filled edit position (the end key).
std::size_t EndPos(const PictureEditState& s) {
  std::size_t last_filled = std::string::npos;
  for (std::size_t i = 0; i < s.text.size(); ++i) {
    if (IsPictureEditPosition(s.picture[i]) && s.text[i] != ' ') last_filled = i;
  }
  if (last_filled == std::string::npos) return FirstEditPos(s.picture);
  // With four edit positions, "AB" gives position 2, while a full "ABCD" stays on 3 because no
  // later position exists.
  return NextEditPos(s.picture, last_filled);
}

Pos Interior(const EntryScreen& s) {
  return s.framed ? Pos{s.area.y1 + 1, s.area.x1 + 1} : Pos{s.area.y1, s.area.x1};
}
int InteriorRight(const EntryScreen& s) {
  return s.framed ? s.area.x2 - 1 : s.area.x2;
}

// Field coordinates count from 1, hence the minus 1. A framed area with y1 = 5 and x1 = 10 puts a
// field at row 1, column 1 on screen row 6, column 11.
Pos FieldScreenPos(const EntryScreen& s, Pos p) {
  const Pos tl = Interior(s);
  return {tl.row + p.row - 1, tl.col + p.col - 1};
}

// Cuts the field at the interior's right edge, down to 0 when it starts beyond it. With the edge
// at column 39 and the field at column 35, a width of 10 becomes 39 - 35 + 1 = 5.
int VisibleWidth(const EntryScreen& s, const EntryField& f) {
  const Pos at = FieldScreenPos(s, f.field_at);
  return std::max(0, std::min(f.width, InteriorRight(s) - at.col + 1));
}

// A right-justified field shows its value flush right, except while it is edited.
void DrawFieldText(const EntryScreen& s, const EntryField& f, std::size_t first, Attr attr,
                   bool editing = false) {
  const Pos at = FieldScreenPos(s, f.field_at);
  const int width = VisibleWidth(s, f);
  std::string shown;
  if (f.right_justify && !editing) {
    shown = BlankPadLeft(StripBoth(f.text), width);
    // The padded text must be at least width characters long, or the unsigned subtraction would
    // wrap. Of a longer one, the left end is cut off.
    shown = shown.substr(shown.size() - static_cast<std::size_t>(width));
  } else {
    shown = f.text.size() > first ? f.text.substr(first) : std::string();
    shown = BlankPadRight(shown, width).substr(0, static_cast<std::size_t>(width));
  }
  PutTextAt(shown, at.row, at.col, attr);
}

void DrawPrompt(const EntryScreen& s, const EntryField& f) {
  if (f.prompt.empty()) return;
  const Pos at = FieldScreenPos(s, f.prompt_at);
  PutTextAt(f.prompt, at.row, at.col, f.prompt_attr);
}

void DrawArea(const EntryScreen& s) {
  const Pos tl = Interior(s);
  const Rect inner{tl.col, tl.row, InteriorRight(s), s.framed ? s.area.y2 - 1 : s.area.y2};
  if (s.framed) {
    // A frame already on the screen (the window the area lies in) keeps its glyphs and
    // header and only takes the frame colour; otherwise the kit draws one.
    if (GetCellAt(s.area.y1, s.area.x1).ch == ' ') {
      DrawFrame(s.area, WindowFrameGlyphs, s.frame_attr, {}, s.frame_attr);
    } else {
      for (int c = s.area.x1; c <= s.area.x2; ++c) {
        for (int r : {s.area.y1, s.area.y2}) {
          PutCellAt(r, c, Cell{GetCellAt(r, c).ch, s.frame_attr});
        }
      }
      // The corners are left out because the loop above has already coloured them.
      for (int r = s.area.y1 + 1; r < s.area.y2; ++r) {
        for (int c : {s.area.x1, s.area.x2}) {
          PutCellAt(r, c, Cell{GetCellAt(r, c).ch, s.frame_attr});
        }
      }
    }
  }
  // Only the interior is filled, so the frame drawn or recoloured above survives.
  if (s.clear) FillRect(inner, Cell{' ', s.window_attr});
}

void LoadField(EntryField& f) {
  // Replaces the text with the variable's value, so typing not yet stored is lost. Without a load
  // function only the literals show.
  f.text = PictureFieldText(f.picture, f.load ? f.load() : std::string());
}

bool IsEditable(const EntryField& f) {
  return !f.is_protected;
}

int NextEditable(const EntryScreen& s, int from, int step) {
  // The field at from is not tested itself, so -1 can come back although that field is editable.
  for (int i = from + step; i >= 0 && i < static_cast<int>(s.fields.size()); i += step) {
    if (IsEditable(s.fields[i])) return i;
  }
  return -1;
}

// Checks the field's text and stores it; false (after the error hook) when it is refused.
bool AcceptField(EntryScreen& s, EntryField& f) {
  std::uint8_t code = 0;
  std::string message;
  // The validator sees the untrimmed text, and a refusal leaves the variable untouched.
  if (f.validate && !f.validate(f, code, message)) {
    if (s.error_hook) s.error_hook(s, code, message);
    return false;
  }
  const std::string value = f.trim ? StripBoth(f.text) : f.text;
  if (f.numeric) {
    long n = 0;
    if (!ParseInteger(StripBoth(value), n)) {
      if (s.error_hook) s.error_hook(s, entry_error::kNotANumber, "Not a number.");
      return false;
    }
    // Both limits are allowed: with 1 to 99, the values 1 and 99 pass while 0 and 100 are refused.
    if (n < f.min || n > f.max) {
      if (s.error_hook) s.error_hook(s, entry_error::kNumberOutOfRange, "Number out of range.");
      return false;
    }
  }
  if (f.store) f.store(value);
  if (s.post_edit) s.post_edit(s);
  return true;
}

// Failures end the program through FailScreen, so a return always means that the field was added.
bool AddField(EntryScreen& s, EntryField f) {
  if (s.fields.size() >= kMaxEntryFields) {
    FailScreen(s, entry_error::kTooManyFields, kTooManyFieldsText);
  }
  // The size is kept because FreeMem is given it again later. A picture of 12 characters makes 48
  // + 12 = 60 bytes.
  f.record_bytes = kFieldRecordBytes + static_cast<std::uint32_t>(f.picture.size());
  f.record = runtime::TryGetMem(f.record_bytes);
  if (f.record.IsNil()) FailScreen(s, entry_error::kInsufficientMemory, kNoMemoryText);
  f.index = static_cast<int>(s.fields.size());
  f.prompt_attr = entry_unit.NewField.prompt;
  f.editing_attr = entry_unit.NewField.editing;
  f.value_attr = entry_unit.NewField.value;
  f.trim = entry_unit.NewField.trim;
  f.is_protected = entry_unit.NewField.is_protected;
  f.right_justify = entry_unit.NewField.right_justify;
  // Calls load at once, so the bound variable must be readable now. The ShortString overload binds
  // a local string for this call and replaces load and store afterwards.
  LoadField(f);
  // This may move the earlier fields to new storage, so references to them do not survive an add.
  s.fields.push_back(std::move(f));
  return true;
}

}  // namespace

bool IsPictureEditPosition(char picture_char) {
  return picture_char == 'A' || picture_char == '!';
}

// Picture and value are matched index by index, so the value should contain the literals too. With
// picture "!!-!!", "AB-12" stays as it is, but "AB12" gives "AB-2" and a blank, because its third
// character falls on the dash.
std::string PictureFieldText(std::string_view picture, std::string_view value) {
  std::string text(picture.size(), ' ');
  for (std::size_t i = 0; i < picture.size(); ++i) {
    if (!IsPictureEditPosition(picture[i])) {
      text[i] = picture[i];
    } else if (i < value.size()) {
      text[i] = value[i];
    }
  }
  return text;
}

PictureEditState StartPictureEdit(std::string_view picture, std::string_view value,
                                  std::size_t width) {
  PictureEditState s;
  s.picture = std::string(picture);
  s.text = PictureFieldText(picture, value);
  s.pos = FirstEditPos(s.picture);
  KeepVisible(s, width);
  return s;
}

PictureKeyResult ApplyPictureKey(PictureEditState& s, Command c, KeyWord key, std::size_t width) {
  const std::string& pic = s.picture;
  const bool has_edit = std::any_of(pic.begin(), pic.end(), IsPictureEditPosition);
  std::string skipped;
  // Pending literals are taken out first, so an editing key or a refused one forgets them.
  // Swallowing a literal keeps the rest, and a command not handled here puts them back.
  std::swap(skipped, s.skipped);
  auto result = PictureKeyResult::Handled;
  if (c != cmd::None && !has_edit) return PictureKeyResult::NotEditing;
  switch (c) {
    case cmd::None: {
      const auto ch = static_cast<char>(keys::CharOf(key));
      if (keys::CharOf(key) < 0x20 || !has_edit) return PictureKeyResult::Refused;
      if (!skipped.empty() && ch == skipped.front()) {  // the literal typed over is swallowed
        s.skipped = skipped.substr(1);
        break;
      }
      if (!Accepts(pic[s.pos], ch)) return PictureKeyResult::Refused;
      if (s.insert) {
        for (std::size_t i = RunEnd(pic, s.pos); i > s.pos; --i) s.text[i] = s.text[i - 1];
      }
      s.text[s.pos] = Shape(pic[s.pos], ch);
      const std::size_t next = NextEditPos(pic, s.pos);
      // With picture "A:\!!", typing c at 0 stores C, moves to 3 and notes ":\" as skipped. A
      // colon typed next is swallowed and leaves the backslash pending; an X instead goes into
      // position 3 and both are forgotten.
      for (std::size_t i = s.pos + 1; i < next; ++i) s.skipped += pic[i];
      s.pos = next;
      break;
    }
    case cmd::CharLeft:
      s.pos = PrevEditPos(pic, s.pos);
      break;
    case cmd::CharRight:
      s.pos = NextEditPos(pic, s.pos);
      break;
    case cmd::LineStart:
      s.pos = FirstEditPos(pic);
      break;
    case cmd::LineEnd:
      s.pos = EndPos(s);
      break;
    case cmd::WordLeft:
      // Getting the same position back marks the first edit position and ends the loop. Literals
      // are not looked at, so in "AB-12" with picture "!!-!!" the cursor goes from 4 to 0 in one
      // move.
      while (s.pos != PrevEditPos(pic, s.pos) && s.text[PrevEditPos(pic, s.pos)] == ' ') {
        s.pos = PrevEditPos(pic, s.pos);
      }
      while (s.pos != PrevEditPos(pic, s.pos) && s.text[PrevEditPos(pic, s.pos)] != ' ') {
        s.pos = PrevEditPos(pic, s.pos);
      }
      break;
    case cmd::WordRight:
      while (s.pos != NextEditPos(pic, s.pos) && s.text[s.pos] != ' ')
        s.pos = NextEditPos(pic, s.pos);
      while (s.pos != NextEditPos(pic, s.pos) && s.text[s.pos] == ' ')
        s.pos = NextEditPos(pic, s.pos);
      break;
    case cmd::BackSpace: {
      const std::size_t prev = PrevEditPos(pic, s.pos);
      if (prev == s.pos) return PictureKeyResult::Refused;
      s.pos = prev;
      // Only the run moved into closes up: in "!!-!!", backspace at 3 moves to 1 and blanks that
      // position, leaving the text after the dash alone.
      DeleteAt(s, s.pos);
      break;
    }
    case cmd::DeleteChar:
      DeleteAt(s, s.pos);
      break;
    case cmd::DeleteToEnd:
      // Later runs are cleared as well as the current one; literals stay.
      for (std::size_t i = s.pos; i < s.text.size(); ++i) {
        if (IsPictureEditPosition(pic[i])) s.text[i] = ' ';
      }
      break;
    case cmd::ToggleInsert:
      s.insert = !s.insert;
      break;
    default:
      s.skipped = skipped;
      result = PictureKeyResult::NotEditing;
      break;
  }
  KeepVisible(s, width);
  return result;
}

void PrepareEntryScreen(EntryScreen& s) {
  // Must come before the assignment, which would drop the field records without returning their
  // heap blocks.
  FreeEntryScreen(s);
  s = EntryScreen{};
}

void SetEntryScreenArea(EntryScreen& s, const Rect& area, bool framed, Attr window_attr,
                        Attr frame_attr) {
  s.area = area;
  s.framed = framed;
  s.window_attr = window_attr;
  s.frame_attr = frame_attr;
}

void ClearEntryScreenArea(EntryScreen& s) {
  s.clear = true;
}
void SetEntryErrorHook(EntryScreen& s, EntryErrorHook hook) {
  s.error_hook = std::move(hook);
}
void SetEntryPreEditHook(EntryScreen& s, EntryHook hook) {
  s.pre_edit = std::move(hook);
}
void SetEntryPostEditHook(EntryScreen& s, EntryHook hook) {
  s.post_edit = std::move(hook);
}
void SetEntryEdgeMode(EntryScreen& s, int mode) {
  // Only 2 has an effect in RunEntryScreen. Otherwise NextField on the last editable field stores
  // it and starts editing it again.
  s.edge_mode = mode;
}

void SetEntryPromptColor(Attr a) {
  // These settings belong to the unit, not to one screen, and stay in force for later screens too.
  entry_unit.NewField.prompt = a;
}
void SetEntryEditingColor(Attr a) {
  entry_unit.NewField.editing = a;
}
void SetEntryValueColor(Attr a) {
  entry_unit.NewField.value = a;
}
void SetEntryTrimOption(bool on) {
  entry_unit.NewField.trim = on;
}
void SetEntryProtected(bool on) {
  entry_unit.NewField.is_protected = on;
}
void SetEntryRightJustify(bool on) {
  entry_unit.NewField.right_justify = on;
}

bool AddPictureField(EntryScreen& s, std::string_view prompt, Pos prompt_at,
                     std::string_view picture, Pos field_at, int visible_width, int help_index,
                     EntryValidator validate, std::string& value, std::size_t max_len) {
  EntryField f;
  f.prompt = std::string(prompt);
  f.prompt_at = prompt_at;
  f.picture = std::string(picture);
  f.field_at = field_at;
  const int len = static_cast<int>(picture.size());
  f.width = visible_width > 0 ? std::min(visible_width, len) : len;
  f.help_index = help_index;
  f.validate = std::move(validate);
  // Both functions refer to value, so it must outlive the field unless they are replaced. The
  // limit applies on storing: 12 characters with max_len 8 write back the first 8, literals
  // included.
  f.load = [&value] { return value; };
  f.store = [&value, max_len](std::string_view t) { value = std::string(t.substr(0, max_len)); };
  return AddField(s, std::move(f));
}

bool AddNumberField(EntryScreen& s, std::string_view prompt, Pos prompt_at,
                    std::string_view picture, Pos field_at, long min, long max, int help_index,
                    std::function<long()> get, std::function<void(long)> set) {
  EntryField f;
  f.prompt = std::string(prompt);
  f.prompt_at = prompt_at;
  f.picture = std::string(picture);
  f.field_at = field_at;
  f.width = static_cast<int>(picture.size());
  f.help_index = help_index;
  f.numeric = true;
  f.min = min;
  f.max = max;
  f.load = [get] { return FormatLong(get()); };
  f.store = [set](std::string_view t) {
    long n = 0;
    // AcceptField has already parsed and range-checked this text; it is parsed again because store
    // receives text.
    if (ParseInteger(StripBoth(t), n)) set(n);
  };
  return AddField(s, std::move(f));
}

Command RunEntryScreen(EntryScreen& s, int start_field, bool browse_only) {
  const platform::FarPtr run_record = runtime::TryGetMem(kRunRecordBytes);
  if (run_record.IsNil()) FailScreen(s, entry_error::kInsufficientMemory, kNoMemoryText);
  // The destructor runs at each return, giving back the heap block and setting current to -1.
  struct RunRecord {
    platform::FarPtr at;
    EntryScreen& screen;
    ~RunRecord() {
      runtime::FreeMem(at, kRunRecordBytes);
      screen.current = -1;
    }
  } record{run_record, s};

  DrawArea(s);
  for (EntryField& f : s.fields) {
    LoadField(f);
    DrawPrompt(s, f);
    DrawFieldText(s, f, 0, f.value_attr);
  }

  int current = -1;
  if (!browse_only) {
    // With no fields the clamp gives 0, and the size test below keeps that from being used as an
    // index. From a protected start field the search goes forward only.
    const int start =
        std::clamp(start_field, 0, std::max(0, static_cast<int>(s.fields.size()) - 1));
    current = (start < static_cast<int>(s.fields.size()) && IsEditable(s.fields[start]))
                  ? start
                  : NextEditable(s, start, 1);
  }
  if (current < 0) {  // nothing to edit: the screen only waits for a command that ends it
    while (true) {
      KeyWord key = 0;
      const Command c = ReadCommand(KeyUnit::Entry, EntryKeyReader, key);
      if (c == cmd::None || c == cmd::NextField || c == cmd::PrevField || c < cmd::EntryPastLast)
        continue;
      EntryLastCommand = c;
      return c;
    }
  }

  while (true) {
    s.current = current;
    // f refers into s.fields, so hooks, validators and store functions must not add or free this
    // screen's fields during the run.
    EntryField& f = s.fields[current];
    // Runs on each entry to a field, including a return to the same one. The editor state is built
    // afterwards, so text that the hook reloads is picked up.
    if (s.pre_edit) s.pre_edit(s);
    const auto width = static_cast<std::size_t>(std::max(1, VisibleWidth(s, f)));
    PictureEditState edit = StartPictureEdit(f.picture, f.text, width);
    int next = current;
    Command ending = cmd::None;
    while (true) {
      // The editor state is the master copy. Refreshing f.text from it keeps the typed text even
      // if a hook has reloaded the field from its variable.
      f.text = edit.text;
      DrawFieldText(s, f, edit.first, f.editing_attr, true);
      const Pos at = FieldScreenPos(s, f.field_at);
      PlaceCursorOnScreen(at.row, at.col + static_cast<int>(edit.pos - edit.first));
      KeyWord key = 0;
      const Command c = ReadCommand(KeyUnit::Entry, EntryKeyReader, key);
      const PictureKeyResult r = ApplyPictureKey(edit, c, key, width);
      f.text = edit.text;
      if (r != PictureKeyResult::NotEditing) continue;
      // Abandoning skips validation and storing, but undoes only this field: those left earlier
      // have already been stored.
      if (c == cmd::EntryAbandon) {
        EntryLastCommand = c;
        LoadField(f);
        DrawFieldText(s, f, 0, f.value_attr);
        return c;
      }
      Command leaving = c;
      next = current;
      if (c == cmd::NextField || c == cmd::PrevField) {
        const int step = c == cmd::NextField ? 1 : -1;
        next = NextEditable(s, current, step);
        // Protected fields do not count, so the edge is the last or first editable field.
        if (next < 0) {
          next = current;
          if (s.edge_mode == 2) leaving = step > 0 ? cmd::EntryPastLast : cmd::EntryBeforeFirst;
        }
      }
      // The command is known before the field is checked, so validation can read it.
      EntryLastCommand = leaving;
      // After a refusal the inner loop goes on with the same text and cursor position.
      if (!AcceptField(s, f)) continue;
      // Shows what the variable now holds, which can be shorter than the typed text when store
      // cuts it to max_len.
      LoadField(f);
      if (leaving != cmd::NextField && leaving != cmd::PrevField) ending = leaving;
      break;
    }
    DrawFieldText(s, f, 0, f.value_attr);
    if (ending != cmd::None) return ending;
    current = next;
  }
}

void RedrawEntryField(EntryScreen& s, int field) {
  if (field < 0 || field >= static_cast<int>(s.fields.size())) return;
  EntryField& f = s.fields[field];
  LoadField(f);
  DrawPrompt(s, f);
  // Drawn from the first position, whatever the scroll of a running edit; that edit's own state is
  // not changed.
  DrawFieldText(s, f, 0, field == s.current ? f.editing_attr : f.value_attr);
}

void FreeEntryScreen(EntryScreen& s) {
  for (EntryField& f : s.fields) {
    if (!f.record.IsNil()) runtime::FreeMem(f.record, f.record_bytes);
  }
  // With the list emptied, a repeated call finds no records to free.
  s.fields.clear();
  s.current = -1;
}

void StartEntryUnit() {
  // Fields already added keep the settings copied into them; EntryLastCommand goes back to None as
  // well.
  entry_unit = EntryUnitState{};
}

}  // namespace lb::kit
