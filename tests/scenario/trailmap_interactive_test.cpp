// TRAILMAP used at the keyboard: the menu walked with the cursor keys and left with Ctrl-Break,
// the set-up questions answered with Ctrl-Break; in a real terminal (a tmux pane), what is left
// of the terminal and of the machine when TRAILMAP, or the lbdos run that started it, is killed,
// and where a run whose key script is used up says so; without a terminal, what a run that has
// no keys to read says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/system.h"
#include "tests/scenario/tmux_pane.h"
#include "tests/scenario/trailmap_scenario.h"
#include "tests/support/scenario.h"

namespace lb::scenario {
namespace {

// The id of the one process whose command line names `path`; 0 when there is none.
pid_t ProcessRunning(const std::string& path) {
  pid_t pid = 0;
  if (FILE* p = ::popen(("pgrep -f -x " + ShellQuoted(path)).c_str(), "r")) {
    long v = 0;
    if (std::fscanf(p, "%ld", &v) == 1) pid = pid_t(v);
    ::pclose(p);
  }
  return pid;
}

class TrailmapAtTheKeyboard : public TrailmapMachine {
 protected:
  // TRAILMAP without options, keys from `keys`, a snapshot each time it waits for a key.
  ProcessResult RunMenus(const std::string& keys) {
    return m.RunBin("trailmap", {},
                    {{"LB_KEYS", keys}, {"LB_SNAPSHOTS", (m.folder() / "snaps").string()}});
  }
  // The last screen row of each wait's snapshot, where the menu shows its help line.
  std::vector<std::string> HelpLines() const {
    std::vector<std::string> out;
    for (int n = 1;; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "%04d.txt", n);
      const std::filesystem::path file = m.folder() / "snaps" / name;
      if (!std::filesystem::exists(file)) return out;
      std::vector<std::string> rows = Lines(ReadFile(file));
      std::string help = rows.size() > 24 ? rows[24] : "";
      while (!help.empty() && help.back() == ' ') help.pop_back();
      out.push_back(help);
    }
  }
};

TEST_F(TrailmapAtTheKeyboard, CursorKeysSkipTheDisabledItemsAndWrapAround) {
  // A new machine: "Remove selectable paths" and "5 view/print documentation" are disabled.
  ProcessResult r = RunMenus("Down Down Down Down Down Up End Up Home Up Esc");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string add = "  Modify the current Path by adding a <DIR>.";
  const std::string restore = "  Restore Path to TrailMap (TM) Default Path.";
  const std::string exit = "  Quit and leave the TrailMap (TM) utility";
  EXPECT_EQ(HelpLines(), (std::vector<std::string>{
                             add,
                             "  Modify the current Path by Removing a <DIR>.",
                             "  Change/View TrailMap (TM) Default Operating System search Path.",
                             "  Change/View Selectable Path(s) in TrailMap (TM) Records.",
                             restore,
                             "  Select (Activate) from the pre-defined Paths in TrailMap (TM).",
                             restore,
                             exit,
                             "  Set-up TrailMap (TM) options.",
                             add,
                             exit,
                         }));
}

TEST_F(TrailmapAtTheKeyboard, CtrlBreakLeavesTheMenuAndAnswersTheSetupQuestionsNo) {
  ProcessResult r = RunMenus("Ctrl-Break");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "Thank You for using...")) << r.out;

  // The questions offer N, Y, N; Ctrl-Break answers each with N, and the menu comes back.
  std::filesystem::remove_all(m.folder() / "snaps");
  r = RunMenus("\"3\" Ctrl-Break Ctrl-Break Ctrl-Break Esc");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(ReadFile(m.Drive('C') / "LB" / "LBCFG.DAT"),
            "TRAILMAP\r\nFALSE\r\nFALSE\r\nFALSE\r\nEND\r\n");
  std::vector<std::string> help = HelpLines();
  ASSERT_EQ(help.size(), 5u);
  EXPECT_EQ(help.back(), "  Modify the current Path by adding a <DIR>.");
}

// In a terminal, where no key sends Ctrl-Break, Ctrl-\ does what it does.
TEST_F(TrailmapMachine, CtrlBackslashIsCtrlBreakInATerminal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane("LB_MACHINE=" + ShellQuoted(m.folder().string()), 80, 25, "lbbreak");
  ASSERT_TRUE(pane.WaitFor("lbprompt:")) << pane.Screen();
  pane.Type(ShellQuoted(BinPath("lbdos").string()) + " run 'C:\\LB\\TRAILMAP.EXE'; echo status=$?");
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("0 EXIT (or <ESC> key)")) << pane.Screen();
  pane.Key("C-\\\\");
  ASSERT_TRUE(pane.WaitFor("status=0")) << pane.Screen();
  EXPECT_TRUE(Contains(pane.Screen(), "Thank You for using...")) << pane.Screen();
}

