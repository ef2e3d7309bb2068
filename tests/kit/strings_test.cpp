/*
 * Checks the kit's string helpers by value: each test walks a table of inputs and expected results
 * or compares single calls. Texts are bytes of a DOS code page, so several rows use bytes above
 * 0x7F. The tests share no state and can run in any order.
 */
#include "kit/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lb::kit {
namespace {

struct Case {
  std::string in;
  std::string want;
};

TEST(KitStrings, StripBothRemovesControlAndBlankCharactersAtBothEnds) {
  // Tab, CR, LF and 0x01 are stripped like blanks, but 0xFF must stay, so bytes have to be
  // compared as unsigned: as a signed char 0xFF is -1 and would fall below the blank. The literals
  // are split because a hex escape would otherwise take the A as another digit.
  const std::vector<Case> cases{
      {"  C:\\DOS  ", "C:\\DOS"},
      {"\t\r\nX\x01", "X"},
      {"   ", ""},
      {"", ""},
      {"a b", "a b"},
      {"\xFF"
       "A\xFF",
       "\xFF"
       "A\xFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(StripBoth(c.in), c.want) << '"' << c.in << '"';
}

TEST(KitStrings, UpperStringTakesAsciiAndCodePageLettersWithCapitals) {
  const std::vector<Case> cases{
      {"c:\\util;d:\\x", "C:\\UTIL;D:\\X"},
      {"\x81\x82\x84\x86\x87\x91\x94\xA4", "\x9A\x90\x8E\x8F\x80\x92\x99\xA5"},
      // small letters without a capital in the code page stay
      {"\x83\x85\xA0\xA1", "\x83\x85\xA0\xA1"},
      {"ABC 123 {}", "ABC 123 {}"},
  };
  for (const auto& c : cases) EXPECT_EQ(UpperString(c.in), c.want) << c.in;
  EXPECT_EQ(UpperChar('z'), 'Z');
  EXPECT_EQ(LowerChar('Q'), 'q');
  // Lowering is narrower than raising: 0x81 goes up to 0x9A, yet 0x9A does not come back down.
  EXPECT_EQ(LowerChar('\x9A'), '\x9A');
  EXPECT_EQ(LowerChar('1'), '1');
}

TEST(KitStrings, WordsAreRunsOutsideTheDelimiters) {
  struct WordCase {
    std::string text, delims;
    int count;
    std::vector<std::string> words;
  };
  const std::vector<WordCase> cases{
      {"C:\\DOS;C:\\UTIL", ";", 2, {"C:\\DOS", "C:\\UTIL"}},
      {";;A;;B;", ";", 2, {"A", "B"}},
      {"C:\\A\\B\\C", "\\", 4, {"C:", "A", "B", "C"}},
      {"", ";", 0, {}},
      {";;;", ";", 0, {}},
      {"one two,three", " ,", 3, {"one", "two", "three"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CountWords(c.text, c.delims), c.count) << c.text;
    // Words count from 1, the vector from 0. The loop runs to the expected count, so a wrong
    // CountWords cannot push the index out of range.
    for (int n = 1; n <= c.count; ++n) EXPECT_EQ(NthWord(n, c.text, c.delims), c.words[n - 1]);
    EXPECT_EQ(NthWord(c.count + 1, c.text, c.delims), "") << c.text;
    EXPECT_EQ(NthWord(0, c.text, c.delims), "") << c.text;
  }
}

TEST(KitStrings, PaddingAndCentringKeepLongerTextsWhole) {
  EXPECT_EQ(BlankPadRight("AB", 5), "AB   ");
  EXPECT_EQ(BlankPadRight("ABCDEF", 3), "ABCDEF");
  EXPECT_EQ(BlankPadLeft("7", 3), "  7");
  EXPECT_EQ(BlankPadLeft("1234", 3), "1234");
  // left fill is (width - length) div 2, the rest goes on the right
  EXPECT_EQ(CenterInField("No Path", 10), " No Path  ");
  // Five blanks are left over: 5 div 2 = 2 on the left, 3 on the right.
  EXPECT_EQ(CenterInField("AB", 7), "  AB   ");
  EXPECT_EQ(CenterInField("", 4), "    ");
  EXPECT_EQ(CenterInField("TOO LONG", 4), "TOO LONG");
  EXPECT_EQ(RepeatChar('\xCD', 3), "\xCD\xCD\xCD");
  EXPECT_EQ(RepeatChar('x', 0), "");
  EXPECT_EQ(RepeatChar('x', -2), "");
}

TEST(KitStrings, NumbersParseAndFormat) {
  struct NumCase {
    std::string text;
    bool ok;
    long value;
  };
  const std::vector<NumCase> cases{
      {"0", true, 0},           {"7", true, 7},
      {"0012", true, 12},       {"-5", true, -5},
      {"+5", true, 5},          {"2147483647", true, 2147483647L},
      {"", false, 0},           {" 5", false, 0},
      {"5 ", false, 0},         {"1a", false, 0},
      {"-", false, 0},          {"$1F", false, 0},
      {"2147483648", false, 0}, {"-2147483648", true, -2147483648L},
  };
  for (const auto& c : cases) {
    // 99 is a marker: a failed parse must leave the caller's variable as it was.
    long v = 99;
    EXPECT_EQ(ParseInteger(c.text, v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.ok ? c.value : 99) << '"' << c.text << '"';
  }
  EXPECT_EQ(FormatLong(0), "0");
  EXPECT_EQ(FormatLong(-1), "-1");
  EXPECT_EQ(FormatLong(100000), "100000");
}

TEST(KitStrings, ByteCompareAndHexText) {
  EXPECT_TRUE(CompareStringsBytewise("C:\\DOS", "C:\\DOS"));
  EXPECT_FALSE(CompareStringsBytewise("C:\\DOS", "c:\\dos"));
  // A trailing blank counts, so texts of different length are never equal here.
  EXPECT_FALSE(CompareStringsBytewise("A", "A "));
  EXPECT_EQ(HexWord(0x00C8), "00C8");
  EXPECT_EQ(HexWord(0xFFFF), "FFFF");
  EXPECT_EQ(HexByte(0x0A), "0A");
}

}  // namespace
}  // namespace lb::kit
