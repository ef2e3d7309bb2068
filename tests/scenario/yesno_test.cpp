// Esc at a yes/no question, in each program that asks one: it takes the answer the question
// offers in brackets, as Enter does, so leaving a question changes only what Enter would have.
// Each case runs once with Enter and once with Esc on machines set up alike, compares what the
// two runs left, and then runs what the user runs next.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/scenario.h"

namespace lb::scenario {
namespace {

namespace fs = std::filesystem;

struct QuestionCase {
  std::string name;
  std::function<void(const ScenarioMachine&)> setup;
  std::vector<std::string> run;   // lbdos run arguments; the keys are added before them
  std::string enter, esc;         // the answers as keys
  std::vector<std::string> next;  // what the user runs next (lbdos run arguments), its status
  int next_status;
};

void PrintTo(const QuestionCase& c, std::ostream* os) {
  *os << c.name;
}

void Lbdos(const ScenarioMachine& m, const std::vector<std::string>& args) {
  const ProcessResult r = m.Lbdos(args);
  ASSERT_EQ(r.status, 0) << r.err;
}

// What a run can leave behind: the master environment and the files of the program directory.
std::string Left(const ScenarioMachine& m) {
  std::string left = m.Lbdos({"env"}).out;
  for (const char* name : {"LBCFG.DAT", "TRAILMAP.DAT", "FOLDBACK.DAT"}) {
    const fs::path file = m.Drive('C') / "LB" / name;
    left += std::string("\n") + name + ":\n" + (fs::exists(file) ? ReadFile(file) : "none");
  }
  return left;
}

std::vector<QuestionCase> Cases() {
  auto config = [](std::string text) {
    return [text](const ScenarioMachine& m) { WriteFile(m.Drive('C') / "LB" / "LBCFG.DAT", text); };
  };
  return {
      // Both drives offered as stored (A: yes, B: no): the next test still tests A:.
      {"slotspy_configuration",
       config("SLOTSPY\r\nTRUE\r\nFALSE\r\nEND\r\n"),
       {"C:\\LB\\SLOTSPY.EXE", "C"},
       "Enter Enter",
       "Esc Esc",
       {"C:\\LB\\SLOTSPY.EXE"},
       200},
      // The set-up offers the options as they are: a wrong option still opens the menus.
      {"trailmap_setup",
       config("TRAILMAP\r\nFALSE\r\nTRUE\r\nFALSE\r\nEND\r\n"),
       {"C:\\LB\\TRAILMAP.EXE", "C"},
       "Enter Enter Enter",
       "Esc Esc Esc",
       {"--keys", "Esc", "C:\\LB\\TRAILMAP.EXE", "X"},
       0},
      {"tmx_setup",
       config("TRAILMAP\r\nTRUE\r\nFALSE\r\nFALSE\r\nEND\r\n"),
       {"C:\\LB\\TMX.EXE", "C"},
       "Enter Enter",
       "Esc Esc",
       {},
       0},
      // FOLDBACK found along PATH offers to set its variable, Y in brackets.
      {"foldback_offer",
       [](const ScenarioMachine&) {},
       {"FOLDBACK", "S"},
       "Enter",
       "Esc",
       {"FOLDBACK", "R"},
       80},
      // A path screen's confirmation, Y in brackets: the default path is restored.
      {"trailmap_restore_default_path",
       [](const ScenarioMachine& m) {
         WriteFile(m.Drive('C') / "LB" / "TRAILMAP.DAT",
                   "No Path\r\nNo Path\r\nNo Path\r\nNo Path\r\nNo Path\r\nNo Path\r\n"
                   "No Path\r\nC:\\LB\r\n");
       },
       {"C:\\LB\\TRAILMAP.EXE"},
       "\"p\" Enter Esc",
       "\"p\" Esc Esc",
       {},
       0},
  };
}

class EscAtAQuestion : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(EscAtAQuestion, AnswersAsEnterDoes) {
  const QuestionCase& c = GetParam();
  ScenarioMachine with_enter, with_esc;
  for (const ScenarioMachine* m : {&with_enter, &with_esc}) {
    Lbdos(*m, {"init"});
    Lbdos(*m, {"set", "clock", "fixed", "2026-12-31 08:00:00"});  // pauses cost nothing
    c.setup(*m);
  }
  auto run = [&](const ScenarioMachine& m, const std::string& keys) {
    std::vector<std::string> args{"run", "--keys", keys};
    args.insert(args.end(), c.run.begin(), c.run.end());
    return m.Lbdos(args);
  };
  const ProcessResult enter = run(with_enter, c.enter);
  const ProcessResult esc = run(with_esc, c.esc);
  EXPECT_EQ(esc.status, enter.status) << esc.out << esc.err;
  EXPECT_EQ(Left(with_esc), Left(with_enter));

  if (c.next.empty()) return;
  std::vector<std::string> next{"run"};
  next.insert(next.end(), c.next.begin(), c.next.end());
  const ProcessResult after = with_esc.Lbdos(next);
  EXPECT_EQ(after.status, c.next_status) << after.out << after.err;
}

INSTANTIATE_TEST_SUITE_P(Programs, EscAtAQuestion, ::testing::ValuesIn(Cases()),
                         [](const auto& p) { return p.param.name; });

}  // namespace
}  // namespace lb::scenario
