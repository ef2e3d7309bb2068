// The screen as the tests compare it: every cell of video memory, row by row. Two images
// compared with == remember where they first differ, so that a failed
// EXPECT_EQ(Screen(), before) prints that cell and its row as text on each side, not every
// cell of both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/video.h"
#include "tests/support/printers.h"

namespace lb::testing {

struct ScreenImage {
  int rows = 0, columns = 0;
  std::vector<platform::video::Cell> cells;
  mutable std::optional<std::size_t> first_difference;  // left by the last ==

  // 1-based places, as on the screen.
  platform::video::Cell At(int row, int col) const {
    return cells.at(std::size_t((row - 1) * columns + (col - 1)));
  }
  std::string Text(int row, int col, int count) const {
    std::string s;
    for (int c = col; c < col + count; ++c) s.push_back(char(At(row, c).ch));
    return s;
  }
  std::string Row(int row) const { return Text(row, 1, columns); }
  // A row as a failure message shows it: "." for characters outside printable ASCII.
  std::string PrintableRow(int row) const {
    std::string s = Row(row);
    for (char& c : s)
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '.';
    return s;
  }

  friend bool operator==(const ScreenImage& a, const ScreenImage& b) {
    std::optional<std::size_t> at;
    if (a.rows != b.rows || a.columns != b.columns) {
      at = 0;
    } else {
      for (std::size_t i = 0; i < a.cells.size() && !at; ++i)
        if (!(a.cells[i] == b.cells[i])) at = i;
    }
    a.first_difference = b.first_difference = at;
    return !at;
  }
};

// What video memory holds now.
inline ScreenImage TakeScreen() {
  ScreenImage image{platform::video::Rows(), platform::video::Columns(), {}, {}};
  for (int r = 0; r < image.rows; ++r)
    for (int c = 0; c < image.columns; ++c) image.cells.push_back(platform::video::GetCell(r, c));
  return image;
}

inline void PrintTo(const ScreenImage& s, std::ostream* os) {
  *os << s.columns << "x" << s.rows << " screen";
  if (s.first_difference && *s.first_difference < s.cells.size()) {
    const std::size_t at = *s.first_difference;
    const int row = int(at) / s.columns, col = int(at) % s.columns;
    *os << ", first differing cell at row " << row + 1 << " column " << col + 1 << ": ";
    platform::video::PrintTo(s.cells[at], os);
    *os << "\n  row " << row + 1 << ": |" << s.PrintableRow(row + 1) << "|";
    return;
  }
  for (int r = 1; r <= s.rows; ++r) *os << "\n  |" << s.PrintableRow(r) << "|";
}

}  // namespace lb::testing
