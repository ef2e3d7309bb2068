/*
 * Checks the teletype console from both sides: what Write, WriteLine and ReadLine leave in the
 * video cells, and which rows reach standard output as UTF-8 once the cursor leaves them. Window,
 * attribute and the row waiting to be printed last from call to call, so SetUp begins with a text
 * mode and StartConsole. Tests that look at printed rows capture standard output around the
 * writes. The last fixture puts a pipe in place of standard input.
 */
#include "platform/console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/keyboard.h"
#include "platform/video.h"
#include "tests/support/temp_machine.h"

namespace lb::platform::console {
namespace {

// Both columns are inclusive, and a negative `to` means the last one. Trailing blanks are cut, so
// a test that cares about blanks at a window's edge reads one column further, to a '.' outside it.
std::string RowText(int row, int from = 0, int to = -1) {
  if (to < 0) to = video::Columns() - 1;
  std::string s;
  for (int c = from; c <= to; ++c) s.push_back(char(video::GetCell(row, c).ch));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    video::SetTextMode(3, 80, 25);
    StartConsole();
  }
  // As a member it is built before SetUp runs, so the machine exists when the text mode is set.
  lb::testing::TempMachine m_;
};

TEST_F(ConsoleTest, ShouldMoveTheCursorAsATeletype) {
  struct Case {
    const char* name;
    int row, col;  // start
    std::string text;
    int end_row, end_col;
  };
  // The wrap comes with the character that fills the last column, not with the next one: "xy" from
  // column 78 ends at column 0 of the row below.
  const Case cases[] = {
      {"plain", 3, 5, "abc", 3, 8},
      {"CR", 3, 5, "abc\r", 3, 0},
      {"LF keeps the column", 3, 5, "ab\n", 4, 7},
      {"line end", 3, 5, "ab\r\n", 4, 0},
      {"BS", 3, 5, "ab\b", 3, 6},
      {"BS at column 1", 3, 0, "\b", 3, 0},
      {"BEL writes nothing", 3, 5, "\a", 3, 5},
      {"the last column wraps", 3, 78, "xy", 4, 0},
      {"a full row wraps", 3, 0, std::string(80, 'x'), 4, 0},
      {"wrap on the last row scrolls", 24, 79, "z", 24, 0},
      {"LF on the last row scrolls", 24, 3, "\n", 24, 3},
  };
  ::testing::internal::CaptureStdout();  // the rows left are printed: not looked at here
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    video::SetCursor(c.row, c.col);
    Write(c.text);
    EXPECT_EQ(video::CursorRow(), c.end_row);
    EXPECT_EQ(video::CursorCol(), c.end_col);
  }
  ::testing::internal::GetCapturedStdout();
}

TEST_F(ConsoleTest, ShouldWriteInTheAttributeAndRingForBel) {
  SetAttribute(0x1E);
  video::SetCursor(2, 0);
  // The test compares against the count before the write, so earlier bells don't matter.
  int bells = video::BellCount();
  Write("A\aB");
  EXPECT_EQ(video::GetCell(2, 0), (video::Cell{'A', 0x1E}));
  EXPECT_EQ(video::GetCell(2, 1), (video::Cell{'B', 0x1E}));
  // BEL takes no cell, so B stands right after A and this cell keeps its old attribute.
  EXPECT_EQ(video::GetCell(2, 2), (video::Cell{' ', 0x07}));
  EXPECT_EQ(video::BellCount(), bells + 1);
}

