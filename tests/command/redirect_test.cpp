/*
 * Parses command lines into pipeline stages and compares them in a compact text form, so that one
 * string shows a stage's command, input and output together. Stages flattens the parser's result,
 * and the table test puts each line through it.
 */
#include "command/redirect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lb::command {
namespace {

// A line's commands between its |, each without its redirections: "command[<in][>out]", with
// >> for an addition.
std::vector<std::string> Stages(const char* line) {
  std::vector<std::string> out;
  const auto stages = ParsePipeline(line);
  // A refused line becomes a single marker entry, so refused and accepted lines fit in the same
  // table.
  if (!stages) return {"<syntax error>"};
  for (const PipeStage& s : *stages) {
    // The brackets make blanks left around a command visible: FOLDBACK S > NUL gives [FOLDBACK S
    // ]>NUL, the blank before the > staying with the command.
    std::string text = "[" + s.command + "]";
    if (!s.redirection.input.empty()) text += "<" + s.redirection.input;
    if (!s.redirection.output.empty())
      text += (s.redirection.append ? ">>" : ">") + s.redirection.output;
    out.push_back(text);
  }
  return out;
}

TEST(ParsePipeline, RedirectionsAreTakenOutAnywhereOnTheLine) {
  struct Case {
    const char* line;
    std::vector<std::string> stages;
  };
  const Case cases[] = {
      {"ECHO x", {"[ECHO x]"}},
      {"FOLDBACK S > NUL", {"[FOLDBACK S ]>NUL"}},
      {"ECHO x>>LOG.TXT", {"[ECHO x]>>LOG.TXT"}},
      {"> A:\\OUT.TXT ECHO front", {"[ ECHO front]>A:\\OUT.TXT"}},
      {"SLOTSPY < NUL E", {"[SLOTSPY  E]<NUL"}},
      {"X <IN.TXT >OUT.TXT", {"[X  ]<IN.TXT>OUT.TXT"}},
      {"X>A>B", {"[X]>B"}},  // the last one of a kind counts
      {"X > \tC:\\OUT\tY", {"[X \tY]>C:\\OUT"}},
      {"X >A,B", {"[X ,B]>A"}},
      {"TYPE LOG.TXT | LINES", {"[TYPE LOG.TXT ]", "[ LINES]"}},
      {"A<I|B|C>>O", {"[A]<I", "[B]", "[C]>>O"}},
      {"ECHO x >", {"<syntax error>"}},
      {"ECHO x > | Y", {"<syntax error>"}},
      {"ECHO x < ", {"<syntax error>"}},
      {"ECHO x |", {"<syntax error>"}},
      {"| ECHO x", {"<syntax error>"}},
      {"A || B", {"<syntax error>"}},
      {"> OUT", {"[]>OUT"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Stages(c.line), c.stages) << c.line;
}

}  // namespace
}  // namespace lb::command
