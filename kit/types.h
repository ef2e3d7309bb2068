// Types shared by the kit's units: key words, attributes, command numbers, positions,
// rectangles, colour sets and frame glyph sets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/video.h"

namespace lb::kit {

using KeyWord = std::uint16_t;  // scan code << 8 | character; 0000h = Ctrl-Break
using Attr = std::uint8_t;      // PC text attribute
using Command = std::uint16_t;  // what a key table maps a key sequence to; 0 = unbound
using MenuKey = std::int32_t;   // the key a menu item carries
using Cell = platform::video::Cell;

struct Pos {
  int row = 1, col = 1;
  friend constexpr bool operator==(Pos, Pos) = default;
};

// 1-based screen columns and rows, outer corners (frame included), inclusive.
struct Rect {
  int x1 = 1, y1 = 1, x2 = 80, y2 = 25;
  constexpr int Width() const { return x2 - x1 + 1; }
  constexpr int Height() const { return y2 - y1 + 1; }
  friend constexpr bool operator==(Rect, Rect) = default;
};

// What a row (and column) given to a call counts from.
enum class Coords { Screen, Window };

// The places of the pieces of a frame glyph set and of the roles of a colour set.
namespace frame_piece {
enum : std::size_t { UpperLeft, LowerLeft, UpperRight, LowerRight, Horizontal, Vertical, Count };
}  // namespace frame_piece
namespace menu_color {
enum : std::size_t { Frame, Header, Item, Highlighted, HotLetter, Help, Disabled, Shadow, Count };
}  // namespace menu_color
namespace pick_color {
// Item is also the window's colour, Frame also the more indicators'.
enum : std::size_t {
  Item,
  Frame,
  Header,
  Highlighted,
  Alternate,
  HighlightedAlternate,
  Unpickable,
  Count
};
}  // namespace pick_color

using FrameGlyphSet = std::array<std::uint8_t, frame_piece::Count>;
using MenuColorSet = std::array<Attr, menu_color::Count>;
using PickColorSet = std::array<Attr, pick_color::Count>;

inline constexpr FrameGlyphSet kDoubleFrame{0xC9, 0xC8, 0xBB, 0xBC, 0xCD, 0xBA};
inline constexpr FrameGlyphSet kSingleFrame{0xDA, 0xC0, 0xBF, 0xD9, 0xC4, 0xB3};

// Key words of the keys the kit and the programs name.
namespace keys {
inline constexpr KeyWord CtrlBreak = 0x0000;
inline constexpr KeyWord AltEsc = 0x0100;
inline constexpr KeyWord Esc = 0x011B;
inline constexpr KeyWord BackSpace = 0x0E08;
inline constexpr KeyWord Tab = 0x0F09;
inline constexpr KeyWord ShiftTab = 0x0F00;
inline constexpr KeyWord Enter = 0x1C0D;
inline constexpr KeyWord F1 = 0x3B00, F2 = 0x3C00, F3 = 0x3D00, F4 = 0x3E00, F5 = 0x3F00,
                         F6 = 0x4000, F7 = 0x4100, F8 = 0x4200, F9 = 0x4300, F10 = 0x4400;
inline constexpr KeyWord Home = 0x4700, Up = 0x4800, PgUp = 0x4900, Left = 0x4B00, Right = 0x4D00,
                         End = 0x4F00, Down = 0x5000, PgDn = 0x5100, Ins = 0x5200, Del = 0x5300;
inline constexpr KeyWord CtrlLeft = 0x7300, CtrlRight = 0x7400, CtrlEnd = 0x7500, CtrlPgDn = 0x7600,
                         CtrlHome = 0x7700, CtrlPgUp = 0x8400;

constexpr std::uint8_t CharOf(KeyWord k) {
  return std::uint8_t(k & 0xFF);
}
constexpr std::uint8_t ScanOf(KeyWord k) {
  return std::uint8_t(k >> 8);
}
// The character of Esc, which a menu left with Esc or Ctrl-Break reports as its last key.
inline constexpr std::uint8_t EscChar = CharOf(Esc);
}  // namespace keys

// Command numbers. One numbering serves every unit's key table; each unit acts on the
// commands it knows, and a bound command it does not know ends the unit's run with that
// command as its last-command value (the programs' own 16, 17, 22, 23, 35).
namespace cmd {
inline constexpr Command None = 0;
inline constexpr Command CharLeft = 1;
inline constexpr Command CharRight = 2;
inline constexpr Command LineStart = 3;
inline constexpr Command EditAbandon = 4;  // line editor: Esc, Ctrl-Break
inline constexpr Command LineEnd = 5;
inline constexpr Command BackSpace = 6;
inline constexpr Command DeleteChar = 7;
inline constexpr Command MenuEscaped = 8, PickEscaped = 8;                // Esc, Ctrl-Break
inline constexpr Command MenuChosen = 9, PickPicked = 9, EditAccept = 9;  // Enter
inline constexpr Command ToggleInsert = 10;
inline constexpr Command Up = 11;
inline constexpr Command Down = 12;
inline constexpr Command PageUp = 13;
inline constexpr Command PageDown = 14;
inline constexpr Command First = 15;
inline constexpr Command Last = 18;
inline constexpr Command NextField = 19;
inline constexpr Command PrevField = 20;
inline constexpr Command WordLeft = 21;
inline constexpr Command WordRight = 24;
inline constexpr Command DeleteToEnd = 25;
inline constexpr Command EntryPastLast = 26, EntryBeforeFirst = 27;
inline constexpr Command EntryFinish = 43, EntryAbandon = 44;
}  // namespace cmd

}  // namespace lb::kit
