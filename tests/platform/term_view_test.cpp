#include "platform/detail/term_view.h"

#include <gtest/gtest.h>

namespace lb::platform::term_view {
namespace {

// Screen 80x25 (or 132x25) on smaller terminals: which rows and columns are shown.
TEST(TermView, ASmallerTerminalShowsTheCursorsRowAndTheBottomRow) {
  struct Case {
    const char* name;
    int cols, term_rows, term_cols, cursor_row, cursor_col;
    bool cursor_shown;
    View before;
    int top, body, left, columns;
    bool bottom_kept;
  } cases[] = {
      {"fits", 80, 25, 80, 23, 0, true, {}, 0, 25, 0, 80, false},
      {"larger terminal", 80, 50, 120, 23, 0, true, {}, 0, 25, 0, 80, false},
      {"one row fewer, cursor hidden", 80, 24, 80, 23, 0, false, {}, 0, 23, 0, 80, true},
      {"cursor on the hidden row", 80, 24, 80, 23, 5, true, {}, 1, 23, 0, 80, true},
      {"cursor on the bottom row",
       80,
       24,
       80,
       24,
       5,
       true,
       {1, 23, true, 0, 80},
       1,
       23,
       0,
       80,
       true},
      {"cursor back at the top", 80, 24, 80, 0, 5, true, {1, 23, true, 0, 80}, 0, 23, 0, 80, true},
      {"kept where the cursor is",
       80,
       20,
       80,
       10,
       5,
       true,
       {5, 19, true, 0, 80},
       5,
       19,
       0,
       80,
       true},
      {"half the rows", 80, 12, 80, 20, 5, true, {}, 10, 11, 0, 80, true},
      {"narrower, cursor right", 132, 25, 80, 3, 100, true, {}, 0, 25, 21, 80, false},
      {"narrower, cursor hidden", 132, 25, 80, 3, 100, false, {}, 0, 25, 0, 80, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    View v = Choose(25, c.cols, c.term_rows, c.term_cols, c.cursor_row, c.cursor_col,
                    c.cursor_shown, c.before);
    EXPECT_EQ(v.top, c.top);
    EXPECT_EQ(v.body, c.body);
    EXPECT_EQ(v.bottom_kept, c.bottom_kept);
    EXPECT_EQ(v.left, c.left);
    EXPECT_EQ(v.columns, c.columns);
    EXPECT_EQ(v.Cut(25, c.cols), c.bottom_kept || c.columns < c.cols);
    if (c.bottom_kept) {
      EXPECT_EQ(ScreenRow(v, 25, c.term_rows, c.term_rows - 1), 24);
      EXPECT_EQ(TerminalRow(v, 25, c.term_rows, 24), c.term_rows - 1);
    }
    if (c.cursor_shown && c.cursor_row < 24) {
      EXPECT_EQ(ScreenRow(v, 25, c.term_rows, TerminalRow(v, 25, c.term_rows, c.cursor_row)),
                c.cursor_row);
    }
  }
}

}  // namespace
}  // namespace lb::platform::term_view
