// The key-script notation of LB_KEYS, --keys and script files:
//   "text"      each character typed, with its scan code
//   Enter Esc Tab Shift-Tab BkSp Up Down Left Right Home End PgUp PgDn Ins Del F1..F10
//   Shift-F1.. Ctrl-F1.. Alt-F1.. Alt-X Ctrl-X (letters and digits) Ctrl-Break Space
//   Click or Click(col,row)   a mouse button press
//   0x1C0D      a raw key word
// Items are separated by blanks, commas or line ends; # starts a comment to the line end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace lb::platform::keyscript {

struct Item {
  keyboard::KeyWord key = 0;
  bool click = false;
  int col = 1, row = 1;  // the click's position, 1-based
};

// Throws std::invalid_argument naming the bad item and its position.
std::vector<Item> Parse(std::string_view script);

// Items written back in the notation (raw key words and clicks), so Parse gives them again.
std::string Format(const std::vector<Item>& items);

// The help text listing the notation (for lbdos --help).
std::string Notation();

}  // namespace lb::platform::keyscript
