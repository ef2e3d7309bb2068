/*
 * Checks how a command line is cut into word, rest and parameters, and how percent references in a
 * batch line are expanded. The cases work on plain strings and need no machine.
 */
#include "command/parse.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace lb::command {
namespace {

// The separator stays at the front of the rest, while blanks before the word are dropped. A
// backslash does not end the word, so "cd\lb" comes out whole.
TEST(SplitCommand, TheWordEndsAtASeparatorOrSlashPlusQuote) {
  struct Case {
    const char* line;
    const char* word;
    const char* rest;
  };
  const Case cases[] = {
      {"  DIR /W", "DIR", " /W"},
      {"dir/w", "dir", "/w"},
      {"TRAILMAP+C:\\UTIL", "TRAILMAP", "+C:\\UTIL"},
      {"PATH=C:\\DOS", "PATH", "=C:\\DOS"},
      {"PATH;", "PATH", ";"},
      {"C:\\LB\\TRAILMAP.EXE +C:\\X", "C:\\LB\\TRAILMAP.EXE", " +C:\\X"},
      {"cd\\lb", "cd\\lb", ""},
      {"ECHO,x", "ECHO", ",x"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    CommandWord cw = SplitCommand(c.line);
    EXPECT_EQ(cw.word, c.word) << c.line;
    EXPECT_EQ(cw.rest, c.rest) << c.line;
  }
}

TEST(InternalPrefix, OnlyABackslashOrDotRunsOn) {
  // The result is the length of the command name, whatever its case: 2 here, which leaves "\lb" as
  // the argument.
  EXPECT_EQ(InternalPrefix("cd\\lb", "CD"), 2u);
  EXPECT_EQ(InternalPrefix("CD..", "CD"), 2u);
  EXPECT_EQ(InternalPrefix("echo.", "ECHO"), 4u);
  EXPECT_EQ(InternalPrefix("CDX", "CD"), 0u);
  EXPECT_EQ(InternalPrefix("CD", "CD"), 0u) << "the whole word is the command, not a prefix";
  EXPECT_EQ(InternalPrefix("C", "CD"), 0u);
}

TEST(SplitParams, SeparatorsAreBlanksTabsCommasSemicolonsAndEquals) {
  EXPECT_EQ(SplitParams(" one,two;three=four\tfive  "),
            (std::vector<std::string>{"one", "two", "three", "four", "five"}));
  EXPECT_EQ(SplitParams(" \"a b\" "), (std::vector<std::string>{"\"a", "b\""}))
      << "quotes are characters like others";
  // A run of separators counts as one, so no empty parameters appear.
  EXPECT_TRUE(SplitParams(" ,; ").empty());
}

TEST(ExpandBatchLine, PercentReferences) {
  const std::vector<std::string> params{"GO.BAT", "first", "second"};
  const std::map<std::string, std::string> vars{{"PATH", "C:\\LB"}, {"EMPTY", ""}};
  auto var = [&](std::string_view name) -> std::optional<std::string> {
    auto it = vars.find(std::string(name));
    // An unknown name and an empty value differ here, yet both expand to nothing.
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
  struct Case {
    const char* line;
    std::size_t shift;
    const char* expanded;
  };
  // The shift moves %0 too: with shift 1, %0 is "first"; with shift 2, %1 lies past the list and
  // becomes empty. A percent sign without a partner is dropped, and a doubled one gives one.
  const Case cases[] = {
      {"ECHO %0 %1 %2 %3.", 0, "ECHO GO.BAT first second ."},
      {"ECHO %0 %1 %2", 1, "ECHO first second "},
      {"ECHO %path%;X", 0, "ECHO C:\\LB;X"},
      {"ECHO [%NOSUCH%][%EMPTY%]", 0, "ECHO [][]"},
      {"ECHO 100%% sure", 0, "ECHO 100% sure"},
      {"ECHO 50% off", 0, "ECHO 50 off"},
      {"ECHO end%", 0, "ECHO end"},
      {"IF \"%1\"==\"\" GOTO NONE", 2, "IF \"\"==\"\" GOTO NONE"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExpandBatchLine(c.line, params, c.shift, var), c.expanded) << c.line;
}

}  // namespace
}  // namespace lb::command
