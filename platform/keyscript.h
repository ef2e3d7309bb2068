// The key-script notation of LB_KEYS, --keys and script files:
//   "text"      each character typed, with its scan code
//   Enter Esc Tab Shift-Tab BkSp Up Down Left Right Home End PgUp PgDn Ins Del F1..F10
//   Shift-F1.. Ctrl-F1.. Alt-F1.. Alt-X Ctrl-X (letters and digits) Ctrl-Break Space
//   Click or Click(col,row)   a mouse button press
//   Insert(A:) Insert(A:,LABEL) Eject(A:)   a diskette change when the program next waits
//   0x1C0D      a raw key word
// Items are separated by blanks, commas or line ends; # starts a comment to the line end.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace lb::platform::keyscript {

// A diskette put into or taken out of a floppy drive: done when the script reaches it, which
// is when the program waits for the key after it, so the program finds the drive changed
// once that key comes.
struct DisketteChange {
  char drive = 'A';
  bool insert = true;                  // else Eject
  std::optional<std::string> label{};  // Insert: the new diskette's label ("" none), else kept
};

struct Item {
  keyboard::KeyWord key = 0;
  bool click = false;
  int col = 1, row = 1;  // the click's position, 1-based
  std::optional<DisketteChange> diskette{};
};

// No script a person writes comes near this; a longer one is refused, not read into memory.
inline constexpr std::size_t kMaxScriptBytes = 1 << 20;

// Throws std::invalid_argument naming the bad item and its position, or a script longer than
// kMaxScriptBytes.
std::vector<Item> Parse(std::string_view script);

// Items written back in the notation (raw key words, clicks, diskette changes), so Parse
// gives them again.
std::string Format(const std::vector<Item>& items);

// The text of a script file. Throws std::runtime_error with a message naming the file when
// it can't be read, is a folder, or is longer than kMaxScriptBytes (also a device that never
// ends, such as /dev/zero).
std::string ReadScriptFile(const std::string& path);

// The help text listing the notation (for lbdos --help).
std::string Notation();

}  // namespace lb::platform::keyscript
