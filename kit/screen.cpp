#include "kit/screen.h"

#include <algorithm>
#include <vector>

#include "kit/keys.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos_system.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace lb::kit {

namespace video = platform::video;
namespace console = platform::console;

ConsoleAttribute::operator Attr() const {
  return console::Attribute();
}

ConsoleAttribute& ConsoleAttribute::operator=(Attr a) {
  console::SetAttribute(a);
  return *this;
}

namespace {

DisplayAdapter DetectedAdapterKind() {
  switch (video::Adapter()) {
    case platform::AdapterKind::Monochrome:
    case platform::AdapterKind::Hercules:
      return DisplayAdapter::MonoOrHercules;
    case platform::AdapterKind::Cga:
      return DisplayAdapter::Cga;
    case platform::AdapterKind::Mcga:
      return DisplayAdapter::Mcga;
    case platform::AdapterKind::Ega:
      return DisplayAdapter::Ega;
    case platform::AdapterKind::Vga:
      return DisplayAdapter::Vga;
  }
  return DisplayAdapter::Vga;
}

// Linear cell index of a 1-based screen position; column 0 is the cell before column 1.
long CellIndex(int row, int col) {
  return long(row - 1) * ScreenColumns + (col - 1);
}

// Calls f(row, col, k, n) for the pieces of a run of `count` cells from index `first` that lie
// on the screen, one piece a row: cells k to k + n - 1 of the run from the 0-based (row, col).
template <typename F>
void EachRowPiece(long first, std::size_t count, F f) {
  long i = std::max(first, 0L);
  const long end = std::min(first + long(count), long(ScreenColumns) * ScreenRows);
  while (i < end) {
    const int row = int(i / ScreenColumns), col = int(i % ScreenColumns);
    const long n = std::min(end - i, long(ScreenColumns - col));
    f(row, col, std::size_t(i - first), std::size_t(n));
    i += n;
  }
}

// Calls f(row, col, k, n) for the part of each row of `r` on the screen: cells k to k + n - 1
// of a buffer of the rectangle's cells row by row (of `size` cells) from the 1-based (row, col).
template <typename F>
void EachRectRow(const Rect& r, std::size_t size, F f) {
  if (r.x2 < r.x1) return;
  const int x1 = std::max(r.x1, 1), x2 = std::min(r.x2, ScreenColumns);
  for (int y = std::max(r.y1, 1); y <= std::min(r.y2, ScreenRows) && x1 <= x2; ++y) {
    const std::size_t k = std::size_t(y - r.y1) * std::size_t(r.Width()) + std::size_t(x1 - r.x1);
    if (k >= size) return;
    f(y, x1, k, std::min(std::size_t(x2 - x1 + 1), size - k));
  }
}

}  // namespace

void RefreshVideoState() {
  ScreenColumns = video::Columns();
  ScreenRows = video::Rows();
  switch (ForcedAdapterKind) {
    case DisplayAdapter::MonoOrHercules:
    case DisplayAdapter::Cga:
      DisplayAdapterKind =
          video::Mode() == 7 ? DisplayAdapter::MonoOrHercules : DisplayAdapter::Cga;
      break;
    case DisplayAdapter::Mcga:
    case DisplayAdapter::Ega:
    case DisplayAdapter::Vga:
      DisplayAdapterKind = ForcedAdapterKind;
      break;
    default:
      DisplayAdapterKind = DetectedAdapterKind();
      break;
  }
  // A shadow buffer comes from a multitasker; this machine runs none, so video memory is
  // written directly whatever ShadowBufferFlag says.
}

void ResetToBaseAttribute() {
  ActiveTextAttribute = BaseTextAttribute;
}

// The Hercules tests read the monochrome ports as a program on the PC would.
bool HasMonoRetraceCard() {
  return video::PortBitsChange(0x3BA, 0x80, 0x8000);
}

bool MonoLightPenLatchWorks() {
  // Clear the latch, read the CRTC light-pen registers, set the latch, read them again.
  auto read_pen = [] {
    video::OutPort(0x3B4, 0x10);
    const int high = video::InPort(0x3B5);
    video::OutPort(0x3B4, 0x11);
    return (high << 8) | video::InPort(0x3B5);
  };
  video::OutPort(0x3BB, 0);  // clear latch
  const int before = read_pen();
  video::OutPort(0x3B9, 0);  // set latch
  const int after = read_pen();
  video::OutPort(0x3BB, 0);
  return before != after;
}

bool MonoCardInGraphics() {
  // The card's mode control reads back; bit 1 is set while it shows a graphics frame. A port
  // without a card behind it reads FFh.
  const std::uint8_t mode = video::InPort(0x3B8);
  return mode != 0xFF && (mode & 0x02) != 0;
}