// The characters between control bytes land in place, in a window's row and wrapped at its edge.
TEST_F(ConsoleTest, ShouldWriteTheTextBetweenControlBytesInPlace) {
  // In "ab\rc\a\nd" the CR returns to column 10, c replaces a, BEL changes nothing, and LF keeps
  // column 11, so d lands under b.
  const struct {
    std::string text;
    std::string row5, row6;  // columns 9 to 15: the window is 10 to 14
  } cases[] = {
      {"abc\bX", ".abX  .", ".     ."},      {"abcde", ".abcde.", ".     ."},
      {"abcdefg", ".abcde.", ".fg   ."},     {"ab\rc\a\nd", ".cb   .", ". d   ."},
      {"abcd\b\bxyz", ".abxyz.", ".     ."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    for (int r = 0; r < 25; ++r) {
      for (int col = 0; col < 80; ++col) {
        const bool inside = r >= 5 && r <= 6 && col >= 10 && col <= 14;
        video::PutCell(r, col, video::Cell{std::uint8_t(inside ? ' ' : '.'), 0x07});
      }
    }
    // SetWindow also puts the cursor in the window's top left cell, so the text starts there
    // without a SetCursor.
    SetWindow(Window{10, 5, 14, 6});
    Write(c.text);
    EXPECT_EQ(RowText(5, 9, 15), c.row5);
    EXPECT_EQ(RowText(6, 9, 15), c.row6);
  }
  ResetWindow();
}

TEST_F(ConsoleTest, ShouldScrollUpWithABlankRowInTheAttribute) {
  // Rows 0 to 24 begin with A to Y. The "!" joins the Y on the last row, then the line end scrolls
  // everything up by one, so B is on top and "Y!" on row 23.
  for (int r = 0; r < 25; ++r) video::PutCell(r, 0, video::Cell{std::uint8_t('A' + r), 0x07});
  SetAttribute(0x4F);
  video::SetCursor(24, 1);
  ::testing::internal::CaptureStdout();
  WriteLine("!");
  // The whole row is printed, with the Y that was put straight into video memory.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Y!\n");
  EXPECT_EQ(RowText(0), "B");
  EXPECT_EQ(RowText(23), "Y!");
  EXPECT_EQ(RowText(24), "");
  EXPECT_EQ(video::GetCell(24, 40), (video::Cell{' ', 0x4F}));
}

TEST_F(ConsoleTest, ShouldWrapAndScrollInsideTheWindow) {
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) video::PutCell(r, c, video::Cell{'.', 0x07});
  SetWindow(Window{10, 5, 14, 6});  // 5 columns, 2 rows
  EXPECT_EQ(video::CursorRow(), 5);
  EXPECT_EQ(video::CursorCol(), 10);
  Write("abcdefghijklm");
  // "abcde" scrolled away, "fghij" moved up, "klm" on the last row.
  EXPECT_EQ(RowText(5, 9, 15), ".fghij.");
  EXPECT_EQ(RowText(6, 9, 15), ".klm  .");
  EXPECT_EQ(RowText(4), std::string(80, '.'));
  EXPECT_EQ(RowText(7), std::string(80, '.'));
  EXPECT_EQ(video::CursorRow(), 6);
  EXPECT_EQ(video::CursorCol(), 13);
  // CR goes to the window's left edge, not to column 0.
  Write("\r");
  EXPECT_EQ(video::CursorCol(), 10);
  ResetWindow();
  EXPECT_EQ(GetWindow().right, 79);
  EXPECT_EQ(GetWindow().bottom, 24);
}

TEST_F(ConsoleTest, ShouldPrintTheRowsTheCursorLeaves) {
  video::SetCursor(0, 0);
  ::testing::internal::CaptureStdout();
  WriteLine("first line");
  Write("progress 1\rprogress 2");  // CR alone stays on the row
  // Ends the row, which is printed as it stands now: "progress 2" has overwritten "progress 1".
  WriteLine();
  Write(std::string(80, 'w') + "tail");  // a wrap leaves the row too
  Write("\xC9\xCD\xBB");                 // code page 437 printed as UTF-8
  FlushPendingRow();
  FlushPendingRow();  // once only
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "first line\nprogress 2\n" + std::string(80, 'w') +
                     "\ntail\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\n");
}

TEST_F(ConsoleTest, ShouldPrintEachRowOnceWhileScrolling) {
  video::SetCursor(23, 0);
  ::testing::internal::CaptureStdout();
  for (const char* line : {"one", "two", "three", "four"}) WriteLine(line);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "one\ntwo\nthree\nfour\n");
  // Three of the four line ends scroll, so "one" moves from row 23 to row 20. What is already
  // printed has to be tracked through the scrolling, or rows would come out twice.
  EXPECT_EQ(RowText(20), "one");
  EXPECT_EQ(RowText(23), "four");
}

TEST_F(ConsoleTest, ShouldPrintEmptyLinesButNotOldRows) {
  // Rows that only direct writes (or an earlier run) filled, passed over by the cursor.
  video::PutCell(4, 0, video::Cell{'o', 0x07});
  video::PutCell(7, 0, video::Cell{'p', 0x07});
  video::SetCursor(4, 0);
  ::testing::internal::CaptureStdout();
  video::SetCursor(5, 0);
  WriteLine("x");
  WriteLine();  // an empty line is a line
  // Leaves row 7, whose 'p' did not come through the console, so nothing is printed for it.
  video::SetCursor(8, 0);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "x\n\n");
}

