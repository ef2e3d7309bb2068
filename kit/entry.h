// The kit's entry-screen unit: prompted picture fields inside a screen area, protected display
// fields, validation with an error hook, edit hooks, and the commands that end a screen. Keys
// come through EntryKeyReader and the entry key table.
//
// Pictures: "A" is an edit position for a letter, "!" one for any character (upper-cased),
// every other character a literal that is shown and skipped. A field's text has the picture's
// length, literals included, with blanks in the positions not filled.
//
// An error of the unit's own (lack of memory while fields are added or the screen is run, too
// many fields) goes to the error hook and then ends the program with exit code 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/module_state.h"
#include "kit/types.h"
#include "platform/memory.h"
#include "runtime/shortstring.h"

namespace lb::kit {

struct EntryField;
struct EntryScreen;

// Returns false with an error code and message to refuse the field's text.
using EntryValidator =
    std::function<bool(const EntryField& field, std::uint8_t& code, std::string& message)>;
using EntryErrorHook =
    std::function<void(EntryScreen& screen, std::uint8_t code, std::string_view message)>;
using EntryHook = std::function<void(EntryScreen& screen)>;

// The unit's own error codes (0 to 3 end the program once the hook has returned).
namespace entry_error {
inline constexpr std::uint8_t kTooManyFields = 1;
inline constexpr std::uint8_t kInsufficientMemory = 3;
inline constexpr std::uint8_t kNumberOutOfRange = 4;  // field errors: the field is edited again
inline constexpr std::uint8_t kNotANumber = 5;
}  // namespace entry_error
inline constexpr std::size_t kMaxEntryFields = 32;

// What the next field added gets (the SetEntry... settings).
struct NewFieldSettings {
  Attr prompt = 0x07, editing = 0x70, value = 0x07;
  bool trim = false, is_protected = false, right_justify = false;
};
// The unit's settings with their start values; its start section puts them back.
struct EntryUnitState {
  Command EntryLastCommand = cmd::None;
  NewFieldSettings NewField;
};
inline ModuleState<EntryUnitState> entry_unit;

inline Command& EntryLastCommand = entry_unit.EntryLastCommand;

struct EntryField {
  int index = 0;
  std::string prompt;
  Pos prompt_at;
  std::string picture;
  Pos field_at;
  int width = 0;  // visible columns
  int help_index = 0;
  bool is_protected = false;
  bool right_justify = false;
  bool trim = false;
  bool numeric = false;
  long min = 0, max = 0;
  Attr prompt_attr = 0x07, editing_attr = 0x70, value_attr = 0x07;
  EntryValidator validate;
  std::function<std::string()> load;            // the variable as text
  std::function<void(std::string_view)> store;  // text back into the variable
  std::string text;                             // the edit buffer
  platform::FarPtr record;                      // the kit's field record in the heap
  std::uint32_t record_bytes = 0;

