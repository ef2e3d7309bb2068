#include "platform/video.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/detail/machine_layout.h"
#include "platform/display.h"
#include "platform/guest.h"

namespace lb::platform::video {
namespace {

BiosData& Bda() {
  return mem().At<BiosData>(kBiosDataSeg);
}

// Port state of the monochrome card. The card forgets it between runs, except the graphics
// switch, which the machine's settings keep.
struct MonoPorts {
  std::uint8_t crtc_index = 0;
  std::array<std::uint8_t, 32> crtc{};
  std::array<bool, 32> crtc_written{};
  bool retrace = false;
  bool latch_set = false;
  std::uint16_t latch_addr = 0;
  unsigned strobes = 0;
  std::uint8_t mode_control = 0x28;  // text, video on, blink, page 0
  std::uint8_t config = 0;
};
MonoPorts ports;
int bells = 0;

bool HasMonoCard() {
  AdapterKind k = machine().config.video.adapter;
  return k == AdapterKind::Monochrome || k == AdapterKind::Hercules;
}
bool IsHercules() {
  return machine().config.video.adapter == AdapterKind::Hercules;
}

std::uint16_t CursorAddress() {
  return std::uint16_t(CursorRow() * Columns() + CursorCol());
}

std::uint8_t ReadCrtc() {
  std::uint8_t i = ports.crtc_index;
  if (i == 0x0E && !ports.crtc_written[i]) return std::uint8_t(CursorAddress() >> 8);
  if (i == 0x0F && !ports.crtc_written[i]) return std::uint8_t(CursorAddress());
  if (i == 0x10) return std::uint8_t(ports.latch_addr >> 8);
  if (i == 0x11) return std::uint8_t(ports.latch_addr);
  return ports.crtc[i];
}

}  // namespace

int Columns() {
  return Bda().video_columns;
}

int Rows() {
  // Before EGA the BIOS kept no row count: those screens have 25 rows.
  std::uint8_t r = Bda().video_rows_minus1;
  return r == 0 ? 25 : r + 1;
}

std::uint8_t Mode() {
  return Bda().video_mode;
}

Segment VideoSegment() {
  return Mode() == 7 ? kMonoVideoSeg : kColorVideoSeg;
}

AdapterKind Adapter() {
  return machine().config.video.adapter;
}

namespace {
// The screen must fit the 32 KiB of video memory at its segment.
bool IsTextMode(int columns, int rows) {
  return columns >= 40 && columns <= 132 && rows >= 12 && rows <= 100 &&
         columns * rows * 2 <= 0x8000;
}
}  // namespace

std::optional<std::string> TextModeProblem() {
  const int columns = Columns(), rows = Rows();
  if (IsTextMode(columns, rows)) return std::nullopt;
  std::string size = std::to_string(columns) + " columns (word 0040:004A) by " +
                     std::to_string(rows) + " rows (byte 0040:0084 + 1)";
  return "the BIOS data gives a screen of " + size +
         ", which is no text mode (40 to 132 columns, 12 to 100 rows, within 32 KiB); lbdos "
         "set screen COLSxROWS sets one";
}

void SetTextMode(std::uint8_t mode, int columns, int rows) {
  if (!IsTextMode(columns, rows))
    throw std::invalid_argument("no text mode of " + std::to_string(columns) + " x " +
                                std::to_string(rows));
  detail::SetBiosTextMode(Bda(), mode, columns, rows);
  for (int r = 0; r < rows; ++r) FillCells(r, 0, columns, Cell{});
}

namespace {

// The text screen as the BIOS data gives it at the moment it is read.
struct Screen {
  int columns = 0, rows = 0;
  Segment segment = 0;
};

Screen CurrentScreen() {
  return Screen{Columns(), Rows(), VideoSegment()};
}

// Calls f(k, n, p) for the pieces of the cells (row, col + k), k < count, that lie on the screen:
// cells k to k + n - 1 of the run are the 2 * n bytes at p. A piece ends where the 16-bit
// offset into the segment wraps, which no text mode reaches.
template <typename F>
void EachPieceOnScreen(int row, int col, std::size_t count, F f) {
  const Screen s = CurrentScreen();
  if (row < 0 || row >= s.rows) return;
  long c = std::max(col, 0);
  const long end = std::min(long(col) + long(count), long(s.columns));
  std::uint8_t* segment = mem().Data() + Memory::Lin(s.segment, 0);
  while (c < end) {
    const Offset at = Offset((long(row) * s.columns + c) * 2);
    const long n = std::min(end - c, (0x10000L - at) / 2);
    f(std::size_t(c - col), std::size_t(n), segment + at);
    c += n;
  }
}

static_assert(sizeof(Cell) == 2, "a cell is its character and attribute bytes");

}  // namespace

Cell GetCell(int row, int col) {
  Cell c;
  GetCells(row, col, std::span(&c, 1));
  return c;
}

void PutCell(int row, int col, Cell c) {
  PutCells(row, col, std::span(&c, 1));
}

void GetCells(int row, int col, std::span<Cell> out) {
  std::fill(out.begin(), out.end(), Cell{});
  EachPieceOnScreen(row, col, out.size(), [&](std::size_t k, std::size_t n, const std::uint8_t* p) {
    std::memcpy(out.data() + k, p, n * sizeof(Cell));
  });
}

void PutCells(int row, int col, std::span<const Cell> cells) {
  EachPieceOnScreen(row, col, cells.size(), [&](std::size_t k, std::size_t n, std::uint8_t* p) {
    std::memcpy(p, cells.data() + k, n * sizeof(Cell));
  });
}

void PutChars(int row, int col, std::string_view chars, std::uint8_t attr) {
  EachPieceOnScreen(row, col, chars.size(), [&](std::size_t k, std::size_t n, std::uint8_t* p) {
    for (std::size_t i = 0; i < n; ++i) {
      p[2 * i] = std::uint8_t(chars[k + i]);
      p[2 * i + 1] = attr;
    }
  });
}

void FillCells(int row, int col, int count, Cell c) {
  EachPieceOnScreen(row, col, std::size_t(std::max(count, 0)),
                    [&](std::size_t, std::size_t n, std::uint8_t* p) {
                      for (std::size_t i = 0; i < n; ++i) {
                        p[2 * i] = c.ch;
                        p[2 * i + 1] = c.attr;
                      }
                    });
}

void ScrollUp(int top, int left, int bottom, int right, Cell blank) {
  const int columns = Columns();
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, Rows() - 1);
  right = std::min(right, columns - 1);
  if (top > bottom || left > right) return;
  // A text mode lies within the 32 KiB at its segment, so the rows are one piece of memory.
  std::uint8_t* screen = mem().Data() + Memory::Lin(VideoSegment(), 0);
  const std::size_t width = std::size_t(right - left + 1) * 2;
  auto row_at = [&](int row) { return screen + (std::size_t(row) * columns + left) * 2; };
  if (left == 0 && right == columns - 1) {  // whole rows lie one after the other
    std::memmove(row_at(top), row_at(top + 1), width * std::size_t(bottom - top));
  } else {
    for (int r = top; r < bottom; ++r) std::memmove(row_at(r), row_at(r + 1), width);
  }
  std::uint8_t* last = row_at(bottom);
  for (std::size_t i = 0; i < width; i += 2) {
    last[i] = blank.ch;
    last[i + 1] = blank.attr;
  }
}