TEST_F(ConsoleTest, ShouldNotPrintFullScreenWindows) {
  video::SetCursor(4, 0);
  ::testing::internal::CaptureStdout();
  SetWindow(Window{1, 1, 78, 23});  // a framed full-screen window
  WriteLine("inside a window");
  Write("more");
  // Even an explicit flush prints nothing of what was written in this window.
  FlushPendingRow();
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "");
}

TEST_F(ConsoleTest, ReadLineShouldEchoAndEdit) {
  // BkSp removes the x, and Left has no effect: the c still goes after the b.
  keyboard::SetScriptText(R"("abx" BkSp Left "c" Enter)");
  video::SetCursor(10, 0);
  Write("Name: ");
  ::testing::internal::CaptureStdout();
  std::string line = ReadLine();
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(line, "abc");
  EXPECT_EQ(RowText(10), "Name: abc");
  // The prompt was written before the capture began, yet it appears here because the row is
  // printed whole when Enter leaves it.
  EXPECT_EQ(out, "Name: abc\n");
  EXPECT_EQ(video::CursorRow(), 11);
  EXPECT_EQ(video::CursorCol(), 0);
}

TEST_F(ConsoleTest, ReadLineShouldStopAtItsLength) {
  keyboard::SetScriptText(R"("abcdef" Enter)");
  video::SetCursor(0, 0);
  ::testing::internal::CaptureStdout();
  // Keys beyond the third character are neither returned nor echoed, and Enter still ends the
  // line.
  EXPECT_EQ(ReadLine(3), "abc");
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(RowText(0), "abc");
}

TEST_F(ConsoleTest, RowsAChildPrintedAreNotPrintedAgain) {
  video::SetCursor(0, 0);
  ::testing::internal::CaptureStdout();
  Write("a child's row");
  ForgetPendingRows();  // the child printed it at its end
  WriteLine();
  WriteLine();  // an empty row left behind still shows
  Write("more");
  ForgetPendingRows();
  WriteLine(" and again");  // new characters print the row with them
  // The child's row prints nothing, the empty row gives the first line end, and "more" returns
  // because text was added to its row.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\nmore and again\n");
}

// Standard input replaced by a pipe holding `text` for the length of the test.
class StandardInputLines : public ConsoleTest {
 protected:
  void Feed(const std::string& text) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Nobody reads yet, so the text has to fit in the pipe's buffer or this write would block. The
    // writing end is closed afterwards, which lets the reader meet the end of input.
    ASSERT_EQ(::write(fds[1], text.data(), text.size()), ssize_t(text.size()));
    ::close(fds[1]);
    saved_ = ::dup(0);
    ::dup2(fds[0], 0);
    ::close(fds[0]);
  }
  // Descriptor 0 belongs to the whole process, so later tests need it back. saved_ is still -1 if
  // Feed stopped early or never ran, and then nothing is touched.
  void TearDown() override {
    if (saved_ >= 0) {
      ::dup2(saved_, 0);
      ::close(saved_);
    }
  }
  int saved_ = -1;
};

TEST_F(StandardInputLines, LinesEndAtLfWithoutTheirCr) {
  Feed("one\r\ntwo\n\nlast without a line end");
  std::string line;
  ASSERT_TRUE(ReadStandardInputLine(line));
  EXPECT_EQ(line, "one");
  ASSERT_TRUE(ReadStandardInputLine(line));
  EXPECT_EQ(line, "two");
  ASSERT_TRUE(ReadStandardInputLine(line));
  EXPECT_EQ(line, "");
  ASSERT_TRUE(ReadStandardInputLine(line));
  EXPECT_EQ(line, "last without a line end");
  // The unterminated last line counted as a line; only the call after it reports the end.
  EXPECT_FALSE(ReadStandardInputLine(line));
}

TEST_F(StandardInputLines, ACtrlZLineEndsTheInputAndTheRestStaysUnread) {
  Feed("first\n\x1A\nnot read\n");
  std::string line;
  ASSERT_TRUE(ReadStandardInputLine(line));
  EXPECT_FALSE(ReadStandardInputLine(line));
  char rest[16] = {};
  // "not read\n" is 9 bytes, all still in the pipe, so the reader may not take input beyond the
  // Ctrl-Z line. Reading one byte less than the zeroed buffer holds keeps it terminated for the
  // comparison.
  EXPECT_EQ(::read(0, rest, sizeof rest - 1), 9) << "a child reads on where this run stopped";
  EXPECT_STREQ(rest, "not read\n");
}

}  // namespace
}  // namespace lb::platform::console
