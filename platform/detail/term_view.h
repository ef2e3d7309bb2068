// Which part of the machine's screen a terminal smaller than it shows: the rows around the
// cursor and, on the terminal's last row, the screen's bottom row (where programs put their
// help and status lines); the columns around the cursor. A pure function of the sizes, the
// cursor and the view shown before, so the view moves only as far as the cursor makes it.
#pragma once

namespace lb::platform::term_view {

struct View {
  int top = 0;               // the first screen row shown
  int body = 0;              // terminal rows that show screen rows from `top` on
  bool bottom_kept = false;  // the terminal's last row shows the screen's last row
  int left = 0;              // the first screen column shown
  int columns = 0;           // screen columns shown
  // True when part of the screen is out of view.
  bool Cut(int rows, int cols) const { return bottom_kept || body < rows || columns < cols; }
  friend bool operator==(const View&, const View&) = default;
};

View Choose(int rows, int cols, int term_rows, int term_cols, int cursor_row, int cursor_col,
            bool cursor_shown, const View& before);

// The screen row shown on terminal row `term_row` (0-based), or -1.
int ScreenRow(const View& v, int rows, int term_rows, int term_row);
// The terminal row that shows screen row `row`, or -1 when it is out of view.
int TerminalRow(const View& v, int rows, int term_rows, int row);

}  // namespace lb::platform::term_view
