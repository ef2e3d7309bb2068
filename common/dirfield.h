// The entry field of a drive and directory, as the make-directory prompt and TRAILMAP's add
// screen ask for one: its colours and picture, the checks every such answer takes first, and
// the report of a refused answer below the field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "kit/entry.h"
#include "runtime/shortstring.h"

namespace lb::common {

// The error codes of CheckDirFieldForm's refusals.
inline constexpr std::uint8_t kDirFieldEmpty = 10;
inline constexpr std::uint8_t kDirFieldBadForm = 9;

// Sets the colours of the fields added next: on a colour display the prompt in MainColor and
// the editing in 0Bh, otherwise the editing in 70h; the value in MainColor.
void SetDirFieldColors();
// "A:\" (the drive letter, then ":" and "\" fixed) and `positions` - 3 characters of any kind,
// upper-cased; "A:\" alone below 4 positions.
std::string DirFieldPicture(int positions);
// Whether an answer is still the untouched field: empty, ":" or ":\" once trimmed.
bool DirFieldUntouched(std::string_view s);

// Adds the field of `positions` characters, shown `width` wide, with the trim option on.
template <std::size_t N>
bool AddDirField(kit::EntryScreen& s, std::string_view prompt, kit::Pos prompt_at, int positions,
                 kit::Pos field_at, int width, kit::EntryValidator validate,
                 runtime::ShortString<N>& value) {
  kit::SetEntryTrimOption(true);
  const bool added = kit::AddPictureField(s, prompt, prompt_at, DirFieldPicture(positions),
                                          field_at, width, 0, std::move(validate), value);
  kit::SetEntryTrimOption(false);
  return added;
}

// The field's text trimmed, upper-cased and cut to `most` characters, without its path end
// when longer than 3, into `work`. False with the code and message of an untouched field or
// of an invalid drive and directory.
bool CheckDirFieldForm(const kit::EntryField& field, std::size_t most, std::string& work,
                       std::uint8_t& code, std::string& message);

// A refused answer: the alarm, the message on row `row` of the window and the key prompt on
// the row below it until `wait_key` has read a key, then both rows blanked again.
void ShowDirFieldError(int row, std::string_view message, void (*wait_key)());

}  // namespace lb::common
