// The video adapter: BIOS video state (kept in the BIOS data area, the one source of truth),
// video memory, the cursor, the bell and the Hercules ports (interrupt 10h and port I/O).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/machine.h"
#include "platform/memory.h"

namespace lb::platform::video {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend constexpr bool operator==(Cell, Cell) = default;
};

int Columns();           // 0040:004A
int Rows();              // 0040:0084 + 1
std::uint8_t Mode();     // 0040:0049; 7 on monochrome and Hercules, 3 (or 1) on colour
Segment VideoSegment();  // B000h for mode 7, B800h otherwise
AdapterKind Adapter();   // what the machine's display combination answers

// What is wrong with the text mode the BIOS data gives (its columns and rows, which must fit a
// text mode in video memory), said with the value and where it lies; nullopt when nothing is.
std::optional<std::string> TextModeProblem();

// Sets a text mode with the given size, clears the screen and homes the cursor (00h / 1112h).
void SetTextMode(std::uint8_t mode, int columns, int rows);

// 0-based cell access in video memory, page 0. Out-of-screen positions are ignored / blank.
Cell GetCell(int row, int col);
void PutCell(int row, int col, Cell c);
// Runs of cells along one row from (row, col) on, each cell as GetCell and PutCell take it (a
// cell off the screen reads blank and is not written), the screen's size and segment read once
// a call: a mode or BIOS data changed between calls is seen by the next one.
void GetCells(int row, int col, std::span<Cell> out);
void PutCells(int row, int col, std::span<const Cell> cells);
void PutChars(int row, int col, std::string_view chars, std::uint8_t attr);
void FillCells(int row, int col, int count, Cell c);
// Moves the cells of a rectangle (0-based corners, inclusive) up by one row and fills its bottom
// row with `blank`, row by row as the BIOS scroll does (10h function 06h, one line). The part
// of the rectangle off the screen is left out.
void ScrollUp(int top, int left, int bottom, int right, Cell blank);

// 0-based cursor position (02h/03h) and shape (01h). A start line with bit 5 set hides it.
int CursorRow();
int CursorCol();
void SetCursor(int row, int col);
std::uint8_t CursorStartLine();
std::uint8_t CursorEndLine();
void SetCursorShape(std::uint8_t start_line, std::uint8_t end_line);
bool CursorVisible();

// Port I/O for the monochrome and Hercules ports (3B4h/3B5h CRTC, 3B8h mode, 3BAh status,
// 3BFh configuration); other ports read FFh. Without a monochrome card (adapter kind other
// than Monochrome or Hercules) every port 3B0h-3BFh reads FFh and writes are lost.
//  3BAh status: bit 7 (vertical retrace) changes between reads on a Hercules card with
//       herc_retrace; it stays put on a plain monochrome card. Bit 1: light-pen latch set.
//  3B9h write: sets the light-pen latch, which captures the CRTC's current address into
//       registers 10h (high) and 11h (low), read through 3B4h/3B5h; never 0000h.
//  3BBh write: clears the latch; registers 10h/11h read 0. Without herc_light_pen the latch
//       never sets.
//  3B8h mode control (Hercules): reads back the last value written, bit 1 (graphics) set
//       while the card shows a graphics frame; writing it switches, and the machine keeps
//       the new state (herc_graphics). Bit 7 selects page 1.
//  3BFh configuration: recorded (HerculesConfig()).
std::uint8_t InPort(std::uint16_t port);
void OutPort(std::uint16_t port, std::uint8_t value);
// A polling loop: reads `port` up to `reads` more times and says whether the bits of `mask`
// changed from the first read. Only the Hercules retrace bit changes by being read, so any
// other port answers after its first read.
bool PortBitsChange(std::uint16_t port, std::uint8_t mask, int reads);
std::uint8_t HerculesModeControl();  // what 3B8h holds: 28h text page 0, 0Ah graphics page 0
std::uint8_t HerculesConfig();       // last value written to 3BFh (0 until one is)

void Bell();      // BEL to the console; counted, rung on a terminal, kept in LB_BELLS
int BellCount();  // bells since the run began

}  // namespace lb::platform::video