  int Index() const { return index; }
  const std::string& Text() const { return text; }
};

struct EntryScreen {
  Rect area;
  bool framed = false;
  Attr window_attr = 0x07, frame_attr = 0x07;
  bool clear = false;
  EntryErrorHook error_hook;
  EntryHook pre_edit, post_edit;
  int edge_mode = 0;  // 2: moving past the last or before the first field leaves the screen
  std::vector<EntryField> fields;
  int current = -1;  // the field being edited, -1 when none
};

// (Re)initialises a screen: its fields are freed and its area, options and hooks are the
// defaults again.
void PrepareEntryScreen(EntryScreen& s);
// The area in screen coordinates, outer corners; fields count rows and columns from 1 inside
// it (inside the frame when framed).
void SetEntryScreenArea(EntryScreen& s, const Rect& area, bool framed, Attr window_attr,
                        Attr frame_attr);
void ClearEntryScreenArea(EntryScreen& s);  // the area is cleared when the screen is drawn
void SetEntryErrorHook(EntryScreen& s, EntryErrorHook hook);
void SetEntryPreEditHook(EntryScreen& s, EntryHook hook);
void SetEntryPostEditHook(EntryScreen& s, EntryHook hook);
void SetEntryEdgeMode(EntryScreen& s, int mode);

// Settings for the fields added next.
void SetEntryPromptColor(Attr a);
void SetEntryEditingColor(Attr a);
void SetEntryValueColor(Attr a);
void SetEntryTrimOption(bool on);    // the value is stored without leading and trailing blanks
void SetEntryProtected(bool on);     // shown, never edited
void SetEntryRightJustify(bool on);  // the value shown flush right in the field

// Adds field number k (from 0, in order) bound to `value` (at most max_len characters). The
// visible width may be below the picture's length (the field then scrolls); 0 means the
// picture's length. Help index 0 means no help.
bool AddPictureField(EntryScreen& s, std::string_view prompt, Pos prompt_at,
                     std::string_view picture, Pos field_at, int visible_width, int help_index,
                     EntryValidator validate, std::string& value, std::size_t max_len);
template <std::size_t N>
bool AddPictureField(EntryScreen& s, std::string_view prompt, Pos prompt_at,
                     std::string_view picture, Pos field_at, int visible_width, int help_index,
                     EntryValidator validate, runtime::ShortString<N>& value);
// A number field shown through its picture, kept in an integer variable within [min, max].
bool AddNumberField(EntryScreen& s, std::string_view prompt, Pos prompt_at,
                    std::string_view picture, Pos field_at, long min, long max, int help_index,
                    std::function<long()> get, std::function<void(long)> set);
template <typename Integer>
bool AddNumberField(EntryScreen& s, std::string_view prompt, Pos prompt_at,
                    std::string_view picture, Pos field_at, long min, long max, int help_index,
                    Integer& value) {
  return AddNumberField(
      s, prompt, prompt_at, picture, field_at, min, max, help_index,
      [&value] { return static_cast<long>(value); },
      [&value](long v) { value = static_cast<Integer>(v); });
}

// Runs the screen from `start_field` (the next editable one) until a command ends it: the
// finish and abandon commands, 26 or 27 at the edges in edge mode 2, or a program's own bound
// command. Every ending command but abandon first validates and stores the field. Returns
// the command, which EntryLastCommand also holds.
Command RunEntryScreen(EntryScreen& s, int start_field, bool browse_only);
// Shows a field again from its variable.
void RedrawEntryField(EntryScreen& s, int field);
void FreeEntryScreen(EntryScreen& s);

// The editing of one picture field, apart from the screen.
bool IsPictureEditPosition(char picture_char);
// The field's text for a value: the value's characters in the edit positions, the picture's
// literals in the others, blanks where the value ends.
std::string PictureFieldText(std::string_view picture, std::string_view value);

struct PictureEditState {
  std::string picture;
  std::string text;
  std::size_t pos = 0;    // always an edit position (0 for a picture without any)
  std::size_t first = 0;  // first position shown
  bool insert = false;
  std::string skipped;  // literals just skipped by typing; typing them again is swallowed
};
PictureEditState StartPictureEdit(std::string_view picture, std::string_view value,
                                  std::size_t width);
enum class PictureKeyResult { Handled, Refused, NotEditing };
// One key: `c` from the entry table (0 for a key bound to nothing, typed when printable).
// NotEditing: the command is not an editing one (the screen acts on it).
PictureKeyResult ApplyPictureKey(PictureEditState& s, Command c, KeyWord key, std::size_t width);

// Start section: the settings for new fields as at the start of a run.
void StartEntryUnit();

template <std::size_t N>
bool AddPictureField(EntryScreen& s, std::string_view prompt, Pos prompt_at,
                     std::string_view picture, Pos field_at, int visible_width, int help_index,
                     EntryValidator validate, runtime::ShortString<N>& value) {
  std::string text = value.str();
  const bool ok = AddPictureField(s, prompt, prompt_at, picture, field_at, visible_width,
                                  help_index, std::move(validate), text, N);
  if (ok && !s.fields.empty()) {
    EntryField& f = s.fields.back();
    f.load = [&value] { return value.str(); };
    f.store = [&value](std::string_view t) { value = t; };
  }
  return ok;
}

}  // namespace lb::kit