int CursorRow() {
  return Bda().cursor_pos[0] >> 8;
}
int CursorCol() {
  return Bda().cursor_pos[0] & 0xFF;
}

void SetCursor(int row, int col) {
  Bda().cursor_pos[0] = std::uint16_t((row & 0xFF) << 8 | (col & 0xFF));
}

std::uint8_t CursorStartLine() {
  return Bda().cursor_start_line;
}
std::uint8_t CursorEndLine() {
  return Bda().cursor_end_line;
}

void SetCursorShape(std::uint8_t start_line, std::uint8_t end_line) {
  Bda().cursor_start_line = start_line;
  Bda().cursor_end_line = end_line;
}

// Start line bit 5 (20h) switches the cursor off.
bool CursorVisible() {
  return (CursorStartLine() & 0x20) == 0;
}

std::uint8_t InPort(std::uint16_t port) {
  if (port < 0x3B0 || port > 0x3BF || !HasMonoCard()) return 0xFF;
  const VideoConfig& v = machine().config.video;
  switch (port) {
    case 0x3B5:
      return ReadCrtc();
    case 0x3BA: {
      if (IsHercules() && v.herc_retrace) ports.retrace = !ports.retrace;
      std::uint8_t s = 0x00;
      if (ports.retrace) s |= 0x80;
      if (ports.latch_set) s |= 0x02;
      return s;
    }
    case 0x3B8:
      if (!IsHercules()) return 0xFF;
      return std::uint8_t((ports.mode_control & ~0x02) | (v.herc_graphics ? 0x02 : 0x00));
    default:
      return 0xFF;  // the index register and the write-only ports
  }
}

bool PortBitsChange(std::uint16_t port, std::uint8_t mask, int reads) {
  const std::uint8_t first = InPort(port) & mask;
  if (port != 0x3BA || !IsHercules() || !machine().config.video.herc_retrace) return false;
  for (int i = 0; i < reads; ++i)
    if ((InPort(port) & mask) != first) return true;
  return false;
}

void OutPort(std::uint16_t port, std::uint8_t value) {
  if (port < 0x3B0 || port > 0x3BF || !HasMonoCard()) return;
  VideoConfig& v = machine().config.video;
  switch (port) {
    case 0x3B4:
      ports.crtc_index = value & 0x1F;
      break;
    case 0x3B5:
      ports.crtc[ports.crtc_index] = value;
      ports.crtc_written[ports.crtc_index] = true;
      break;
    case 0x3B9:  // light-pen strobe: the latch takes the address being scanned
      if (v.herc_light_pen) {
        ports.latch_set = true;
        ++ports.strobes;
        ports.latch_addr = std::uint16_t(0x0101 + (ports.strobes * 0x1F3) % 0x0700);
      }
      break;
    case 0x3BB:
      ports.latch_set = false;
      ports.latch_addr = 0;
      break;
    case 0x3B8:
      if (IsHercules()) {
        ports.mode_control = value;
        v.herc_graphics = (value & 0x02) != 0;
      }
      break;
    case 0x3BF:
      ports.config = value;
      break;
    default:
      break;
  }
}

std::uint8_t HerculesModeControl() {
  return std::uint8_t((ports.mode_control & ~0x02) |
                      (machine().config.video.herc_graphics ? 0x02 : 0x00));
}
std::uint8_t HerculesConfig() {
  return ports.config;
}

void Bell() {
  ++bells;
  display::Ring();
  // Without a terminal a bell is heard by no one: LB_BELLS=FILE keeps each one as a BEL byte
  // appended to FILE, for tests to count.
  if (const char* file = std::getenv("LB_BELLS"); file && *file) {
    if (std::FILE* f = std::fopen(file, "ab")) {
      std::fputc('\a', f);
      std::fclose(f);
    }
  }
}

int BellCount() {
  return bells;
}

}  // namespace lb::platform::video
