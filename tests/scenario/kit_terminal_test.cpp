// KITDEMO in a real terminal: tmux runs it on a machine, keys are sent to the pane, and the
// pane is read back with its colours. The menu's and the entry screen's frames, colours and
// the typed text must show as the kit wrote them into video memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scenario.h"

namespace lb::scenario {
namespace {

// The processes of these tests are started without a PATH search.
std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t i = 0; i <= dirs.size();) {
    std::size_t j = dirs.find(':', i);
    if (j == std::string::npos) j = dirs.size();
    const std::filesystem::path candidate = std::filesystem::path(dirs.substr(i, j - i)) / name;
    if (j > i && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    i = j + 1;
  }
  return {};
}

// A tmux server of its own, so nothing of a user's sessions is touched.
class Tmux {
 public:
  Tmux() : tmux_(FindOnPath("tmux")), socket_("lbkit" + std::to_string(::getpid())) {}
  ~Tmux() { Run({"kill-server"}); }
  ProcessResult Run(std::vector<std::string> args) const {
    args.insert(args.begin(), {tmux_, "-L", socket_});
    return RunProcess(args, {}, 20);
  }
  std::string Pane(bool colours = false) const {
    std::vector<std::string> args{"capture-pane", "-p", "-t", "demo"};
    if (colours) args.push_back("-e");
    return Run(args).out;
  }
  void Send(const std::string& key) const { Run({"send-keys", "-t", "demo", key}); }
  void Type(const std::string& text) const { Run({"send-keys", "-t", "demo", "-l", text}); }
  // Waits until the pane shows `text` (or stops showing it), for at most ten seconds.
  bool WaitFor(const std::string& text, bool shown = true) const {
    for (int i = 0; i < 100; ++i) {
      if (Contains(Pane(), text) == shown) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

 private:
  std::string tmux_, socket_;
};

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
  if (FindOnPath("tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  ScenarioMachine m;
  ASSERT_EQ(m.Lbdos({"init"}).status, 0);
  auto inst = m.Lbdos({"install", BinPath("kitdemo").string(), "C:\\TEST\\KITDEMO.EXE"});
  ASSERT_EQ(inst.status, 0) << inst.err;

  Tmux tmux;
  const std::string command = "env -u LB_NOTERM -u LB_KEYS -u LB_KEYS_FILE -u LB_SNAPSHOTS '" +
                              BinPath("lbdos").string() + "' --machine '" + m.folder().string() +
                              "' run 'C:\\TEST\\KITDEMO.EXE'; echo EXITED $?; sleep 30";
  auto started = tmux.Run({"new-session", "-d", "-s", "demo", "-x", "80", "-y", "25", command});
  ASSERT_EQ(started.status, 0) << started.err;

  // The menu on the backdrop: double frames, the highlighted first item, its help line.
  ASSERT_TRUE(tmux.WaitFor("Make a directory")) << tmux.Pane();
  std::string pane = tmux.Pane();
  EXPECT_TRUE(Contains(LineWith(pane, "Kit Demo"), "╔")) << pane;
  EXPECT_TRUE(Contains(LineWith(pane, " Demo "), "╔═══")) << pane;
  EXPECT_TRUE(Contains(LineWith(pane, "Make a directory"), "║  Make a directory  ║")) << pane;
  EXPECT_TRUE(Contains(pane, "Create a drive and directory")) << pane;
  std::string colours = tmux.Pane(true);
  EXPECT_TRUE(ColourBefore(LineWith(colours, "Kit Demo"), 44, "Kit Demo")) << colours;
  EXPECT_TRUE(ColourBefore(LineWith(colours, "Make a directory"), 93, "Make a directory"))
      << colours;  // the highlight, yellow (1Eh)

  // The entry screen: its window, the prompt, the untouched field's literals.
  tmux.Send("Enter");
  ASSERT_TRUE(tmux.WaitFor("Make <DIR>")) << tmux.Pane();
  pane = tmux.Pane();
  EXPECT_TRUE(Contains(pane, "Please enter the Drive and Directory location to create . . ."));
  EXPECT_TRUE(Contains(pane, "║  :\\ ")) << pane;

  // Refused through the validation, with the error hook's text; a key goes back to editing.
  tmux.Send("Enter");
  ASSERT_TRUE(tmux.WaitFor("No Data Specified. Hit <ESC> to Exit without Changes.")) << tmux.Pane();
  EXPECT_TRUE(Contains(tmux.Pane(), "Strike Any Key To Return To Editing."));
  tmux.Type("x");
  ASSERT_TRUE(tmux.WaitFor("No Data Specified", false)) << tmux.Pane();

  // Typed text: the "!" positions upper-cased, the literals typed over, in the editing colour.
  tmux.Type("c:\\dos");
  ASSERT_TRUE(tmux.WaitFor("c:\\DOS")) << tmux.Pane();
  colours = tmux.Pane(true);
  const std::string field = LineWith(colours, "c:\\DOS");
  EXPECT_TRUE(ColourBefore(field, 96, "c:\\DOS")) << field;  // 0Bh: light cyan
  EXPECT_TRUE(ColourBefore(field, 40, "c:\\DOS")) << field;  // on black

  // Accepted: the window goes, the menu comes back; Esc ends the demo.
  tmux.Send("Enter");
  ASSERT_TRUE(tmux.WaitFor("Make <DIR>", false)) << tmux.Pane();
  EXPECT_TRUE(Contains(tmux.Pane(), "║  Make a directory  ║"));
  tmux.Send("Escape");
  ASSERT_TRUE(tmux.WaitFor("EXITED 0")) << tmux.Pane();
  auto screen = m.Lbdos({"screen"});
  EXPECT_TRUE(HasLine(screen.out, "DIR c:\\DOS")) << screen.out;
}

}  // namespace
}  // namespace lb::scenario
