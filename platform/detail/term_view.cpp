#include "platform/detail/term_view.h"

#include <algorithm>
#include <tuple>

namespace lb::platform::term_view {

namespace {

constexpr int kFillWeight = 1;
constexpr int kFrameWeight = 2;
constexpr int kTextWeight = 1000;
// The rows programs keep their status and help lines on: left out last among equals.
constexpr int kStatusRows = 2;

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

// A console's screen: what it wrote ends at the cursor's row.
bool AtThePrompt(int rows, int cursor_row, bool cursor_shown, std::span<const int> weights,
                 const View& before) {
  if (cursor_row < 0 || cursor_row >= rows) return false;
  for (int r = cursor_row + 1; r < rows; ++r)
    if (weights[std::size_t(r)] != 0) return false;
  // A full screen can leave a hidden cursor on its last row; a console shows its cursor there,
  // or hides it only for a moment.
  return cursor_row < rows - 1 || cursor_shown || before.console;
}

// All rows but the `leave_out` that hold the least, and never `keep`; among equals those left
// out before go first, the status rows last, and a row further down before one above it.
std::vector<int> RowsThatHoldMost(int rows, int leave_out, int keep, std::span<const int> weights,
                                  const View& before) {
  std::vector<int> order;
  for (int r = 0; r < rows; ++r)
    if (r != keep) order.push_back(r);
  auto shown_before = [&](int r) {
    return before.console || before.rows.empty() ||
           std::find(before.rows.begin(), before.rows.end(), r) != before.rows.end();
  };
  auto key = [&](int r) {
    return std::make_tuple(weights[std::size_t(r)], shown_before(r), r >= rows - kStatusRows, -r);
  };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
  order.erase(order.begin(),
              order.begin() + std::min<std::ptrdiff_t>(leave_out, std::ptrdiff_t(order.size())));
  if (keep >= 0) order.push_back(keep);
  std::sort(order.begin(), order.end());
  return order;
}

}  // namespace

int RowWeight(std::span<const std::uint8_t> chars) {
  int weight = 0;
  for (std::uint8_t ch : chars) {
    if (ch == 0x00 || ch == 0x20 || ch == 0xFF) continue;
    if ((ch >= 0xB0 && ch <= 0xB2) || (ch >= 0xDB && ch <= 0xDF))
      weight += kFillWeight;
    else if (ch >= 0xB3 && ch <= 0xDA)
      weight += kFrameWeight;
    else
      weight += kTextWeight;
  }
  return weight;
}

View Choose(int rows, int cols, int term_rows, int term_cols, int cursor_row, int cursor_col,
            bool cursor_shown, std::span<const int> weights, const View& before) {
  View v;
  const bool cursor_on = cursor_row >= 0 && cursor_row < rows;
  if (term_rows >= rows) {
    for (int r = 0; r < rows; ++r) v.rows.push_back(r);
  } else if (AtThePrompt(rows, cursor_row, cursor_shown, weights, before)) {
    v.console = true;
    const int first_before = before.console && !before.rows.empty() ? before.rows.front() : 0;
    const int top = Place(first_before, term_rows, rows, cursor_row, true);
    for (int r = top; r < top + term_rows; ++r) v.rows.push_back(r);
  } else {
    const int keep = cursor_shown && cursor_on ? cursor_row : -1;
    v.rows = RowsThatHoldMost(rows, rows - std::max(0, term_rows), keep, weights, before);
  }
  v.columns = std::min(cols, term_cols);
  v.left = Place(before.left, v.columns, cols, cursor_col, cursor_shown && cursor_col < cols);
  return v;
}

int ScreenRow(const View& v, int term_row) {
  if (term_row < 0 || term_row >= int(v.rows.size())) return -1;
  return v.rows[std::size_t(term_row)];
}

int TerminalRow(const View& v, int row) {
  auto at = std::find(v.rows.begin(), v.rows.end(), row);
  return at == v.rows.end() ? -1 : int(at - v.rows.begin());
}

}  // namespace lb::platform::term_view
