#include "platform/console.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/detail/cp437.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace lb::platform::console {
namespace {

struct State {
  bool window_set = false;  // without one the window is the whole screen, whatever its size
  Window window;
  std::uint8_t attr = 0x07;
  // Rows that console output wrote to or ended a line on since the cursor last left them; a
  // byte a row, so that a scroll moves them in one go.
  std::vector<std::uint8_t> pending;
  // The row a child program left the cursor in after writing to it (it printed the row):
  // a line end there adds nothing to print, new characters do.
  int printed_row = -1;
};
State state;

Window Screen() {
  return Window{0, 0, video::Columns() - 1, video::Rows() - 1};
}

Window Current() {
  Window s = Screen();
  if (!state.window_set) return s;
  Window w = state.window;
  w.left = std::clamp(w.left, 0, s.right);
  w.right = std::clamp(w.right, w.left, s.right);
  w.top = std::clamp(w.top, 0, s.bottom);
  w.bottom = std::clamp(w.bottom, w.top, s.bottom);
  return w;
}

// Only output in a window as wide as the screen is printed: the narrower windows are the
// full-screen kit's, which a command-line transcript does not show.
bool FullWidth(const Window& w) {
  return w.left == 0 && w.right == video::Columns() - 1;
}

std::vector<std::uint8_t>& Pending() {
  if (state.pending.size() != std::size_t(video::Rows()))
    state.pending.assign(std::size_t(video::Rows()), 0);
  return state.pending;
}

// On a terminal the line waits until the drawn screen is gone, so that the terminal's own
// screen keeps the lines of the run.
void PrintRow(int row) {
  std::vector<video::Cell> cells(static_cast<std::size_t>(video::Columns()));
  video::GetCells(row, 0, cells);
  std::size_t end = cells.size();
  while (end > 0 && (cells[end - 1].ch == ' ' || cells[end - 1].ch == '\0')) --end;
  std::string text(end, ' ');
  for (std::size_t i = 0; i < end; ++i) text[i] = char(cells[i].ch);
  std::string line = cp437::StringToUtf8(text);
  if (display::Active()) {
    display::HoldLine(std::move(line));
    return;
  }
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

// The cursor leaves `row` by a line end, a wrap or a scroll.
void LeaveRow(int row) {
  auto& pending = Pending();
  if (row < 0 || row >= int(pending.size()) || !pending[std::size_t(row)]) return;
  pending[std::size_t(row)] = false;
  PrintRow(row);
}

void ScrollUp(const Window& w) {
  video::ScrollUp(w.top, w.left, w.bottom, w.right, video::Cell{' ', state.attr});
  if (FullWidth(w)) {
    auto& pending = Pending();
    std::copy(pending.begin() + w.top + 1, pending.begin() + w.bottom + 1, pending.begin() + w.top);
    pending[std::size_t(w.bottom)] = false;
    if (state.printed_row >= w.top && state.printed_row <= w.bottom) --state.printed_row;
  }
}

// Down one row in the window, scrolling on its last row; the column stays.
void NextRow(const Window& w, int& row) {
  LeaveRow(row);
  if (row >= w.bottom) {
    ScrollUp(w);
    row = w.bottom;
  } else {
    ++row;
  }
}

// The bytes Write acts on rather than writes.
bool IsControl(std::uint8_t b) {
  return b == '\r' || b == '\n' || b == '\b' || b == 0x07;
}

}  // namespace

void StartConsole() {
  state = State{};
}

void SetWindow(const Window& w) {
  state.window = w;
  state.window_set = true;
  Window c = Current();
  video::SetCursor(c.top, c.left);
}

Window GetWindow() {
  return Current();
}

void ResetWindow() {
  state.window_set = false;
  Window c = Current();
  video::SetCursor(c.top, c.left);
}

void SetAttribute(std::uint8_t attr) {
  state.attr = attr;
}
std::uint8_t Attribute() {
  return state.attr;
}

void Write(std::string_view text) {
  if (text.empty()) return;
  // Nothing a write does changes the screen's size, so the window holds for the whole text.
  const Window w = Current();
  const bool full_width = FullWidth(w);
  int row = std::clamp(video::CursorRow(), w.top, w.bottom);
  int col = std::clamp(video::CursorCol(), w.left, w.right);
  for (std::size_t i = 0; i < text.size();) {
    auto b = static_cast<std::uint8_t>(text[i]);
    if (!IsControl(b)) {
      // The characters up to a control byte or the window's last column go in as one piece.
      std::size_t n = 1;
      const std::size_t room = std::size_t(w.right - col + 1);
      while (n < room && i + n < text.size() && !IsControl(std::uint8_t(text[i + n]))) ++n;
      video::PutChars(row, col, text.substr(i, n), state.attr);
      i += n;
      if (full_width) Pending()[std::size_t(row)] = true;
      if (row == state.printed_row) state.printed_row = -1;
      col += int(n);
      if (col > w.right) {  // the last column wraps to the next row
        col = w.left;
        NextRow(w, row);
      }
      continue;
    }
    ++i;
    switch (b) {
      case '\r':
        col = w.left;
        break;
      case '\n':  // a line end shows on the screen as a row left behind, even an empty one
        if (full_width && row != state.printed_row) Pending()[std::size_t(row)] = true;
        NextRow(w, row);
        break;
      case '\b':
        if (col > w.left) --col;
        break;
      default:
        video::Bell();
        break;
    }
  }
  video::SetCursor(row, col);
}

void WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

std::string ReadLine(std::size_t max_len) {
  std::string line;
  for (;;) {
    keyboard::KeyWord k = keyboard::ReadKey();
    auto ch = static_cast<std::uint8_t>(k & 0xFF);
    if (ch == '\r') {
      Write("\r\n");
      return line;
    }
    if (ch == '\b') {
      if (!line.empty()) {
        line.pop_back();
        Write("\b \b");
      }
    } else if (ch >= 0x20 && line.size() < max_len) {
      line.push_back(char(ch));
      Write(std::string_view(reinterpret_cast<const char*>(&ch), 1));
    }
    // Extended keys, Ctrl-Break and other control keys edit nothing.
  }
}

void FlushPendingRow() {
  LeaveRow(video::CursorRow());
}

void ForgetPendingRows() {
  state.pending.assign(std::size_t(video::Rows()), 0);
  state.printed_row = video::CursorCol() > 0 ? video::CursorRow() : -1;
}

bool ReadStandardInputLine(std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    char c = 0;
    ssize_t n = ::read(0, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    any = true;
    if (c == '\n') break;
    if (c != '\r') line.push_back(c);
  }
  return any && line != "\x1A";
}

}  // namespace lb::platform::console
