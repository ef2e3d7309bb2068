#include "runtime/args.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lb::runtime {
namespace {

TEST(ArgsTest, TailSplitsIntoRunsAboveBlank) {
  struct Case {
    std::string tail;
    std::vector<std::string> args;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"X?", {"X?"}},
      {"+ C:\\UTIL", {"+", "C:\\UTIL"}},
      {"P 3", {"P", "3"}},
      {"  A\tB  ", {"A", "B"}},
      {"A: ''", {"A:", "''"}},  // no quoting: apostrophes are characters
      {"\"two words\"", {"\"two", "words\""}},
      {"a\x01"
       "b",
       {"a", "b"}},                       // control characters separate too
      {"\xB0\xB1 x", {"\xB0\xB1", "x"}},  // characters above 7Fh belong to arguments
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandTail(c.tail), c.args) << c.tail;
}

}  // namespace
}  // namespace lb::runtime
