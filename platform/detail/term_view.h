// Which part of the machine's screen a terminal smaller than it shows. At the prompt (nothing
// below the cursor's row) the rows that end at the cursor's, as a scrolling console shows them;
// on a full screen every row but those that hold the least (blank rows first, then fills and
// frame lines, a row with text last), never the cursor's row. Across, the columns around the
// cursor. A pure function of the sizes, the cursor, what each row holds and the view shown
// before, so the view moves only as far as it must.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lb::platform::term_view {

struct View {
  std::vector<int> rows;  // the screen rows shown, top to bottom, one on each terminal row
  bool console = false;   // chosen as a scrolling console's (else a full screen's)
  int left = 0;           // the first screen column shown
  int columns = 0;        // screen columns shown
  // True when part of the screen is out of view.
  bool Cut(int screen_rows, int screen_cols) const {
    return int(rows.size()) < screen_rows || columns < screen_cols;
  }
  friend bool operator==(const View&, const View&) = default;
};

// What a row of characters (code page 437) holds for a user: 0 when it is blank, a little for
// each cell of a fill (shades, blocks) or a frame line, much for each cell of text.
int RowWeight(std::span<const std::uint8_t> chars);

// `weights` has a RowWeight for each of the screen's `rows`.
View Choose(int rows, int cols, int term_rows, int term_cols, int cursor_row, int cursor_col,
            bool cursor_shown, std::span<const int> weights, const View& before);

// The screen row shown on terminal row `term_row` (0-based), or -1.
int ScreenRow(const View& v, int term_row);
// The terminal row that shows screen row `row`, or -1 when it is out of view.
int TerminalRow(const View& v, int row);

}  // namespace lb::platform::term_view
