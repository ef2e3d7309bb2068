/*
 * Checks that a string type with a declared maximum length drops whatever does not fit, whether
 * the text arrives by construction, assignment or appending. It also checks that a string can be
 * assigned from a view of its own characters.
 */
#include "runtime/shortstring.h"

#include <gtest/gtest.h>

#include <string>

namespace lb::runtime {
namespace {

TEST(ShortStringTest, AssignmentCutsAtTheDeclaredMaximum) {
  struct Case {
    std::string in;
    std::string out8;
  } cases[] = {{"", ""}, {"ABC", "ABC"}, {"12345678", "12345678"}, {"123456789", "12345678"}};
  for (const auto& c : cases) {
    ShortString<8> s = c.in;
    EXPECT_EQ(s.str(), c.out8) << c.in;
    ShortString<8> t;
    t = std::string_view(c.in);
    EXPECT_EQ(t.str(), c.out8) << c.in;
    ShortString<8> u;
    u = c.in;
    EXPECT_EQ(u.str(), c.out8) << c.in;
    u = c.in.c_str();
    EXPECT_EQ(u.str(), c.out8) << c.in;
    ShortString<255> wide = c.in;
    u = wide;
    EXPECT_EQ(u.str(), c.out8) << c.in;
  }
}

TEST(ShortStringTest, AssignmentFromItsOwnText) {
  ShortString<8> s = "+C:\\UTIL";
  // The view points into s itself, one character past its start, so source and destination overlap
  // during the assignment.
  s = std::string_view(s).substr(1);
  EXPECT_EQ(s, "C:\\UTIL");
}

TEST(ShortStringTest, AppendCutsToo) {
  ShortString<5> s = "abc";
  s += "defg";
  EXPECT_EQ(s, "abcde");
  ShortString<255> full(std::string(300, 'x'));
  EXPECT_EQ(full.size(), 255u);
  EXPECT_EQ(ShortString<255>::max_size(), 255u);
}

}  // namespace
}  // namespace lb::runtime