void SwitchHerculesMode() {
  video::OutPort(0x3BF, 0x00);  // configuration: text only, first page
  video::OutPort(0x3B8, 0x28);  // mode control: text, video on, blink
}

void CursorHide() {
  video::SetCursorShape(std::uint8_t(video::CursorStartLine() | 0x20), video::CursorEndLine());
}

void CursorUnderline() {
  if (video::Mode() == 7) {
    video::SetCursorShape(11, 12);
  } else {
    video::SetCursorShape(6, 7);
  }
}

void PlaceCursorInWindow(int row, int col) {
  const auto w = console::GetWindow();
  video::SetCursor(w.top + row - 1, w.left + col - 1);
}

void PlaceCursorOnScreen(int row, int col) {
  video::SetCursor(row - 1, col - 1);
}

int CursorRowInWindow() {
  return video::CursorRow() - console::GetWindow().top + 1;
}
int CursorColInWindow() {
  return video::CursorCol() - console::GetWindow().left + 1;
}
int CursorRowOnScreen() {
  return video::CursorRow() + 1;
}
int CursorColOnScreen() {
  return video::CursorCol() + 1;
}

void PutTextAt(std::string_view text, int row, int col, Attr attr) {
  EachRowPiece(CellIndex(row, col), text.size(), [&](int r, int c, std::size_t k, std::size_t n) {
    video::PutChars(r, c, text.substr(k, n), attr);
  });
}

void PutTextInWindow(std::string_view text, int row, int col, Attr attr) {
  const auto w = console::GetWindow();
  PutTextAt(text, w.top + row, w.left + col, attr);
}

void PutTextCentered(int row, std::string_view text, Attr attr, Coords rowIn) {
  const int col = ScreenColumns / 2 - int(text.size()) / 2 + 1;
  const int screen_row = rowIn == Coords::Window ? console::GetWindow().top + row : row;
  PutTextAt(text, screen_row, col, attr);
}

std::string GetTextAt(int row, int col, int count) {
  std::vector<Cell> cells(std::size_t(std::max(count, 0)));
  GetCellsAt(row, col, cells);
  std::string out(cells.size(), ' ');
  for (std::size_t i = 0; i < cells.size(); ++i) out[i] = char(cells[i].ch);
  return out;
}

Cell GetCellAt(int row, int col) {
  Cell c;
  GetCellsAt(row, col, std::span(&c, 1));
  return c;
}

void PutCellAt(int row, int col, Cell c) {
  PutCellsAt(row, col, std::span(&c, 1));
}

void GetCellsAt(int row, int col, std::span<Cell> out) {
  std::fill(out.begin(), out.end(), Cell{' ', 0x07});
  EachRowPiece(CellIndex(row, col), out.size(), [&](int r, int c, std::size_t k, std::size_t n) {
    video::GetCells(r, c, out.subspan(k, n));
  });
}

void PutCellsAt(int row, int col, std::span<const Cell> cells) {
  EachRowPiece(CellIndex(row, col), cells.size(), [&](int r, int c, std::size_t k, std::size_t n) {
    video::PutCells(r, c, cells.subspan(k, n));
  });
}

void SaveScreenRect(const Rect& r, std::span<Cell> into) {
  EachRectRow(r, into.size(), [&](int y, int x, std::size_t k, std::size_t n) {
    GetCellsAt(y, x, into.subspan(k, n));
  });
}

void RestoreScreenRect(const Rect& r, std::span<const Cell> from) {
  EachRectRow(r, from.size(), [&](int y, int x, std::size_t k, std::size_t n) {
    PutCellsAt(y, x, from.subspan(k, n));
  });
}

void ConsoleWrite(std::string_view text) {
  console::Write(text);
}
void ConsoleWriteLn(std::string_view text) {
  console::WriteLine(text);
}

void PauseMs(unsigned ms) {
  platform::clock::PauseMs(ms);
}

void StartScreenUnit(bool keep_dos_break) {
  screen_unit = ScreenUnitState{};
  RefreshVideoState();
  if (!keep_dos_break) platform::dos::SetBreakFlag(false);
  // The whole screen is the output window; the cursor stays where the last program left it.
  const int row = video::CursorRow(), col = video::CursorCol();
  console::ResetWindow();
  video::SetCursor(row, col);
  const Attr found = video::GetCell(row, col).attr;
  ActiveTextAttribute = found;
  BaseTextAttribute = found;
  // The keyboard half of the unit: readers and key tables as the kit has them.
  StartKeyboardUnit();
}

}  // namespace lb::kit