// A signal, sent to TRAILMAP itself or to the lbdos run that started it.
struct Kill {
  const char* name;
  int signal;
  bool to_lbdos;
};
void PrintTo(const Kill& k, std::ostream* os) {
  *os << k.name;
}

pid_t ParentOf(pid_t pid) {
  long v = 0;
  if (FILE* p = ::popen(("ps -o ppid= -p " + std::to_string(pid)).c_str(), "r")) {
    if (std::fscanf(p, "%ld", &v) != 1) v = 0;
    ::pclose(p);
  }
  return pid_t(v);
}

class TrailmapInTerminalKilled : public TrailmapMachine,
                                 public ::testing::WithParamInterface<Kill> {};

TEST_P(TrailmapInTerminalKilled, LeavesTheTerminalUsableAndTheMachineLoading) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const Kill& kill = GetParam();
  TmuxPane pane("LB_MACHINE=" + ShellQuoted(m.folder().string()), 80, 25, "lbkill");
  ASSERT_TRUE(pane.WaitFor("lbprompt:")) << pane.Screen();
  pane.Type(ShellQuoted(BinPath("lbdos").string()) + " run 'C:\\LB\\TRAILMAP.EXE'; echo status=$?");
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("0 EXIT (or <ESC> key)")) << pane.Screen();

  const std::string program = (m.Drive('C') / "LB" / "TRAILMAP.EXE").string();
  pid_t pid = ProcessRunning(program);
  ASSERT_GT(pid, 0) << program;
  if (kill.to_lbdos) pid = ParentOf(pid);
  ASSERT_GT(pid, 1);
  ASSERT_EQ(::kill(pid, kill.signal), 0);
  ASSERT_TRUE(pane.WaitFor("status=" + std::to_string(128 + kill.signal))) << pane.Screen();
  // Nothing of the run is left behind to read the terminal.
  for (int i = 0; i < 100 && ProcessRunning(program) != 0; ++i) ::usleep(50000);
  EXPECT_EQ(ProcessRunning(program), 0);

  // The shell's own screen is back, in line mode with echo.
  std::string screen = pane.Screen();
  EXPECT_FALSE(Contains(screen, "Add subpath")) << screen;
  pane.Type("stty -a | tr ' ' '\\n' | grep -xE -- '-?(icanon|echo)' | tr '\\n' ' '; echo =st''ty");
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("=stty\n")) << pane.Screen();
  screen = pane.Screen();
  EXPECT_TRUE(Contains(screen, "icanon echo =stty")) << screen;

  // The machine still loads, and the next run works.
  ProcessResult r = RunTrailmap({}, "Esc");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "Thank You for using...")) << r.out;
}

const Kill kKills[] = {
    {"SigtermToTheProgram", SIGTERM, false},
    {"SigkillToTheProgram", SIGKILL, false},
    {"SigtermToLbdos", SIGTERM, true},
    {"SighupToLbdos", SIGHUP, true},
};

std::string KillName(const ::testing::TestParamInfo<Kill>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Signals, TrailmapInTerminalKilled, ::testing::ValuesIn(kKills), KillName);

TEST(TrailmapInTerminal, AKeyScriptUsedUpIsReportedOnTheShellsScreen) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ScenarioMachine m;
  ASSERT_EQ(m.Lbdos({"init"}).status, 0);
  TmuxPane pane("LB_MACHINE=" + ShellQuoted(m.folder().string()), 80, 25, "lbdry");
  ASSERT_TRUE(pane.WaitFor("lbprompt:")) << pane.Screen();
  pane.Type(ShellQuoted(BinPath("lbdos").string()) +
            " run 'C:\\LB\\TRAILMAP.EXE' --keys Down; echo status=$?");
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("status=" + std::to_string(runtime::kStatusKeysUsedUp)))
      << pane.Screen();
  EXPECT_TRUE(pane.WaitFor("TRAILMAP.EXE: the key script is used up")) << pane.Screen();
}

class TrailmapWithoutTerminal : public TrailmapMachine {};

TEST_F(TrailmapWithoutTerminal, ARunWithNoKeysToReadSaysWhy) {
  ProcessResult r = RunTrailmap({});
  EXPECT_EQ(r.status, runtime::kStatusKeysUsedUp);
  EXPECT_TRUE(Contains(r.err, "no key script and no terminal")) << r.err;
  EXPECT_FALSE(Contains(r.err, "used up")) << r.err;

  r = RunTrailmap({}, "Down");
  EXPECT_EQ(r.status, runtime::kStatusKeysUsedUp);
  EXPECT_TRUE(Contains(r.err, "the key script is used up")) << r.err;
}

}  // namespace
}  // namespace lb::scenario
