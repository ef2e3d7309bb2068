#include "platform/detail/term_view.h"

#include <algorithm>

namespace lb::platform::term_view {

namespace {

// The first of `shown` positions out of `total`: where it was, moved as little as needed to
// hold `at` (when it is to be held), within the range.
int Place(int before, int shown, int total, int at, bool hold) {
  int first = std::clamp(before, 0, std::max(0, total - shown));
  if (hold && shown > 0) {
    if (at < first) first = at;
    if (at >= first + shown) first = at - shown + 1;
  }
  return std::clamp(first, 0, std::max(0, total - shown));
}

}  // namespace

View Choose(int rows, int cols, int term_rows, int term_cols, int cursor_row, int cursor_col,
            bool cursor_shown, const View& before) {
  View v;
  if (term_rows >= rows) {
    v.body = rows;
  } else {
    // The last row is the screen's; the others scroll over the rows above it.
    v.bottom_kept = true;
    v.body = std::max(0, term_rows - 1);
    const bool hold = cursor_shown && cursor_row < rows - 1;
    v.top = Place(before.top, v.body, rows - 1, cursor_row, hold);
  }
  v.columns = std::min(cols, term_cols);
  v.left = Place(before.left, v.columns, cols, cursor_col, cursor_shown && cursor_col < cols);
  return v;
}

int ScreenRow(const View& v, int rows, int term_rows, int term_row) {
  if (v.bottom_kept && term_row == term_rows - 1) return rows - 1;
  if (term_row >= 0 && term_row < v.body) return v.top + term_row;
  return -1;
}

int TerminalRow(const View& v, int rows, int term_rows, int row) {
  if (v.bottom_kept && row == rows - 1) return term_rows - 1;
  if (row >= v.top && row < v.top + v.body) return row - v.top;
  return -1;
}

}  // namespace lb::platform::term_view
