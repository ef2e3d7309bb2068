#include "platform/detail/term_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lb::platform::term_view {
namespace {

constexpr int kText = 1000;  // a row of text weighs at least this much

// The rows from `from` to `to`, both included.
std::vector<int> Rows(int from, int to) {
  std::vector<int> r;
  for (int i = from; i <= to; ++i) r.push_back(i);
  return r;
}
std::vector<int> AllBut(std::vector<int> left_out, int rows = 25) {
  std::vector<int> r;
  for (int i = 0; i < rows; ++i)
    if (std::find(left_out.begin(), left_out.end(), i) == left_out.end()) r.push_back(i);
  return r;
}

// What the prompt's screen holds: text on the rows before `blank_from`, blanks after.
std::vector<int> Console(int blank_from) {
  std::vector<int> w(25, 0);
  for (int r = 0; r < blank_from; ++r) w[std::size_t(r)] = kText;
  return w;
}
// TRAILMAP's main menu: the title, shaded rows (82) and the menu's frame lines over the shade
// (110), its items, the status clock on the backdrop's bottom line, the help line.
std::vector<int> MainMenu() {
  std::vector<int> w(25, 82);
  for (int r : {0, 23, 24}) w[std::size_t(r)] = kText;
  for (int r = 3; r <= 16; ++r) w[std::size_t(r)] = kText;
  w[2] = w[17] = 110;
  return w;
}
// The add screen: a window over the rows above the last, its text rows, its empty rows (the two
// frame cells, 4), the bottom frame line (160); the last row blank or with a help line.
std::vector<int> AddScreen(bool help_line) {
  std::vector<int> w(25, 4);
  for (int r : {0, 4, 9, 12, 14, 18, 19, 21}) w[std::size_t(r)] = kText;
  w[23] = 160;
  w[24] = help_line ? kText : 0;
  return w;
}

View Console(std::vector<int> rows) {
  View v;
  v.rows = std::move(rows);
  v.console = true;
  v.columns = 80;
  return v;
}
View Full(std::vector<int> rows) {
  View v;
  v.rows = std::move(rows);
  v.columns = 80;
  return v;
}

// Screen 80x25 (or 132x25) on smaller terminals: which rows and columns are shown.
TEST(TermView, ASmallerTerminalLeavesOutWhatANeededRowIsNot) {
  struct Case {
    const char* name;
    int cols, term_rows, term_cols, cursor_row, cursor_col;
    bool cursor_shown;
    std::vector<int> weights;
    View before;
    std::vector<int> rows;
    bool console;
    int left, columns;
  } cases[] = {
      {"fits", 80, 25, 80, 23, 0, true, Console(24), {}, Rows(0, 24), false, 0, 80},
      {"larger terminal", 80, 50, 120, 23, 0, true, MainMenu(), {}, Rows(0, 24), false, 0, 80},
      // At the prompt: the rows that end at the cursor's, as a scrolling console shows them.
      {"prompt at the bottom", 80, 24, 80, 24, 5, true, Console(25), {}, Rows(1, 24), true, 0, 80},
      {"prompt after CLS", 80, 24, 80, 5, 5, true, Console(6), {}, Rows(0, 23), true, 0, 80},
      {"cursor hidden a moment at the bottom", 80, 24, 80, 24, 0, false, Console(25),
       Console(Rows(1, 24)), Rows(1, 24), true, 0, 80},
      {"cursor back at the top", 80, 24, 80, 0, 5, true, Console(1), Console(Rows(1, 24)),
       Rows(0, 23), true, 0, 80},
      {"kept where the cursor is", 80, 20, 80, 10, 5, true, Console(11), Console(Rows(5, 24)),
       Rows(5, 24), true, 0, 80},
      {"half the rows", 80, 12, 80, 20, 5, true, Console(21), {}, Rows(9, 20), true, 0, 80},
      // On a full screen: the row that holds the least, never the clock or the help line.
      {"main menu", 80, 24, 80, 1, 1, false, MainMenu(), {}, AllBut({22}), false, 0, 80},
      {"main menu, as left out before", 80, 24, 80, 1, 1, false, MainMenu(), Full(AllBut({1})),
       AllBut({1}), false, 0, 80},
      {"main menu, 18 rows",
       80,
       18,
       80,
       1,
       1,
       false,
       MainMenu(),
       {},
       AllBut({1, 17, 18, 19, 20, 21, 22}),
       false,
       0,
       80},
      {"a hidden cursor left on the last row",
       80,
       24,
       80,
       24,
       0,
       false,
       MainMenu(),
       {},
       AllBut({22}),
       false,
       0,
       80},
      {"add screen, blank last row",
       80,
       24,
       80,
       4,
       13,
       true,
       AddScreen(false),
       {},
       AllBut({24}),
       false,
       0,
       80},
      {"add screen with a help line",
       80,
       24,
       80,
       4,
       13,
       true,
       AddScreen(true),
       {},
       AllBut({22}),
       false,
       0,
       80},
      {"never the cursor's row",
       80,
       24,
       80,
       22,
       13,
       true,
       AddScreen(true),
       {},
       AllBut({20}),
       false,
       0,
       80},
      // Across: the columns around the cursor.
      {"narrower, cursor right",
       132,
       25,
       80,
       3,
       100,
       true,
       Console(4),
       {},
       Rows(0, 24),
       false,
       21,
       80},
      {"narrower, cursor hidden",
       132,
       25,
       80,
       3,
       100,
       false,
       Console(4),
       {},
       Rows(0, 24),
       false,
       0,
       80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    View v = Choose(25, c.cols, c.term_rows, c.term_cols, c.cursor_row, c.cursor_col,
                    c.cursor_shown, c.weights, c.before);
    EXPECT_EQ(v.rows, c.rows);
    EXPECT_EQ(v.console, c.console);
    EXPECT_EQ(v.left, c.left);
    EXPECT_EQ(v.columns, c.columns);
    EXPECT_EQ(v.Cut(25, c.cols), c.term_rows < 25 || c.columns < c.cols);
    EXPECT_EQ(int(v.rows.size()), std::min(25, c.term_rows));
    for (int tr = 0; tr < int(v.rows.size()); ++tr) EXPECT_EQ(TerminalRow(v, ScreenRow(v, tr)), tr);
    EXPECT_EQ(ScreenRow(v, int(v.rows.size())), -1);
    if (c.cursor_shown) {
      EXPECT_GE(TerminalRow(v, c.cursor_row), 0);
    }
  }
}

TEST(TermView, ARowWeighsWhatItHolds) {
  auto weight = [](const std::string& row) {
    std::vector<std::uint8_t> chars(row.begin(), row.end());
    return RowWeight(chars);
  };
  EXPECT_EQ(weight(std::string(80, ' ')), 0);
  EXPECT_EQ(weight(std::string(40, '\0') + std::string(40, '\xFF')), 0);
  EXPECT_EQ(weight("\xBA" + std::string(78, '\xB0') + "\xBA"), 82);   // shaded, framed
  EXPECT_EQ(weight("\xBA" + std::string(78, ' ') + "\xBA"), 4);       // a window's empty row
  EXPECT_EQ(weight("\xC8" + std::string(78, '\xCD') + "\xBC"), 160);  // its bottom line
  EXPECT_GE(weight("  Modify the current Path by adding a <DIR>."), kText);
  EXPECT_GT(weight("\xC8\xCD Thursday \xCD\xBC"),
            weight("\xC8" + std::string(78, '\xCD') + "\xBC"));
}

}  // namespace
}  // namespace lb::platform::term_view
