// KITDEMO in a real terminal: tmux runs it on a machine, keys are sent to the pane, and the
// pane is read back with its colours. The menu's and the entry screen's frames, colours and
// the typed text must show as the kit wrote them into video memory.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/scenario/tmux_pane.h"
#include "tests/support/scenario.h"

namespace lb::scenario {
namespace {

// The line of `pane` that holds `text`.
std::string LineWith(const std::string& pane, const std::string& text) {
  for (const auto& line : Lines(pane)) {
    if (Contains(line, text)) return line;
  }
  return {};
}

// True when an SGR sequence setting `code` comes before `text` on its line.
bool ColourBefore(const std::string& line, int code, const std::string& text) {
  const std::size_t at = line.find(text);
  if (at == std::string::npos) return false;
  const std::regex sgr("\x1b\\[(?:[0-9]+;)*" + std::to_string(code) + "(?:;[0-9]+)*m");
  return std::regex_search(line.substr(0, at), sgr);
}

TEST(KitInTerminal, MenuAndEntryScreenShowFramesColoursAndTypedText) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ScenarioMachine m;
  ASSERT_EQ(m.Lbdos({"init"}).status, 0);
  auto inst = m.Lbdos({"install", BinPath("kitdemo").string(), "C:\\TEST\\KITDEMO.EXE"});
  ASSERT_EQ(inst.status, 0) << inst.err;

  TmuxPane tmux("", 80, 25, "lbkit");
  ASSERT_TRUE(tmux.WaitFor("lbprompt:")) << tmux.Screen();
  tmux.Type(ShellQuoted(BinPath("lbdos").string()) + " --machine " +
            ShellQuoted(m.folder().string()) + " run 'C:\\TEST\\KITDEMO.EXE'; echo EXITED $?");
  tmux.Key("Enter");

  // The menu on the backdrop: double frames, the highlighted first item, its help line.
  ASSERT_TRUE(tmux.WaitFor("Make a directory")) << tmux.Screen();
  std::string pane = tmux.Screen();
  EXPECT_TRUE(Contains(LineWith(pane, "Kit Demo"), "╔")) << pane;
  EXPECT_TRUE(Contains(LineWith(pane, " Demo "), "╔═══")) << pane;
  EXPECT_TRUE(Contains(LineWith(pane, "Make a directory"), "║  Make a directory  ║")) << pane;
  EXPECT_TRUE(Contains(pane, "Create a drive and directory")) << pane;
  std::string colours = tmux.Screen(true);
  EXPECT_TRUE(ColourBefore(LineWith(colours, "Kit Demo"), 44, "Kit Demo")) << colours;
  EXPECT_TRUE(ColourBefore(LineWith(colours, "Make a directory"), 93, "Make a directory"))
      << colours;  // the highlight, yellow (1Eh)

  // The entry screen: its window, the prompt, the untouched field's literals.
  tmux.Key("Enter");
  ASSERT_TRUE(tmux.WaitFor("Make <DIR>")) << tmux.Screen();
  pane = tmux.Screen();
  EXPECT_TRUE(Contains(pane, "Please enter the Drive and Directory location to create . . ."));
  EXPECT_TRUE(Contains(pane, "║  :\\ ")) << pane;

  // Refused through the validation, with the error hook's text; a key goes back to editing.
  tmux.Key("Enter");
  ASSERT_TRUE(tmux.WaitFor("No Data Specified. Hit <ESC> to Exit without Changes."))
      << tmux.Screen();
  EXPECT_TRUE(Contains(tmux.Screen(), "Strike Any Key To Return To Editing."));
  tmux.Type("x");
  ASSERT_TRUE(tmux.WaitFor("No Data Specified", false)) << tmux.Screen();

  // Typed text: upper-cased, the literals typed over, in the editing colour.
  tmux.Type("c:\\dos");
  ASSERT_TRUE(tmux.WaitFor("C:\\DOS")) << tmux.Screen();
  colours = tmux.Screen(true);
  const std::string field = LineWith(colours, "C:\\DOS");
  EXPECT_TRUE(ColourBefore(field, 96, "C:\\DOS")) << field;  // 0Bh: light cyan
  EXPECT_TRUE(ColourBefore(field, 40, "C:\\DOS")) << field;  // on black

  // Accepted: the window goes, the menu comes back; Esc ends the demo.
  tmux.Key("Enter");
  ASSERT_TRUE(tmux.WaitFor("Make <DIR>", false)) << tmux.Screen();
  EXPECT_TRUE(Contains(tmux.Screen(), "║  Make a directory  ║"));
  tmux.Key("Escape");
  ASSERT_TRUE(tmux.WaitFor("EXITED 0")) << tmux.Screen();
  auto screen = m.Lbdos({"screen"});
  EXPECT_TRUE(HasLine(screen.out, "DIR C:\\DOS")) << screen.out;
}

}  // namespace
}  // namespace lb::scenario
